/*
 * Checks the help window. Each help command of the running shell opens it on its own tab, Escape
 * hides it from any tab, and the word search finds only pages that hold every word. It also checks
 * that the manual's resources hang together. PageSource reads a page from the compiled-in
 * resources and gives an empty string when the page is missing.
 */
#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "command_ids.h"
#include "help_window.h"
#include "shell_fixture.h"

namespace {

using Help = ShellTest;

QString PageSource(const QString& page) {
    QFile file(":/help/manual/" + page);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST_F(Help, EachHelpCommandOpensTheManualOnItsTab) {
    ASSERT_TRUE(Start());
    struct Case {
        int command;
        CHelpWindow::Tab tab;
    };
    const Case cases[] = {{Command::HelpIndex, CHelpWindow::Tab::Index},
                          {Command::HelpSearch, CHelpWindow::Tab::Search},
                          {Command::HelpContent, CHelpWindow::Tab::Contents}};
    // The same help window is reused across the commands, and each command switches its tab.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(Frame().Commands().Execute(c.command));
        CHelpWindow* help = app->HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->CurrentTab(), c.tab);
    }
    // Contents goes back to the manual's first page.
    app->HelpWindow()->OpenPage("solver.html");
    Frame().Commands().Execute(Command::HelpContent);
    EXPECT_EQ(app->HelpWindow()->CurrentPage(), "index.html");
}

TEST_F(Help, EscapePutsTheManualAwayFromEveryTab) {
    ASSERT_TRUE(Start());
    for (int command : {Command::HelpContent, Command::HelpIndex, Command::HelpSearch}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(Frame().Commands().Execute(command));
        CHelpWindow* help = app->HelpWindow();
        help->activateWindow();
        // Waiting until the window is active lets focus settle on a child. The key goes to that
        // child, or to the window if nothing has focus, so each tab's own widget must pass Escape
        // on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QWidget* keys = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : help;
        QTest::keyClick(keys, Qt::Key_Escape);
        EXPECT_FALSE(help->isVisible());
    }
}

TEST_F(Help, TheSearchListsThePagesHoldingEveryWord) {
    CHelpWindow help;
    auto pages = [&](const QString& query) {
        std::set<QString> found;
        for (const HelpTopic& topic : help.Search(query)) found.insert(topic.page);
        return found;
    };
    EXPECT_TRUE(pages("transfer capability").count("transfer_capability.html"));
    // Case and runs of spaces do not matter.
    EXPECT_TRUE(pages("TRANSFER   Capability").count("transfer_capability.html"));
    // The printing page has the word only capitalised.
    EXPECT_TRUE(pages("printing").count("printing.html"));
    // A page holding only one of the words is left out, and one unknown word empties the result. A
    // blank query finds nothing.
    EXPECT_FALSE(pages("transfer capability").count("file_formats.html"));
    EXPECT_TRUE(pages("transfer xyzzy").empty());
    EXPECT_TRUE(pages("  ").empty());

    // ListTopics fills the search result list with the titles of the pages found.
    help.ListTopics("transfer capability");
    ASSERT_GT(help.SearchResults().count(), 0);
    bool listed = false;
    for (int row = 0; row < help.SearchResults().count(); ++row) {
        listed |= help.SearchResults().item(row)->text() == "Transfer capability";
    }
    EXPECT_TRUE(listed);
}

// A page missing from the resources, a page without a title, an index entry
// or a link that leads nowhere would all show the user an empty page.
TEST_F(Help, EveryPageHasItsTitleAndEveryIndexEntryAndLinkLeadsToAPage) {
    CHelpWindow help;
    std::set<QString> pages;
    for (const HelpTopic& topic : help.Topics()) {
        SCOPED_TRACE(topic.page.toStdString());
        EXPECT_FALSE(PageSource(topic.page).isEmpty());
        // A title equal to the file name is taken as a page without a title.
        EXPECT_NE(topic.title, topic.page);
        pages.insert(topic.page);
    }
    ASSERT_GT(help.IndexList().count(), 50);
    for (int row = 0; row < help.IndexList().count(); ++row) {
        // Each index entry keeps its page name in Qt::UserRole.
        EXPECT_TRUE(pages.count(help.IndexList().item(row)->data(Qt::UserRole).toString()));
    }
    // The capture stops at a quote or a #, so a link to an anchor is checked by its page alone.
    static const QRegularExpression link("href=\"([^\"#]*)");
    for (const QString& page : pages) {
        for (const QRegularExpressionMatch& match : link.globalMatch(PageSource(page))) {
            SCOPED_TRACE((page + " -> " + match.captured(1)).toStdString());
            EXPECT_TRUE(pages.count(match.captured(1)));
        }
    }
}

}  // namespace
