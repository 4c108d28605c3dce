#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

#include "color_list_box.h"
#include "column_tool_bar.h"
#include "command_ids.h"
#include "dark_palette.h"
#include "dlg_messages.h"
#include "image_strip.h"
#include "message_list.h"
#include "shell_fixture.h"
#include "window_list_menu.h"

namespace {

using MainFrame = ShellTest;

std::vector<QAction*> PaletteActions(CColumnToolBar& palette) {
    std::vector<QAction*> actions;
    for (QToolButton* button : palette.findChildren<QToolButton*>()) actions.push_back(button->defaultAction());
    return actions;
}

TEST_F(MainFrame, HasTheStandardBarTheStatusBarAndAFloatingTwoColumnPalette) {
    ASSERT_TRUE(Start());
    QToolBar& standard = Frame().StandardBar();
    EXPECT_TRUE(standard.isVisible());
    EXPECT_EQ(Frame().toolBarArea(&standard), Qt::TopToolBarArea);
    EXPECT_EQ(standard.windowTitle(), "Standard");
    ASSERT_NE(app->StatusBar(), nullptr);
    EXPECT_EQ(app->StatusBar(), Frame().statusBar());
    EXPECT_EQ(app->StatusBar()->currentMessage(), "Ready");

    CColumnToolBar& palette = Frame().ToolsBar();
    EXPECT_TRUE(palette.isWindow());
    EXPECT_TRUE(palette.isVisible());
    EXPECT_EQ(palette.windowTitle(), "Tools");
    EXPECT_EQ(palette.Columns(), 2);
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(palette.pos(), QPoint(10, screen->geometry().height() / 8));
    EXPECT_EQ(palette.CellOf(0), QPoint(0, 0));
    EXPECT_EQ(palette.CellOf(1), QPoint(1, 0));
    EXPECT_EQ(palette.CellOf(28), QPoint(0, 14));

    // The buttons in the tool table's order, each with its tip and picture;
    // without a network window nobody takes them.
    const std::vector<QAction*> tools = PaletteActions(palette);
    ASSERT_EQ(tools.size(), 29u);
    const std::pair<int, const char*> some[] = {
        {0, "Bus (Vertical)"}, {1, "Transmition Line"}, {5, "Selection"}, {10, "Synchronous  Compensator"},
        {19, "Connectior (Z=0)"}, {28, "Grounder"},
    };
    for (auto [place, tip] : some) EXPECT_EQ(tools[static_cast<size_t>(place)]->toolTip(), tip);
    EXPECT_EQ(tools[0]->data().toInt(), Command::ToolBusVertical);
    EXPECT_EQ(tools[28]->data().toInt(), Command::ToolGrounder);
    for (QAction* tool : tools) {
        EXPECT_FALSE(tool->icon().isNull());
        EXPECT_TRUE(tool->isCheckable());
        EXPECT_FALSE(tool->isEnabled());
    }
    QAction* editMode = Frame().Commands().Find(Command::EditMode);
    ASSERT_NE(editMode, nullptr);
    EXPECT_TRUE(editMode->isCheckable());
    EXPECT_TRUE(standard.actions().contains(editMode));
    EXPECT_TRUE(standard.actions().contains(Frame().Commands().Find(Command::SolveProblem)));
}

// The pixels of a bar's picture, drawn enabled on the bar's button colour,
// that stand out from that colour as much as text must.
int ReadablePixels(const QIcon& icon, const QColor& ground) {
    QImage shown(16, 16, QImage::Format_ARGB32);
    shown.fill(ground);
    {
        QPainter painter(&shown);
        painter.drawPixmap(0, 0, icon.pixmap(16, QIcon::Normal));
    }
    int readable = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) readable += ContrastRatio(shown.pixelColor(x, y), ground) >= kReadableContrast;
    }
    return readable;
}

