/*
 * Tests the message window, which is also an IMessageSink. It turns each message into a row of
 * time and text with an icon per level. Rows gather in the MessageList at once but reach the Qt
 * model and view only when events are processed. The view follows the newest row unless the user
 * has scrolled back. A flood keeps the newest rows plus one notice row counting those dropped.
 * Escape hides the window and records this in the profile.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "dlg_messages.h"
#include "image_strip.h"
#include "message_list.h"
#include "profile.h"
#include "scripted_prompt_service.h"

namespace {

class MessageWindowTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    Profile profile{folder.filePath("tavrin.ini")};
    ScriptedPromptService prompts;
    CDlgMessages window{prompts, &profile};

    void SetUp() override { window.SetUp(); }

    // Reads the MessageList's own rows, which exist as soon as a message is added, unlike the
    // model rows the view gets after Idle.
    QString Cell(int row, int column) const {
        const MessageList::Row& shown = window.Messages().At(row);
        return column == MessageList::TimeColumn ? shown.time : shown.text;
    }
    // What came is shown once the program is idle again.
    static void Idle() { QCoreApplication::processEvents(); }
    int Rows() const { return window.Messages().Count(); }
};

TEST_F(MessageWindowTest, TheTimeIsTheClocksHourMinuteAndSecond) {
    struct Case {
        QTime time;
        const char* shown;
    };
    const Case cases[] = {
        {QTime(9, 5, 3), "09:05:03"},
        {QTime(23, 59, 59), "23:59:59"},
        {QTime(0, 0, 0), "00:00:00"},
        {QTime(), "-1:-1:-1"},  // a time that cannot be read
    };
    for (const Case& c : cases) {
        // The clock is replaced so each added row takes a known time; an invalid QTime shows as -1
        // in each field.
        window.SetClock([&] { return c.time; });
        window.AddMessage(IMessageSink::Information, "Started solving PF");
        EXPECT_EQ(Cell(Rows() - 1, MessageList::TimeColumn), c.shown);
        EXPECT_EQ(Cell(Rows() - 1, MessageList::TextColumn), "Started solving PF");
    }
}

TEST_F(MessageWindowTest, ADisabledSinkDropsMessagesForGood) {
    IMessageSink& sink = window;
    // Enabled reads as 1 and disabled as 0.
    EXPECT_EQ(sink.IsEnabled(), 1);
    sink.AddMessage(0, "kept");
    sink.SetEnabled(0);
    EXPECT_EQ(sink.IsEnabled(), 0);
    // A message sent while disabled is not held back: it is gone after re-enabling, leaving two
    // rows.
    sink.AddMessage(3, "dropped");
    sink.SetEnabled(1);
    sink.AddMessage(2, "kept too");
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(0, MessageList::TextColumn), "kept");
    EXPECT_EQ(Cell(1, MessageList::TextColumn), "kept too");
}

TEST_F(MessageWindowTest, TheTextIsCopiedAndReadAsWindows1250) {
    std::string text = "Bus \xC8" "ap\x9A" "e voltage limit";  // Čapše
    window.AddMessage(2, text.c_str());
    // Overwriting the buffer after the call shows that the row keeps its own copy of the text.
    text.assign(text.size(), 'x');
    // A null text gives a row with empty text.
    window.AddMessage(2, nullptr);
    // The bytes are read as Windows-1250, so each one becomes the letter given here by its Unicode
    // code point.
    EXPECT_EQ(Cell(0, MessageList::TextColumn), QString::fromUtf8("Bus \u010Cap\u0161e voltage limit"));
    EXPECT_EQ(Cell(1, MessageList::TextColumn), "");
}

TEST_F(MessageWindowTest, EachLevelShowsItsIconAndOtherLevelsNone) {
    const std::vector<QIcon> icons = LoadImageStrip(ShellImages::kMessageLevels);
    ASSERT_EQ(icons.size(), 4u);
    // Six rows are added for levels -1 through 4, so row r has level r - 1.
    for (int level = -1; level <= 4; ++level) window.AddMessage(level, "x");
    Idle();
    for (int row = 0; row < Rows(); ++row) {
        const int level = row - 1;
        SCOPED_TRACE(level);
        QVariant shown = window.Messages().data(window.Messages().index(row, 0), Qt::DecorationRole);
        // Only levels 0 to 3 have an icon; any other level shows no decoration.
        if (level < 0 || level > 3) {
            EXPECT_FALSE(shown.isValid());
            continue;
        }
        ASSERT_TRUE(shown.canConvert<QIcon>());
        EXPECT_EQ(shown.value<QIcon>().pixmap(16, 16).toImage(),
                  icons[static_cast<size_t>(level)].pixmap(16, 16).toImage());
        // Each icon must differ from the other three, so a wrong level cannot match by chance.
        for (int other = 0; other < 4; ++other) {
            if (other == level) continue;
            EXPECT_NE(shown.value<QIcon>().pixmap(16, 16).toImage(),
                      icons[static_cast<size_t>(other)].pixmap(16, 16).toImage());
        }
    }
}

TEST_F(MessageWindowTest, TheNewestOfManyRowsIsCurrentAndVisible) {
    window.resize(500, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 10000; ++i) window.AddMessage(i % 4, QString("message %1").arg(i).toLatin1().constData());
    // The model has no rows before the event turn; Idle hands all 10000 to it at once.
    EXPECT_EQ(window.Messages().rowCount(), 0);  // not yet: the program is busy
    Idle();
    EXPECT_EQ(window.Messages().rowCount(), 10000);
    QTableView& list = window.List();
    // After that turn the last row is current, selected and scrolled inside the viewport.
    EXPECT_EQ(list.currentIndex().row(), 9999);
    EXPECT_TRUE(list.selectionModel()->isRowSelected(9999, {}));
    const QRect shown = list.visualRect(window.Messages().index(9999, MessageList::TextColumn));
    EXPECT_TRUE(list.viewport()->rect().contains(shown)) << shown.y() << " in " << list.viewport()->height();
}

// A small window (a few rows fit) follows the rows as a study reports them
// one at a time; a user who scrolled back to read keeps those rows and the
// row picked, until scrolling to the end again.
TEST_F(MessageWindowTest, TheListFollowsTheNewestRowUnlessScrolledBack) {
    // At 150 pixels high only a few rows fit, so twelve rows overflow the list.
    window.resize(500, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableView& list = window.List();
    QScrollBar& bar = *list.verticalScrollBar();
    auto add = [&](const char* text) {
        window.AddMessage(1, text);
        Idle();
    };
    auto newestShown = [&] {
        const QRect shown = list.visualRect(window.Messages().index(Rows() - 1, MessageList::TextColumn));
        return list.viewport()->rect().contains(shown);
    };
    for (int i = 0; i < 12; ++i) {
        add("Started solving");
        EXPECT_TRUE(newestShown()) << "after row " << i;
    }
    ASSERT_GT(bar.maximum(), 0);  // more rows than fit
    EXPECT_EQ(bar.value(), bar.maximum());

    // After scrolling back and picking row 3, the next rows leave both the scroll position and the
    // current row where the user put them.
    bar.setValue(2);  // the user drags the list back
    list.selectionModel()->setCurrentIndex(window.Messages().index(3, 0), QItemSelectionModel::ClearAndSelect);
    add("Solved");
    add("Solved again");
    EXPECT_EQ(bar.value(), 2);
    EXPECT_EQ(list.currentIndex().row(), 3);
    EXPECT_FALSE(newestShown());

    // Once the scroll bar is at its end again, a new row is followed and made current.
    bar.setValue(bar.maximum());  // and to the end again
    add("Finished");
    EXPECT_TRUE(newestShown());
    EXPECT_EQ(list.currentIndex().row(), Rows() - 1);
}

TEST_F(MessageWindowTest, MessagesThatCameWhileHiddenAreThereWhenShown) {
    window.hide();
    // The rows come while the window is hidden; on showing, the view is at the newest of the 300.
    for (int i = 0; i < 300; ++i) window.AddMessage(1, "while hidden");
    window.resize(500, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect shown = window.List().visualRect(window.Messages().index(299, 0));
    EXPECT_TRUE(window.List().viewport()->rect().contains(shown));
}

TEST_F(MessageWindowTest, TwoColumnsTimeThenTheRestOfTheWidth) {
    window.resize(500, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QHeaderView& columns = *window.List().horizontalHeader();
    EXPECT_EQ(window.Messages().headerData(0, Qt::Horizontal).toString(), " Time");
    EXPECT_EQ(window.Messages().headerData(1, Qt::Horizontal).toString(), "Message");
    // The time column starts at least kTimeColumnWidth wide and grows to fit a full "20:58:48".
    EXPECT_GE(columns.sectionSize(0), CDlgMessages::kTimeColumnWidth);
    window.SetClock([] { return QTime(20, 58, 48); });
    window.AddMessage(0, "the time is read whole");
    Idle();
    // The cast reaches sizeHintForColumn through QAbstractItemView, where it is public.
    EXPECT_GE(columns.sectionSize(0), static_cast<QAbstractItemView&>(window.List()).sizeHintForColumn(0));
    // The two columns fill the viewport exactly, also after a resize, so the message column takes
    // the rest of the width.
    EXPECT_EQ(columns.sectionSize(0) + columns.sectionSize(1), window.List().viewport()->width());
    window.resize(700, 300);
    EXPECT_EQ(columns.sectionSize(0) + columns.sectionSize(1), window.List().viewport()->width());
    EXPECT_TRUE(window.List().showGrid());
    EXPECT_EQ(window.List().selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(MessageWindowTest, EscapeOnlyHidesTheWindow) {
    window.show();
    window.AddMessage(0, "done");
    QTest::keyClick(&window.List(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Rows(), 1);
    // Passing 1 as the default proves that Escape wrote 0 to the profile rather than leaving the
    // key unset.
    EXPECT_EQ(profile.GetProfileInt("Messages", "Visible", 1), 0);
}

TEST_F(MessageWindowTest, AFloodKeepsTheNewestRowsAndOneSayingHowManyWent) {
    window.resize(500, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Bursts of several sizes between idle turns, so that the dropped rows
    // were shown to the list or not yet.
    int sent = 0;
    // The bursts send 33204 messages in all; some are dropped after the model has shown them,
    // others before it ever saw them.
    for (int burst : {9'999, 1, 1, 2'500, 700, 20'000, 3}) {
        for (int i = 0; i < burst; ++i, ++sent) {
            window.AddMessage(2, QString("message %1").arg(sent).toLatin1().constData());
            // The row count is checked after every message, not only after idle turns.
            ASSERT_LE(Rows(), MessageList::kMostRows);
        }
        Idle();
        // After each turn the MessageList, the model and the view agree on the count, and the
        // newest message is the current last row.
        EXPECT_EQ(window.Messages().rowCount(), Rows());
        EXPECT_EQ(window.List().model()->rowCount(), Rows());
        EXPECT_EQ(Cell(Rows() - 1, MessageList::TextColumn), QString("message %1").arg(sent - 1));
        EXPECT_EQ(window.List().currentIndex().row(), Rows() - 1);
    }
    const int dropped = window.Messages().Dropped();
    EXPECT_GT(dropped, 0);
    // The rows are the notice plus every message not dropped: 1 + 33204 - dropped.
    EXPECT_EQ(Rows(), 1 + sent - dropped);
    EXPECT_EQ(Cell(0, MessageList::TextColumn),
              QString("%1 older messages were dropped: the window keeps the last 10000.").arg(dropped));
    EXPECT_EQ(window.Messages().At(0).level, 2);
    // Messages 0 up to dropped - 1 are gone, so the first kept message is the one numbered
    // dropped, and the notice above it has level 2.
    EXPECT_EQ(Cell(1, MessageList::TextColumn), QString("message %1").arg(dropped));
}

}  // namespace
