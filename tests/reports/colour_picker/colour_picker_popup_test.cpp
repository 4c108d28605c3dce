/*
 * Tests the colour picker's popup palette: which item it opens on, keyboard and mouse hot
 * tracking, its layout, where it is placed on screen, and its tooltips. PickerDialog hosts a
 * picker, and Open() drops the popup and returns it, or null if none appeared. The popup's layout
 * depends on the message font, so the fixture fixes that font before each test and restores it
 * afterwards. Items are addressed by number: the table cells from 0 up to 39, plus kDefaultBox,
 * kCustomBox and kNoItem.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "colour_table.h"
#include "picker_dialog.h"
#include "windows_metrics.h"

namespace {

// A colour value that none of the table's cells hold, used to reach the cases where the colour is
// not in the table.
constexpr ColorRef kNotInTable = 0x123456;

class ColourPickerPopupTest : public testing::Test {
protected:
    // Fixing the message font at 12 pixels makes the box heights in SizeFollowsTheMessageFont,
    // which are derived from that font's line height, the same on every machine.
    void SetUp() override {
        QFont font("Liberation Sans");
        font.setPixelSize(12);
        OverrideMessageFont(font);
    }
    void TearDown() override {
        // Windows closed during the test are deleted before the font override is removed, so none
        // of them outlives the font it was laid out with.
        DeleteClosedWindows();
        OverrideMessageFont(std::nullopt);
    }
};

TEST_F(ColourPickerPopupTest, OpensWithTheCellOrBoxOfThePickersColour) {
    struct Case {
        ColorRef colour;
        bool hasDefault, hasCustom;
        int chosen;
    };
    // Each case gives the picker's colour, whether the "Automatic" and "More Colours..." boxes
    // exist, and the item the popup should open on; a colour with no matching cell or box opens on
    // kNoItem.
    const Case cases[] = {
        {kRed, true, true, 16},
        {0x000000, false, false, 0},
        {kAutomaticColor, true, true, kDefaultBox},
        {kAutomaticColor, false, true, kCustomBox},  // without "Automatic" it is just a colour not in the table
        {kAutomaticColor, false, false, kNoItem},
        {kNotInTable, true, true, kCustomBox},
        {kNotInTable, true, false, kNoItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour << " default " << c.hasDefault << " custom "
                                        << c.hasCustom);
        PickerDialog window;
        window.picker->setColour(c.colour);
        window.picker->setDefaultText(c.hasDefault ? "Automatic" : "");
        window.picker->setCustomText(c.hasCustom ? "More Colours..." : "");
        CColourPickerPopup* popup = window.Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->chosenItem(), c.chosen);
        // Opening marks the chosen item but leaves nothing hot; only a key press or mouse move
        // makes an item hot.
        EXPECT_EQ(popup->hotItem(), kNoItem);
        EXPECT_EQ(popup->initialColour(), c.colour);
    }
}

// The arrow keys step from the colour the popup opened on to its
// neighbours; with nothing chosen they start at the boxes.
TEST_F(ColourPickerPopupTest, ArrowKeysStepFromTheChosenColour) {
    struct Case {
        ColorRef colour;
        Qt::Key key;
        int hot;
    };
    // Cells run in rows of eight, so from red at 16 Up gives 8 and Down gives 24. White's left
    // neighbour is 38 and Right from it reaches the custom box. Down from the default box enters
    // cell 0, and Up from the custom box enters the last cell, 39.
    const Case cases[] = {
        {kRed, Qt::Key_Right, 17}, {kRed, Qt::Key_Left, 15},       {kRed, Qt::Key_Up, 8},
        {kRed, Qt::Key_Down, 24},  {0xFFFFFF, Qt::Key_Left, 38},   {0xFFFFFF, Qt::Key_Right, kCustomBox},
        {kAutomaticColor, Qt::Key_Down, 0}, {kNotInTable, Qt::Key_Up, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour << " key " << c.key);
        PickerDialog window;
        window.picker->setColour(c.colour);
        CColourPickerPopup* popup = window.Open();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, c.key);
        EXPECT_EQ(popup->hotItem(), c.hot);
    }
    // Once an item is hot, the keys go on from it.
    PickerDialog window;
    window.picker->setColour(kRed);
    CColourPickerPopup* popup = window.Open();
    QTest::keyClick(popup, Qt::Key_Right);
    QTest::keyClick(popup, Qt::Key_Right);
    EXPECT_EQ(popup->hotItem(), 18);
}

TEST_F(ColourPickerPopupTest, SizeFollowsTheMessageFont) {
    {
        PickerDialog window;
        window.picker->setDefaultText("");
        window.picker->setCustomText("");
        CColourPickerPopup* popup = window.Open();
        // Without boxes, eight 18-pixel columns and five 18-pixel rows inside a 2-pixel margin
        // give 8*18+4 = 148 by 5*18+4 = 94; cell 39 sits at column 7 and row 4, at (2+7*18,
        // 2+4*18) = (128, 74).
        EXPECT_EQ(popup->size(), QSize(148, 94));
        EXPECT_EQ(popup->itemRect(0), QRect(2, 2, 18, 18));
        EXPECT_EQ(popup->itemRect(39), QRect(128, 74, 18, 18));
        EXPECT_TRUE(popup->itemRect(kDefaultBox).isEmpty());
    }
    PickerDialog window;
    CColourPickerPopup* popup = window.Open();
    const int t = QFontMetrics(MessageFont()).height();
    // The box text must fit in the 144-pixel box, so that the width stays at 148 and only the
    // height grows with the font.
    ASSERT_LT(QFontMetrics(MessageFont()).horizontalAdvance("More Colours..."), 140);
    // With line height t, each box is t+12 high. The cells start at 2+(t+12)+2 = t+16 and take 90
    // rows of pixels. The custom box starts at t+16+90+4 = t+110, and the popup ends at
    // t+110+t+12+4 = 2t+126.
    EXPECT_EQ(popup->size(), QSize(148, 2 * t + 126));
    EXPECT_EQ(popup->itemRect(0).top(), t + 16);
    EXPECT_EQ(popup->itemRect(kDefaultBox), QRect(2, 2, 144, t + 12));
    EXPECT_EQ(popup->itemRect(kCustomBox), QRect(2, t + 110, 144, t + 12));
}

TEST_F(ColourPickerPopupTest, EveryPixelOfACellChoosesIt) {
    PickerDialog window;
    CColourPickerPopup* popup = window.Open();
    for (int cell : {0, 9, 39}) {
        const QRect box = popup->itemRect(cell);
        for (QPoint corner : {box.topLeft(), box.bottomRight(), box.bottomLeft(), box.topRight()}) {
            // Moving elsewhere first makes the move to the corner change the hot item, so the
            // check cannot pass on a value left over from the previous corner.
            MoveMouse(popup, popup->itemRect(cell == 0 ? 1 : 0).center());  // elsewhere first
            MoveMouse(popup, corner);
            SCOPED_TRACE(testing::Message() << "cell " << cell << " at " << corner.x() << "," << corner.y());
            EXPECT_EQ(popup->hotItem(), cell);
        }
    }
    MoveMouse(popup, popup->itemRect(kDefaultBox).bottomLeft());
    EXPECT_EQ(popup->hotItem(), kDefaultBox);
    MoveMouse(popup, popup->itemRect(kCustomBox).topRight());
    EXPECT_EQ(popup->hotItem(), kCustomBox);
    MoveMouse(popup, QPoint(0, 0));  // the popup's own edge: no item, nothing changes
    EXPECT_EQ(popup->hotItem(), kCustomBox);
}

TEST_F(ColourPickerPopupTest, StaysOnTheScreenOfItsPicker) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        PickerDialog window(QPoint(screen.left() + 50, screen.bottom() - 40));
        CColourPickerPopup* popup = window.Open();
        const QRect button(window.picker->mapToGlobal(QPoint(0, 0)), window.picker->size());
        // Near the bottom of the screen the popup opens above the picker, with its bottom edge on
        // the button's top, left-aligned with the button.
        EXPECT_EQ(popup->geometry().top() + popup->height(), button.top());
        EXPECT_EQ(popup->x(), button.left());
    }
    PickerDialog window(QPoint(screen.right() - 120, screen.top() + 50));
    CColourPickerPopup* popup = window.Open();
    const QRect button(window.picker->mapToGlobal(QPoint(0, 0)), window.picker->size());
    // Near the right edge the popup is shifted left to end on the screen's right edge, and it
    // opens just below the button; QRect's bottom() is inclusive, hence the +1.
    EXPECT_EQ(popup->geometry().right(), screen.right());
    EXPECT_EQ(popup->y(), button.bottom() + 1);
}

TEST_F(ColourPickerPopupTest, CellsShowTheirColourNamesAsTooltips) {
    PickerDialog window;
    CColourPickerPopup* popup = window.Open();
    for (int cell : {0, 35}) {
        const QPoint spot = popup->itemRect(cell).center();
        // A ToolTip help event at the cell's centre is sent straight to the popup, so no hovering
        // delay is needed.
        QHelpEvent help(QEvent::ToolTip, spot, popup->mapToGlobal(spot));
        QApplication::sendEvent(popup, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), kPickerColours[cell].name);
    }
    QToolTip::hideText();
}

}  // namespace
