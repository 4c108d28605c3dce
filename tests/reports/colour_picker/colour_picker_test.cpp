/*
 * Tests the colour picker button: its size, the order of the notices it sends its dialog while the
 * popup is dropped, and how it paints its colour. Notices are Qt signals, each carrying a colour
 * and the control id, and each is named after a WM_PICKER_* message. NoticeRecorder turns them
 * into an ordered list that each test compares whole against an expected sequence. PickerDialog
 * supplies the dialog, the picker, a ScriptedPromptService for the "More Colours..." dialog, and
 * Open(), which drops the popup. ColourAreaPixel reads back the painted swatch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include "colour_table.h"
#include "picker_dialog.h"
#include "qt_colors.h"

namespace {

constexpr ColorRef kTeal = 0x8E8E38;  // cell 12; red is cell 16
// Every signal carries the id set with setControlId, and the recorder checks it on each notice.
constexpr int kControlId = 1018;

// One recorded signal: the message constant it stands for and the colour it carried. The defaulted
// equality lets whole vectors be compared with EXPECT_EQ.
struct Notice {
    int message;
    ColorRef colour;
    bool operator==(const Notice&) const = default;
};

// Printing the colour in hex makes gtest's failure output for a notice list readable.
std::ostream& operator<<(std::ostream& out, const Notice& notice) {
    return out << notice.message << "(" << std::hex << notice.colour << std::dec << ")";
}

// What the picker tells its dialog, in order; a drop-down also notes
// whether the popup was there to be seen.
class NoticeRecorder {
public:
    explicit NoticeRecorder(CColourPicker* picker) {
        picker->setControlId(kControlId);
        // record(message) returns a slot that remembers which message it stands for, so the four
        // plain signals share one body.
        auto record = [this](int message) {
            return [this, message](ColorRef colour, int id) {
                EXPECT_EQ(id, kControlId);
                notices.push_back({message, colour});
            };
        };
        QObject::connect(picker, &CColourPicker::pickerSelChange, record(CColourPicker::WM_PICKER_SELCHANGE));
        QObject::connect(picker, &CColourPicker::pickerCloseUp, record(CColourPicker::WM_PICKER_CLOSEUP));
        QObject::connect(picker, &CColourPicker::pickerSelEndOk, record(CColourPicker::WM_PICKER_SELENDOK));
        QObject::connect(picker, &CColourPicker::pickerSelEndCancel, record(CColourPicker::WM_PICKER_SELENDCANCEL));
        // The drop-down slot also checks, at the moment the signal fires, that the picker counts
        // as dropped and already has a visible popup. This pins down that drop-down is sent after
        // the popup is shown.
        QObject::connect(picker, &CColourPicker::pickerDropDown, [this, picker](ColorRef colour, int) {
            droppedWithPopup = picker->isDropped() && picker->popup() != nullptr && picker->popup()->isVisible();
            notices.push_back({CColourPicker::WM_PICKER_DROPDOWN, colour});
        });
    }

    std::vector<Notice> notices;
    bool droppedWithPopup = false;
};

void PressKey(QWidget* widget, int key) { QTest::keyClick(widget, static_cast<Qt::Key>(key)); }

// Samples a pixel 6 from the left at half height, taken to lie inside the colour swatch and clear
// of the arrow on the right.
QRgb ColourAreaPixel(CColourPicker* picker) { return picker->grab().toImage().pixel(6, picker->height() / 2); }

class ColourPickerTest : public testing::Test {
protected:
    // Popups and windows closed during a test are deleted here, so none of them carries over into
    // the next test.
    void TearDown() override { DeleteClosedWindows(); }
};

TEST_F(ColourPickerTest, IsTwentyPixelsHighWithASixteenPixelArrow) {
    ScriptedPromptService prompts;
    CColourPicker picker(prompts);
    EXPECT_EQ(picker.height(), 20);
    // At the default font the picker is 20 high and can shrink to 36 wide.
    EXPECT_EQ(picker.minimumSizeHint().width(), 36);
    EXPECT_EQ(picker.sizeHint().height(), 20);
}

// In a large font the button grows to show its whole text beside the
// arrow: a line's height inside its edges, the text's width left of the
// arrow.
TEST_F(ColourPickerTest, GrowsToHoldItsTextInALargeFont) {
    ScriptedPromptService prompts;
    CColourPicker picker(prompts);
    picker.setText("Select Color ");
    QFont large = picker.font();
    large.setPixelSize(28);
    picker.setFont(large);
    const QFontMetrics metrics(large);
    EXPECT_GE(picker.height(), metrics.height() + 4);
    EXPECT_EQ(picker.sizeHint().height(), picker.height());
    // The minimum width must hold the text plus 4 pixels and the 16-pixel arrow; the preferred
    // width must never be below the minimum.
    EXPECT_GE(picker.minimumSizeHint().width(), metrics.horizontalAdvance(picker.text()) + 4 + 16);
    EXPECT_GE(picker.sizeHint().width(), picker.minimumSizeHint().width());
}

TEST_F(ColourPickerTest, AChoiceEndsWithCloseUpAndEndOkThenAChange) {
    PickerDialog window;
    window.picker->setColour(kRed);
    NoticeRecorder recorder(window.picker);
    CColourPickerPopup* popup = window.Open();
    EXPECT_TRUE(recorder.droppedWithPopup);
    MoveMouse(popup, popup->itemRect(12).center());
    PressKey(popup, Qt::Key_Return);

    // The drop-down carries the colour held before opening. The choice then sends a change to
    // teal, then close-up and end-ok with teal, and then one more change.
    const std::vector<Notice> expected = {
        {CColourPicker::WM_PICKER_DROPDOWN, kRed},    {CColourPicker::WM_PICKER_SELCHANGE, kTeal},
        {CColourPicker::WM_PICKER_CLOSEUP, kTeal},    {CColourPicker::WM_PICKER_SELENDOK, kTeal},
        {CColourPicker::WM_PICKER_SELCHANGE, kTeal},
    };
    EXPECT_EQ(recorder.notices, expected);
    EXPECT_EQ(window.picker->colour(), kTeal);
    EXPECT_FALSE(window.picker->isDropped());
    // After a choice the popup is gone and the picker holds no pointer to it.
    EXPECT_EQ(window.picker->popup(), nullptr);
}

TEST_F(ColourPickerTest, ChoosingTheSameColourIsNoChange) {
    PickerDialog window;
    window.picker->setColour(kRed);
    window.picker->setTrackSelection(true);
    NoticeRecorder recorder(window.picker);
    CColourPickerPopup* popup = window.Open();
    MoveMouse(popup, popup->itemRect(12).center());
    MoveMouse(popup, popup->itemRect(16).center());
    SendMouse(popup, QEvent::MouseButtonRelease, popup->itemRect(16).center(), Qt::LeftButton);

    // With tracking on, each hover sends a change, and the release on red closes with red. Nothing
    // follows the end-ok, since red is what the picker held before it opened.
    const std::vector<Notice> expected = {
        {CColourPicker::WM_PICKER_DROPDOWN, kRed}, {CColourPicker::WM_PICKER_SELCHANGE, kTeal},
        {CColourPicker::WM_PICKER_SELCHANGE, kRed}, {CColourPicker::WM_PICKER_CLOSEUP, kRed},
        {CColourPicker::WM_PICKER_SELENDOK, kRed},
    };
    EXPECT_EQ(recorder.notices, expected);
}

TEST_F(ColourPickerTest, EveryWayOutButAChoiceCancelsWithTheInitialColour) {
    struct Case {
        std::string name;
        std::function<void(CColourPickerPopup*)> leave;
    };
    // Each case is a different way of closing the popup without choosing an item; all must end the
    // same way.
    const Case cases[] = {
        {"Esc", [](CColourPickerPopup* popup) { PressKey(popup, Qt::Key_Escape); }},
        {"press outside",
         [](CColourPickerPopup* popup) {
             SendMouse(popup, QEvent::MouseButtonPress, QPoint(-20, -20), Qt::LeftButton);
         }},
        {"release outside",
         [](CColourPickerPopup* popup) {
             SendMouse(popup, QEvent::MouseButtonRelease, QPoint(popup->width() + 5, 5), Qt::LeftButton);
         }},
        {"another application",
         [](CColourPickerPopup*) {
             QEvent deactivate(QEvent::ApplicationDeactivate);
             QApplication::sendEvent(qApp, &deactivate);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerDialog window;
        window.picker->setColour(kRed);
        window.picker->setTrackSelection(true);
        NoticeRecorder recorder(window.picker);
        CColourPickerPopup* popup = window.Open();
        // A QPointer becomes null when the popup is destroyed, which the end of each case uses to
        // check that the popup deleted itself.
        const QPointer<CColourPickerPopup> watch(popup);
        MoveMouse(popup, popup->itemRect(12).center());
        EXPECT_EQ(window.picker->colour(), kTeal);  // tracking the mouse
        // While tracking, the swatch is repainted with the hovered colour, not only the stored
        // value changed.
        EXPECT_EQ(ColourAreaPixel(window.picker), ToQColor(kTeal).rgb());
        c.leave(popup);

        // A cancel sends close-up and cancel with the starting red, not the tracked teal, and puts
        // red back in the picker.
        const std::vector<Notice> expected = {
            {CColourPicker::WM_PICKER_DROPDOWN, kRed}, {CColourPicker::WM_PICKER_SELCHANGE, kTeal},
            {CColourPicker::WM_PICKER_CLOSEUP, kRed}, {CColourPicker::WM_PICKER_SELENDCANCEL, kRed},
        };
        EXPECT_EQ(recorder.notices, expected);
        EXPECT_EQ(window.picker->colour(), kRed);
        EXPECT_FALSE(window.picker->isDropped());
        EXPECT_EQ(window.picker->popup(), nullptr);
        DeleteClosedWindows();
        EXPECT_TRUE(watch.isNull()) << "the popup deletes itself";
    }
}

TEST_F(ColourPickerTest, AClickOnThePickerWhileDroppedOnlyClosesThePalette) {
    PickerDialog window;
    window.picker->setColour(kRed);
    NoticeRecorder recorder(window.picker);
    window.Open();
    // Through the window system, as Qt routes a real press while a popup is
    // open; a replayed press would be posted before the release comes.
    const QPoint onPicker = window.picker->geometry().center();
    QTest::mousePress(window.dialog.windowHandle(), Qt::LeftButton, {}, onPicker);
    QCoreApplication::processEvents();
    QTest::mouseRelease(window.dialog.windowHandle(), Qt::LeftButton, {}, onPicker);

    const std::vector<Notice> expected = {
        {CColourPicker::WM_PICKER_DROPDOWN, kRed},
        {CColourPicker::WM_PICKER_CLOSEUP, kRed},
        {CColourPicker::WM_PICKER_SELENDCANCEL, kRed},
    };
    // The click on the picker cancels the open popup, and no second drop-down follows, so the same
    // click does not reopen it.
    EXPECT_EQ(recorder.notices, expected);
    EXPECT_FALSE(window.picker->isDropped());
}

TEST_F(ColourPickerTest, MoreColoursTakesTheColourDialogsAnswer) {
    struct Case {
        std::optional<ColorRef> answer;
        std::vector<Notice> expected;
    };
    const Case cases[] = {
        {0x123456,
         {{CColourPicker::WM_PICKER_SELCHANGE, kRed}, {CColourPicker::WM_PICKER_CLOSEUP, 0x123456},
          {CColourPicker::WM_PICKER_SELENDOK, 0x123456}, {CColourPicker::WM_PICKER_SELCHANGE, 0x123456}}},
        {std::nullopt,
         {{CColourPicker::WM_PICKER_SELCHANGE, kRed}, {CColourPicker::WM_PICKER_CLOSEUP, kRed},
          {CColourPicker::WM_PICKER_SELENDCANCEL, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.has_value());
        PickerDialog window;
        window.picker->setColour(kRed);
        window.prompts.colors.push_back(c.answer);
        // The scripted answer is queued before opening, so the prompt raised by "More Colours..."
        // takes it.
        CColourPickerPopup* popup = window.Open();
        const QPointer<CColourPickerPopup> watch(popup);
        NoticeRecorder recorder(window.picker);
        MoveMouse(popup, popup->itemRect(35).center());  // a hot cell first: the dialog still starts from red
        recorder.notices.clear();
        PressKey(popup, Qt::Key_Down);  // from the last row's cell to "More Colours..."
        ASSERT_EQ(popup->hotItem(), kCustomBox);
        PressKey(popup, Qt::Key_Return);

        // Exactly one colour prompt is raised, and it starts from the picker's red, not from the
        // cell hovered before.
        ASSERT_EQ(window.prompts.prompts.size(), 1u);
        EXPECT_EQ(window.prompts.prompts[0].kind, ScriptedPromptService::Kind::Color);
        EXPECT_EQ(window.prompts.prompts[0].initialColor, kRed);
        // The recorded list begins with a change carrying red. An answer then ends in close-up,
        // end-ok and a change to that colour, while nullopt ends in close-up and cancel with red.
        EXPECT_EQ(recorder.notices, c.expected);
        EXPECT_EQ(window.picker->colour(), c.answer.value_or(kRed));
        DeleteClosedWindows();
        EXPECT_TRUE(watch.isNull());
    }
}

// Deleting the picker while its popup is open destroys the popup too, and sends no close-up or
// cancel notice.
TEST_F(ColourPickerTest, APickerDestroyedWhileDroppedTakesItsPopupAlong) {
    PickerDialog window;
    NoticeRecorder recorder(window.picker);
    const QPointer<CColourPickerPopup> popup(window.Open());
    recorder.notices.clear();
    delete window.picker;
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(ColourPickerTest, AutomaticShowsTheButtonFace) {
    PickerDialog window;
    // A distinctive button colour in the palette lets the swatch pixel show whether the face
    // colour or a chosen colour was painted.
    QPalette palette = window.dialog.palette();
    palette.setColor(QPalette::Button, QColor(200, 180, 60));
    window.dialog.setPalette(palette);
    window.picker->setColour(kRed);
    EXPECT_EQ(ColourAreaPixel(window.picker), ToQColor(kRed).rgb());

    CColourPickerPopup* popup = window.Open();
    MoveMouse(popup, popup->itemRect(kDefaultBox).center());
    PressKey(popup, Qt::Key_Space);
    EXPECT_EQ(window.picker->colour(), kAutomaticColor);
    // For kAutomaticColor the swatch shows the palette's button colour instead of a colour of its
    // own.
    EXPECT_EQ(ColourAreaPixel(window.picker), QColor(200, 180, 60).rgb());

    window.picker->setColour(kTeal);
    window.picker->setEnabled(false);  // a disabled picker shows no colour of its own
    EXPECT_EQ(ColourAreaPixel(window.picker), QColor(200, 180, 60).rgb());
}

TEST_F(ColourPickerTest, TextColourModeChangesTheTextAndKeepsTheBackground) {
    PickerDialog window;
    // Mode 1 is the one the test name calls text-colour mode: there the picker's colour starts as
    // the system button-text colour.
    window.picker->setSelectionMode(1);
    window.picker->setText("Color");
    const ColorRef background = window.picker->backgroundColour();
    EXPECT_EQ(window.picker->colour(), GetSysColor(SystemColor::ButtonText));

    CColourPickerPopup* popup = window.Open();
    MoveMouse(popup, popup->itemRect(13).center());  // blue
    PressKey(popup, Qt::Key_Return);
    // Cell 13 is blue; as a ColorRef that is 0xFF0000, and the scan below expects it to appear on
    // screen as qRgb(0, 0, 255).
    EXPECT_EQ(window.picker->textColour(), ColorRef{0xFF0000});
    EXPECT_EQ(window.picker->colour(), ColorRef{0xFF0000});
    EXPECT_EQ(window.picker->backgroundColour(), background);
    // In this mode the swatch keeps the background colour, and the chosen colour goes to the text
    // only.
    EXPECT_EQ(ColourAreaPixel(window.picker), ToQColor(background).rgb());

    const QImage image = window.picker->grab().toImage();
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Counts pixels that exactly match pure blue; any at all shows that the text was drawn in
        // the chosen colour.
        for (int x = 0; x < image.width(); ++x) blue += image.pixel(x, y) == qRgb(0, 0, 255);
    }
    EXPECT_GT(blue, 0) << "the text is drawn in the chosen colour";
}

}  // namespace
