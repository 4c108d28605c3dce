/*
 * Tests the line, fill and font dialog through its own controls. A fixture builds four stored
 * label fonts and a factory that makes the dialog with black lines two wide on white; each test
 * then sets widgets, clicks buttons or accepts or rejects, and checks what the dialog reports and
 * the fixture's `fonts` vector. The font chooser and messages go through a scripted prompt
 * service: tests preload its answers in `prompts.fonts` and read back the prompts it recorded.
 * Setters such as SetLineWidth and SetAllowApplyToAll come before SetUp, and controls are looked
 * up only after SetUp.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <QCheckBox>
#include <QImage>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "color_list_box.h"
#include "colour_picker.h"
#include "control_id.h"
#include "dark_palette.h"
#include "edit_ex.h"
#include "font_setting.h"
#include "label_names.h"
#include "line_fill_font_dlg.h"
#include "recording_desktop_actions.h"
#include "scripted_prompt_service.h"
#include "up_down.h"

namespace {

// Label fonts as a document stores them: Central European charset 238,
// variable pitch of the Swiss family (18), each label in its own height
// and colour.
std::vector<FontSetting> LabelFonts(int count) {
    std::vector<FontSetting> fonts(count);
    for (int i = 0; i < count; ++i) {
        fonts[i].font.SetFaceName(i == 0 ? "Arial" : "Times New Roman");
        // Heights -11, -12, -13, -14 and colours Rgb(0,0,128), Rgb(10,0,128), Rgb(20,0,128),
        // Rgb(30,0,128) make each label's record differ, so a test can tell which label's font a
        // copy came from.
        fonts[i].font.height = -11 - i;
        fonts[i].font.charSet = 238;
        fonts[i].font.pitchAndFamily = 18;
        fonts[i].color = Rgb(10 * i, 0, 128);
    }
    return fonts;
}

// Compares whole records byte by byte, so a change to any field of any entry fails the check. The
// size test runs first, so memcmp never reads past the shorter vector.
bool SameBytes(const std::vector<FontSetting>& a, const std::vector<FontSetting>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(FontSetting)) == 0;
}

class LineFillFontDlgTest : public ::testing::Test {
protected:
    // Records every chooser and message prompt, and answers font requests from its preloaded
    // `fonts` list.
    ScriptedPromptService prompts;
    RecordingDesktopActions desktop;
    // Shared by every dialog a test builds; the accept tests read the dialog's results back from
    // this vector.
    std::vector<FontSetting> fonts = LabelFonts(4);

    // A power line's four labels, black lines two wide on white.
    std::unique_ptr<LineFillFontDlg> Dialog(std::span<const std::string_view> names, bool hasFill = false) {
        auto dialog = std::make_unique<LineFillFontDlg>(prompts, desktop, fonts, names, kBlack, kWhite, hasFill);
        dialog->SetLineWidth(2);
        dialog->SetAllowApplyToAll(true);
        // SetUp comes last, so the controls show width 2 and the apply-to-all state set above.
        dialog->SetUp();
        return dialog;
    }
    static ColorListBox& Labels(LineFillFontDlg& dialog) {
        // The list of label names; its current row picks the label that Font and Uniform act on.
        return *FindControl<ColorListBox>(dialog, LineFillFontDlg::kLabelListId);
    }
    static void Click(LineFillFontDlg& dialog, int id) { FindControl<QPushButton>(dialog, id)->click(); }
};

TEST_F(LineFillFontDlgTest, TheWidthLiesFromOneToFourAndAStoredZeroShowsAsOne) {
    auto dialog = Dialog(LabelNames(LabelFamily::PowerLine));
    auto& width = *FindControl<QLineEdit>(*dialog, LineFillFontDlg::kLineWidthId);
    EXPECT_EQ(width.text(), "2");
    auto& spin = *FindControl<UpDown>(*dialog, LineFillFontDlg::kLineWidthSpinId);
    // The spin stops at the range ends: 2 stepped by 5 shows 4, and 4 stepped by -5 shows 1.
    spin.Step(5);
    EXPECT_EQ(width.text(), "4");
    spin.Step(-5);
    EXPECT_EQ(width.text(), "1");

    struct Case {
        const char* typed;
        bool accepted;
    };
    // 5 and 0 lie outside 1..4, so accept refuses them with one message and LineWidth keeps the
    // factory's 2; a typed 4 is taken.
    for (const Case& c : {Case{"5", false}, Case{"0", false}, Case{"4", true}}) {
        SCOPED_TRACE(c.typed);
        auto typedIn = Dialog(LabelNames(LabelFamily::PowerLine));
        FindControl<QLineEdit>(*typedIn, LineFillFontDlg::kLineWidthId)->setText(c.typed);
        // Earlier prompts are dropped so that only the message raised by this accept is counted.
        prompts.prompts.clear();
        typedIn->accept();
        EXPECT_EQ(typedIn->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(prompts.Messages().size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(typedIn->LineWidth(), c.accepted ? 4 : 2);
    }

    // Built directly rather than through Dialog so that the stored width can be 0 instead of the
    // factory's 2.
    LineFillFontDlg unset(prompts, desktop, fonts, LabelNames(LabelFamily::PowerLine), kBlack, kWhite, false);
    unset.SetLineWidth(0);
    unset.SetUp();
    EXPECT_EQ(FindControl<QLineEdit>(unset, LineFillFontDlg::kLineWidthId)->text(), "1");
}

TEST_F(LineFillFontDlgTest, OnlyAPolygonsFillIsEditableAndItNeverGoesToAll) {
    struct Case {
        bool hasFill;
        bool allowApplyToAll;
        bool applyShown;
        bool applyEnabled;
    };
    // The apply-to-all box is shown whenever applying to all is allowed, but a polygon's fill edit
    // disables it; only a fill-bearing dialog enables the fill picker and its group.
    const Case cases[] = {
        {true, true, true, false},
        {false, true, true, true},
        {false, false, false, true},  // the default appearance: no elements to restyle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasFill << c.allowApplyToAll);
        LineFillFontDlg dialog(prompts, desktop, fonts, LabelNames(LabelFamily::TextAndDrawing), kBlack,
                               Rgb(0, 128, 0), c.hasFill);
        dialog.SetAllowApplyToAll(c.allowApplyToAll);
        dialog.SetUp();
        auto& apply = *FindControl<QCheckBox>(dialog, LineFillFontDlg::kApplyToAllId);
        EXPECT_EQ(!apply.isHidden(), c.applyShown);
        EXPECT_EQ(apply.isEnabled(), c.applyEnabled);
        EXPECT_EQ(FindControl<CColourPicker>(dialog, LineFillFontDlg::kFillColorId)->isEnabled(), c.hasFill);
        EXPECT_EQ(FindControl<QGroupBox>(dialog, LineFillFontDlg::kFillGroupId)->isEnabled(), c.hasFill);
    }

    auto polygon = Dialog(LabelNames(LabelFamily::TextAndDrawing), true);
    FindControl<CColourPicker>(*polygon, LineFillFontDlg::kFillColorId)->setColour(Rgb(255, 255, 0));
    FindControl<CColourPicker>(*polygon, LineFillFontDlg::kLineColorId)->setColour(Rgb(0, 0, 255));
    polygon->accept();
    EXPECT_EQ(polygon->FillColor(), Rgb(255, 255, 0));
    EXPECT_EQ(polygon->LineColor(), Rgb(0, 0, 255));
    // Even with apply-to-all allowed by the factory, an edited polygon fill reports ApplyToAll
    // false.
    EXPECT_FALSE(polygon->ApplyToAll());
}

TEST_F(LineFillFontDlgTest, CancelAfterFontAndUniformLeavesTheCallersFontsAsTheyWere) {
    const std::vector<FontSetting> before = fonts;
    // The chooser's answer starts from label 1's stored record with only the face changed.
    FontChoice chosen{fonts[1].font, Rgb(255, 0, 0)};
    chosen.font.SetFaceName("Courier New");
    prompts.fonts = {chosen};
    auto dialog = Dialog(LabelNames(LabelFamily::PowerLine));
    Labels(*dialog).setCurrentRow(1);
    Click(*dialog, LineFillFontDlg::kFontId);
    Click(*dialog, LineFillFontDlg::kUniformId);
    // After a font change and Uniform, reject must leave the caller's records byte-identical.
    dialog->reject();
    EXPECT_TRUE(SameBytes(fonts, before));
}

TEST_F(LineFillFontDlgTest, UniformGivesEveryLabelAndListItemTheSelectedLabelsFontAndColour) {
    auto dialog = Dialog(LabelNames(LabelFamily::PowerLine));
    ColorListBox& labels = Labels(*dialog);
    labels.setCurrentRow(2);
    Click(*dialog, LineFillFontDlg::kUniformId);
    // Row 2's colour from LabelFonts is Rgb(20, 0, 128), so every list item must take that text
    // colour at once.
    for (int i = 0; i < labels.count(); ++i) EXPECT_EQ(labels.ItemRecord(i).textColor, Rgb(20, 0, 128)) << i;
    // Copied before accept, because accept overwrites `fonts` with the uniform result.
    const FontSetting selected = fonts[2];
    dialog->accept();
    for (const FontSetting& font : fonts) {
        EXPECT_EQ(font.font, selected.font);
        EXPECT_EQ(font.color, selected.color);
    }
}

TEST_F(LineFillFontDlgTest, AChosenFaceAndHeightKeepTheLabelsCharsetAndPitch) {
    // The chooser answers the record it was given with what the user
    // changed: the face and the height.
    FontChoice chosen{fonts[1].font, Rgb(0, 128, 0)};
    chosen.font.SetFaceName("Courier New");
    chosen.font.height = -20;
    prompts.fonts = {chosen};
    auto dialog = Dialog(LabelNames(LabelFamily::PowerLine));
    ColorListBox& labels = Labels(*dialog);
    labels.setCurrentRow(1);
    // A double-click on a label opens the chooser just as the Font button does.
    emit labels.itemDoubleClicked(labels.item(1));

    ASSERT_EQ(prompts.prompts.size(), 1u);
    // The chooser is seeded with the label's own stored font and colour.
    EXPECT_EQ(prompts.prompts[0].initialFont, fonts[1].font);
    EXPECT_EQ(prompts.prompts[0].initialColor, fonts[1].color);
    EXPECT_EQ(labels.ItemRecord(1).textColor, Rgb(0, 128, 0));
    // The preview control shows the chosen face name.
    EXPECT_EQ(FindControl<CEditEx>(*dialog, LineFillFontDlg::kPreviewId)->text(), "Courier New");

    dialog->accept();
    EXPECT_EQ(fonts[1].font.FaceName(), "Courier New");
    EXPECT_EQ(fonts[1].font.height, -20);
    EXPECT_EQ(fonts[1].font.charSet, 238);
    EXPECT_EQ(fonts[1].font.pitchAndFamily, 18);
    EXPECT_EQ(fonts[1].color, Rgb(0, 128, 0));
    EXPECT_EQ(fonts[0].font.FaceName(), "Arial");
}

TEST_F(LineFillFontDlgTest, LabelsGoAsFarAsBothTheNamesAndTheFonts) {
    const std::vector<FontSetting> before = fonts;
    // With no names the list is empty, so Font and Uniform have no label to act on: no prompt is
    // raised and accept leaves the fonts unchanged.
    auto unnamed = Dialog({});
    EXPECT_EQ(Labels(*unnamed).count(), 0);
    Click(*unnamed, LineFillFontDlg::kFontId);
    Click(*unnamed, LineFillFontDlg::kUniformId);
    unnamed->accept();
    EXPECT_EQ(unnamed->result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.prompts.empty());
    EXPECT_TRUE(SameBytes(fonts, before));

    // A transformer has five labels; with four fonts only four are shown.
    auto transformer = Dialog(LabelNames(LabelFamily::Transformer));
    ColorListBox& labels = Labels(*transformer);
    // The label count is the smaller of the name count and the font count: 5 names and 4 fonts
    // give 4 rows.
    ASSERT_EQ(labels.count(), 4);
    EXPECT_EQ(labels.item(3)->text(), "PQ losses");
    labels.setCurrentRow(3);
    Click(*transformer, LineFillFontDlg::kUniformId);
    transformer->accept();
    // Uniform from row 3 copies that row's stored font into every record, including record 0.
    EXPECT_EQ(fonts[0].font, before[3].font);
}

// On a dark palette the list of labels stays readable: a black label (the
// default appearance's "All Fonts") is written in the palette's text
// colour on the list's ground; a colour that reads there keeps its own.
TEST_F(LineFillFontDlgTest, TheLabelsReadOnADarkPalette) {
    ScopedApplicationPalette dark(DarkPalette());
    const QColor ground = DarkPalette().color(QPalette::Base);
    // Black, navy and red labels in turn, each in a fresh dialog with the Defaults family's single
    // label.
    for (ColorRef colour : {kBlack, Rgb(0, 0, 128), Rgb(255, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << std::hex << colour);
        fonts[0].color = colour;
        LineFillFontDlg dialog(prompts, desktop, fonts, LabelNames(LabelFamily::Defaults), kBlack, kWhite, false);
        dialog.SetUp();
        dialog.show();
        // The list is grabbed only after it is on screen; before that the grab would not show the
        // painted items.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ColorListBox& labels = Labels(dialog);
        ASSERT_EQ(labels.count(), 1);
        EXPECT_EQ(labels.item(0)->text(), "All Fonts");
        const QImage shown = labels.viewport()->grab().toImage();
        // Past the swatch, inside the focus rectangles.
        const QRect text = labels.visualItemRect(labels.item(0)).adjusted(8, 4, -4, -4);
        // Black and navy must reach an ink contrast of at least 4.5 against the palette's base
        // colour; red must keep its own colour.
        if (colour != Rgb(255, 0, 0)) {
            EXPECT_GE(InkContrast(shown, text, ground), 4.5);
            continue;
        }
        bool red = false;
        for (int y = text.top(); y <= text.bottom(); ++y) {
            // Passes if any pixel in the text rectangle is exactly red.
            for (int x = text.left(); x <= text.right(); ++x) red = red || shown.pixelColor(x, y) == Qt::red;
        }
        EXPECT_TRUE(red) << "a red label stays red";
    }
}

}  // namespace
