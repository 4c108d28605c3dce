/*
 * Tests the background colour dialog. A dialog built with a starting colour shows that colour in
 * its picker, with the set-as-default box clear. After OK it reports the picker's colour and the
 * box's state; after Cancel it keeps the starting colour and reports false. A second test grabs
 * the picker's drawn image under a dark and a light palette. It then measures how far the drawn
 * text stands out from the colour it sits on.
 */
#include <gtest/gtest.h>

#include <string>

#include <QCheckBox>
#include <QImage>

#include "background_color_dlg.h"
#include "colour_picker.h"
#include "control_id.h"
#include "dark_palette.h"
#include "qt_colors.h"
#include "scripted_prompt_service.h"

namespace {

TEST(BackgroundColorDlg, OkReadsThePickerAndTheDefaultCheckCancelNeither) {
    ScriptedPromptService prompts;
    // Both the OK and Cancel paths make the same edits first, so only the way the dialog closes
    // differs between the two runs.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        BackgroundColorDlg dialog(prompts, Rgb(255, 255, 224));
        dialog.SetUp();
        auto& picker = *FindControl<CColourPicker>(dialog, BackgroundColorDlg::kColorId);
        auto& setAsDefault = *FindControl<QCheckBox>(dialog, BackgroundColorDlg::kSetAsDefaultId);
        EXPECT_EQ(picker.colour(), Rgb(255, 255, 224));
        EXPECT_FALSE(setAsDefault.isChecked());
        picker.setColour(Rgb(0, 0, 64));
        setAsDefault.setChecked(true);
        // Color() and SetAsDefault() are read after closing, so they show what the close path
        // kept, not the live controls.
        ok ? dialog.accept() : dialog.reject();
        EXPECT_EQ(dialog.Color(), ok ? Rgb(0, 0, 64) : Rgb(255, 255, 224));
        EXPECT_EQ(dialog.SetAsDefault(), ok);
    }
}

// The button writes its name on the colour it holds: dark on a light
// colour, light on a dark one, whatever the palette's own button text.
TEST(BackgroundColorDlg, ThePickersTextReadsOnItsColourInEitherPalette) {
    ScriptedPromptService prompts;
    struct Case {
        const char* palette;
        ColorRef colour;
    };
    // Light yellow and dark blue sit near each end of the brightness range, beside pure white and
    // black.
    const Case cases[] = {
        {"dark", kWhite},          {"dark", Rgb(255, 255, 224)}, {"dark", kBlack}, {"dark", Rgb(0, 0, 139)},
        {"light", kWhite},         {"light", kBlack},            {"light", Rgb(0, 0, 139)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.palette << " " << std::hex << c.colour);
        ScopedApplicationPalette palette(c.palette == std::string("dark") ? DarkPalette() : QPalette());
        BackgroundColorDlg dialog(prompts, c.colour);
        dialog.SetUp();
        auto& picker = *FindControl<CColourPicker>(dialog, BackgroundColorDlg::kColorId);
        // The picker is grabbed at its narrowest allowed width, so the text must fit the smallest
        // colour area.
        picker.resize(picker.minimumWidth(), picker.height());
        const QImage shown = picker.grab().toImage();
        // The colour area, inside the sunken edge and left of the arrow.
        const QRect area(3, 3, picker.width() - picker.height() - 6, picker.height() - 6);
        // The text must reach a contrast ratio of at least 4.5 against the picker's colour inside
        // the area.
        EXPECT_GE(InkContrast(shown, area, ToQColor(c.colour)), 4.5);
    }
}

}  // namespace