// The bars' pictures are drawn in dark ink for a light ground: on a dark
// palette each still shows a stroke's worth of pixels that read; once the
// desktop is back on a light one they are as drawn.
TEST_F(MainFrame, BarPicturesReadOnADarkPaletteAndStayAsDrawnOnALightOne) {
    // A 16-pixel stroke across the picture, at the least.
    constexpr int kLeastReadable = 16;
    std::vector<QAction*> standardButtons;
    std::vector<QAction*> tools;
    {
        ScopedApplicationPalette dark(DarkPalette());
        ASSERT_TRUE(Start());
        for (QAction* action : Frame().StandardBar().actions()) {
            if (!action->isSeparator()) standardButtons.push_back(action);
        }
        tools = PaletteActions(Frame().ToolsBar());
        ASSERT_EQ(standardButtons.size(), 9u);
        ASSERT_EQ(tools.size(), 29u);
        const QColor ground = Frame().ToolsBar().palette().color(QPalette::Button);
        for (const std::vector<QAction*>* bar : {&standardButtons, &tools}) {
            for (QAction* button : *bar) {
                EXPECT_GE(ReadablePixels(button->icon(), ground), kLeastReadable) << button->toolTip().toStdString();
            }
        }
    }
    // The desktop's light palette back: the windows learn of it from the
    // event loop.
    QCoreApplication::processEvents();
    const std::pair<const char*, const std::vector<QAction*>*> bars[] = {{ShellImages::kStandardBar, &standardButtons},
                                                                         {ShellImages::kToolsPalette, &tools}};
    for (const auto& [pictures, buttons] : bars) {
        const std::vector<QIcon> drawn = LoadImageStrip(pictures);
        ASSERT_EQ(drawn.size(), buttons->size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ((*buttons)[i]->icon().pixmap(16).toImage(), drawn[i].pixmap(16).toImage())
                << (*buttons)[i]->toolTip().toStdString();
        }
    }
}

TEST_F(MainFrame, AButtonsTipGoesOnceItsCommandRanThoughThePointerStays) {
    ASSERT_TRUE(Start());
    QStatusTipEvent tip("Create a new document");
    QCoreApplication::sendEvent(&Frame(), &tip);
    EXPECT_EQ(app->StatusBar()->currentMessage(), "Create a new document");
    Frame().Commands().Find(Command::FileNew)->trigger();
    EXPECT_EQ(app->StatusBar()->currentMessage(), "Ready");
}

TEST_F(MainFrame, TheMessageWindowIsTheApplicationsSink) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(app->GetMessageSink(), static_cast<IMessageSink*>(&Frame().Messages()));
    app->GetMessageSink()->AddMessage(IMessageSink::Success, "Power Flow successfully solved");
    const MessageList& rows = Frame().Messages().Messages();
    EXPECT_EQ(rows.At(rows.Count() - 1).text, "Power Flow successfully solved");
}

TEST_F(MainFrame, TheViewCommandsShowAndHideTheTwoWindowsAndAreCheckedWhileShown) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().Legend().List().count(), 0);  // normal mode, nothing shown yet
    struct Case {
        int command;
        QWidget* window;
    };
    const Case cases[] = {{Command::ViewMessages, &Frame().Messages()},
                          {Command::ViewColorMapLegend, &Frame().Legend()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QAction* item = Frame().Commands().Find(c.command);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(c.window->isVisible());  // a first run shows both
        EXPECT_TRUE(item->isChecked());
        item->trigger();
        EXPECT_FALSE(c.window->isVisible());
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_TRUE(item->isChecked());

        // Escape hides it as well; the menu follows when the program is idle.
        QTest::keyClick(c.window, Qt::Key_Escape);
        EXPECT_FALSE(c.window->isVisible());
        Idle();
        EXPECT_FALSE(item->isChecked());
    }
}

TEST_F(MainFrame, AWindowHiddenWhenTheProgramEndedStaysHiddenNextTime) {
    ASSERT_TRUE(Start());
    Frame().Commands().Execute(Command::ViewMessages);
    app.reset();
    SettleDeletions();

    ASSERT_TRUE(Start());
    EXPECT_FALSE(Frame().Messages().isVisible());
    EXPECT_FALSE(Frame().Commands().StateOf(Command::ViewMessages).checked);
    EXPECT_TRUE(Frame().Legend().isVisible());
}

TEST_F(MainFrame, ExitKeepsTheTwoWindowsAsTheUserLeftThem) {
    auto exitAndStartAgain = [this] {
        Frame().Commands().Execute(Command::AppExit);
        // As the program's event loop ends, the toolkit closes the windows
        // still open.
        QApplication::closeAllWindows();
        app.reset();
        SettleDeletions();
        ASSERT_TRUE(Start());
    };
    ASSERT_TRUE(Start());
    exitAndStartAgain();
    EXPECT_TRUE(Frame().Messages().isVisible());
    EXPECT_TRUE(Frame().Legend().isVisible());

    Frame().Commands().Execute(Command::ViewColorMapLegend);
    exitAndStartAgain();
    EXPECT_TRUE(Frame().Messages().isVisible());
    EXPECT_FALSE(Frame().Legend().isVisible());
    EXPECT_FALSE(Frame().Commands().StateOf(Command::ViewColorMapLegend).checked);
}

// Ten restarts bring the two windows back exactly where and as large as
// the user left them.
TEST_F(MainFrame, TheTwoWindowsComeBackAsTheyWereLeftRestartAfterRestart) {
    ASSERT_TRUE(Start());
    const QRect messagesPlace(60, 500, 420, 180);
    const QRect legendPlace(700, 90, 260, 300);
    Frame().Messages().setGeometry(messagesPlace);
    Frame().Legend().setGeometry(legendPlace);
    const QRect messagesFrame = Frame().Messages().frameGeometry();
    const QRect legendFrame = Frame().Legend().frameGeometry();
    for (int restart = 1; restart <= 10; ++restart) {
        SCOPED_TRACE(restart);
        Frame().Commands().Execute(Command::AppExit);
        QApplication::closeAllWindows();
        app.reset();
        SettleDeletions();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Frame().Messages().frameGeometry(), messagesFrame);
        EXPECT_EQ(Frame().Messages().geometry(), messagesPlace);
        EXPECT_EQ(Frame().Legend().frameGeometry(), legendFrame);
    }
}

// The palette, the message window and the legend are transient for the
// main window: a window manager keeps them above it, and only above it.
TEST_F(MainFrame, TheToolWindowsBelongToTheMainWindow) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame().windowHandle(), nullptr);
    for (QWidget* tool : std::initializer_list<QWidget*>{&Frame().ToolsBar(), &Frame().Messages(), &Frame().Legend()}) {
        SCOPED_TRACE(tool->windowTitle().toStdString());
        tool->show();
        ASSERT_NE(tool->windowHandle(), nullptr);
        EXPECT_EQ(tool->windowHandle()->transientParent(), Frame().windowHandle());
    }
}

// The Window menu ends with the open windows, the active one checked; past
// nine, "More Windows..." offers them all.
TEST_F(MainFrame, TheWindowMenuListsTheOpenWindows) {
    ASSERT_TRUE(Start());
    QMenu* windowMenu = nullptr;
    for (QAction* title : Frame().menuBar()->actions()) {
        if (title->text() == "&Window") windowMenu = title->menu();
    }
    ASSERT_NE(windowMenu, nullptr);
    const auto listed = [windowMenu] {
        emit windowMenu->aboutToShow();
        QStringList texts;
        bool afterList = false;
        for (QAction* action : windowMenu->actions()) {
            if (action->isSeparator()) {
                afterList = true;
                continue;
            }
            if (afterList) texts << action->text() + (action->isChecked() ? " *" : "");
        }
        return texts;
    };
    EXPECT_TRUE(listed().isEmpty());

    for (int i = 1; i <= 10; ++i) {
        ASSERT_NE(app->OpenDocumentFile(WriteTextFile(QStringLiteral("n%1.tst").arg(i), "x")), nullptr);
    }
    QStringList expected;
    for (int i = 1; i <= 9; ++i) expected << QStringLiteral("&%1 n%1.tst").arg(i);
    expected << QString::fromLatin1(WindowListMenu::kMoreWindows);
    EXPECT_EQ(listed(), expected);

    // Choosing the third activates it, and the list checks it.
    for (QAction* action : windowMenu->actions()) {
        if (action->text() == "&3 n3.tst") action->trigger();
    }
    EXPECT_EQ(Frame().MdiArea().activeSubWindow(), Windows()[2]);
    EXPECT_TRUE(listed().contains("&3 n3.tst *"));

    // The tenth is offered in the list of all of them.
    prompts.dialogScripts.push_back([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 10);
        EXPECT_EQ(list->item(9)->text(), "n10.tst");
        list->setCurrentRow(9);
        dialog.accept();
    });
    EXPECT_TRUE(Frame().WindowList().ChooseFromAll());
    EXPECT_EQ(Frame().MdiArea().activeSubWindow(), Windows()[9]);
}

TEST_F(MainFrame, OpensMaximisedAndRestoresToThreeQuartersOfTheScreen) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().isMaximized());
    Frame().showNormal();
    EXPECT_EQ(Frame().size(), QGuiApplication::primaryScreen()->availableSize() * 3 / 4);
}

// With three documents open (with two, the next window and the previous
// one are the same), Ctrl+F6 and Ctrl+Shift+F6 go round the windows in
// the order they were opened, and Ctrl+F4 closes the active one, asking
// first to save a modified document as Close does; Cancel keeps the window.
// The keys are the main window's: they act with the focus on its menu bar
// or its tool bar as well as in the document window.
TEST_F(MainFrame, CtrlF6GoesToTheNextWindowAndCtrlF4ClosesTheActiveOne) {
    ASSERT_TRUE(Start());
    for (const char* name : {"first.tst", "second.tst", "third.tst"})
        ASSERT_NE(app->OpenDocumentFile(WriteTextFile(name, "a")), nullptr);
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    const std::vector<CChildFrame*> opened = Windows();
    ASSERT_EQ(opened.size(), 3u);
    QMdiArea& area = Frame().MdiArea();
    ASSERT_EQ(area.activeSubWindow(), opened[2]);
    auto press = [](int key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    };

    press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(area.activeSubWindow(), opened[0]);
    press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(area.activeSubWindow(), opened[1]);
    press(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area.activeSubWindow(), opened[0]);

    opened[0]->View().GetDocument()->SetModifiedFlag();
    prompts.answers = {PromptAnswer::Cancel};
    press(Qt::Key_F4, Qt::ControlModifier);
    SettleDeletions();
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Save changes to first.tst?");
    EXPECT_EQ(Windows(), opened);

    prompts.answers = {PromptAnswer::No};
    press(Qt::Key_F4, Qt::ControlModifier);
    SettleDeletions();
    EXPECT_EQ(Windows(), (std::vector<CChildFrame*>{opened[1], opened[2]}));

    struct Place {
        const char* name;
        QWidget* widget;
    };
    const Place places[] = {{"menu bar", Frame().menuBar()}, {"standard bar", &Frame().StandardBar()}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const std::size_t before = Windows().size();
        ASSERT_NE(area.activeSubWindow(), nullptr);
        place.widget->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), place.widget);
        press(Qt::Key_F4, Qt::ControlModifier);
        SettleDeletions();
        EXPECT_EQ(Windows().size(), before - 1);
    }
    EXPECT_TRUE(Windows().empty());
}

// The first document window takes the main window's area, as the main
// window shows it, less the room of the whole cascade; each next window is
// one title bar lower and to the right until the cascade would leave the
// area, and starts at the corner again.
TEST_F(MainFrame, DocumentWindowsCascadeOverTheAreaTheMainWindowShows) {
    ASSERT_TRUE(Start({"-nosplash", WriteTextFile("n0.tst", "x")}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    const QRect area(QPoint(), Frame().MdiArea().size());
    ASSERT_EQ(Windows().size(), 1u);
    const QSize size = Windows()[0]->size();
    const int room = area.width() - size.width();
    EXPECT_EQ(Windows()[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(area.height() - size.height(), room) << "the same room across and down";
    EXPECT_GT(room, 0);
    EXPECT_LE(room, area.height() / 3);

    int previous = 0;
    for (int i = 1; Windows().size() < 40u; ++i) {
        ASSERT_NE(app->OpenDocumentFile(WriteTextFile(QStringLiteral("n%1.tst").arg(i), "x")), nullptr);
        CChildFrame* added = Windows().back();
        SCOPED_TRACE(i);
        EXPECT_EQ(added->size(), size);
        EXPECT_TRUE(area.contains(added->geometry()));
        const int offset = added->pos().x();
        EXPECT_EQ(added->pos().y(), offset);
        if (offset == 0) break;
        EXPECT_GT(offset, previous);
        previous = offset;
    }
    EXPECT_EQ(previous, room) << "back at the corner only after the far one";
}

}  // namespace
