/*
 * Drives the network window's appearance dialogs end to end with scripted answers. It covers a
 * background picture layer, a line's label font, colour and width, a bus's pen width reached three
 * ways, and the diagram's background colour. Script queues a callback on the fixture's prompts,
 * and when the program shows a dialog, the callback receives it as the expected type and plays the
 * user's part. File names and fonts the dialogs ask for are queued on the same prompts beforehand.
 * Each test checks the model, the canvas pixels, the modified flag and, where it matters, the file
 * after saving and reopening.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <QImage>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include "background_color_dlg.h"
#include "color_list_box.h"
#include "colour_picker.h"
#include "control_id.h"
#include "dlg_layers.h"
#include "edit_ex.h"
#include "element_interface.h"
#include "element_type.h"
#include "emf_drawing_context.h"
#include "fixed_metric_measurer.h"
#include "model_interface.h"
#include "network_edit_event.h"
#include "line_fill_font_dlg.h"
#include "network_view_fixture.h"
#include "power_system.h"
#include "qt_colors.h"

namespace {

// The program's own appearance dialogs, reached through the network
// window's commands and the model's requests, played by scripts.
class AppearanceCommands : public NetworkViewTest {
protected:
    // The cast to a reference throws std::bad_cast when a different dialog from the expected one
    // is shown, so a wrong dialog fails the test instead of being played.
    template <typename Dialog>
    void Script(std::function<void(Dialog&)> play) {
        prompts.dialogScripts.push_back([play](QDialog& dialog) { play(dynamic_cast<Dialog&>(dialog)); });
    }
    static IModel& ModelOf(CTavrinView& view) { return *view.GetDocument()->GetModel(); }
};

TEST_F(AppearanceCommands, ALayerDrawnAsAPictureShowsInItsRectangleAndIsStoredAsItWas) {
    CTavrinView& view = OpenNetwork(false);
    FixedMetricMeasurer measurer;
    // The picture is 200 by 100 with both pen and brush red, so every pixel inside its rectangle
    // is red once drawn.
    EmfDrawingContext drawing(measurer, {200, 100});
    drawing.SelectPen({PenStyle::Solid, {0, 0}, kRed});
    drawing.SelectBrush({BrushStyle::Solid, kRed, 0});
    drawing.Rectangle({0, 0, 200, 100});
    const std::vector<std::uint8_t> picture = drawing.Finish();
    const QString path = folder.filePath("plan.emf");
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));

    Script<CDlgLayers>([&](CDlgLayers& layers) {
        // AddLayer asks for a file name, and the queued path answers it.
        prompts.fileNames.push_back(path);
        layers.AddLayer();
        const std::pair<int, const char*> edges[] = {{CDlgLayers::kLeftId, "300"},
                                                     {CDlgLayers::kTopId, "200"},
                                                     {CDlgLayers::kRightId, "500"},
                                                     {CDlgLayers::kBottomId, "300"}};
        for (const auto& [id, text] : edges) FindControl<QLineEdit>(layers, id)->setText(text);
        // OnUpdate applies the typed edges to the layer, so the model keeps 300,200 to 500,300
        // even though the dialog is then rejected.
        layers.OnUpdate();
        layers.reject();  // what was done stays done
    });
    Frame().Commands().Execute(Command::Layers);
    ASSERT_EQ(ModelOf(view).GetBackgroundPictures().size(), 1u);
    EXPECT_EQ(ModelOf(view).GetBackgroundPictures()[0].rect, (Rect{300, 200, 500, 300}));
    EXPECT_TRUE(view.GetDocument()->IsModified());

    const QImage shown = view.Canvas()->grab().toImage();
    const QColor background = ToQColor(ModelOf(view).GetBackgroundColor());
    // 400,250 is the centre of the layer, and 310,210 lies 10 pixels inside its top left corner.
    // The points below lie 10 pixels past the left, right and bottom edges, or far away, and must
    // show the background.
    EXPECT_EQ(shown.pixelColor(400, 250), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(310, 210), QColor(Qt::red));
    for (QPoint outside : {QPoint(100, 50), QPoint(290, 250), QPoint(510, 250), QPoint(400, 310)}) {
        EXPECT_EQ(shown.pixelColor(outside), background) << outside.x() << "," << outside.y();
    }

    const QString stored = folder.filePath("with layer.pf");
    ASSERT_TRUE(view.GetDocument()->DoSave(stored));
    // The window is closed without the save prompt and its deletion is settled, so the document
    // opened next is built from the saved file.
    Windows().back()->CloseWithoutAsking();
    SettleDeletions();
    ASSERT_NE(app->OpenDocumentFile(stored), nullptr);
    auto& reopened = dynamic_cast<CTavrinView&>(Windows().back()->View());
    ASSERT_EQ(ModelOf(reopened).GetBackgroundPictures().size(), 1u);
    // The metafile bytes come back unchanged, so the picture is stored exactly as it was given.
    EXPECT_EQ(ModelOf(reopened).GetBackgroundPictures()[0].metafile, picture);
    EXPECT_EQ(ModelOf(reopened).GetBackgroundPictures()[0].name, "New Layer");
}

TEST_F(AppearanceCommands, ALinesLabelsLineColourAndWidthAreEditedThroughItsRequest) {
    ASSERT_TRUE(Start());
    ASSERT_NE(app->OpenDocumentFile(EXAMPLES_DIR "/ieee14.pf"), nullptr);
    auto& view = dynamic_cast<CTavrinView&>(Windows().back()->View());
    auto& model = static_cast<PowerSystem&>(ModelOf(view));
    IElement* line = nullptr;
    // The loop keeps the last power line in the list.
    for (const auto& [key, element] : model.List(PowerSystem::kLines).Entries()) {
        if (element->GetType(true) == ElementType::PowerLine) line = element;
    }
    ASSERT_NE(line, nullptr);

    FontChoice chosen;
    chosen.font.SetFaceName("Courier New");
    chosen.font.height = -16;
    chosen.color = Rgb(0, 128, 0);
    // The queued font answers the font prompt that OnFont raises, with Courier New, height -16 and
    // green text.
    prompts.fonts = {chosen};
    Script<LineFillFontDlg>([](LineFillFontDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Line, Fill  And Font Properties");
        auto& labels = *FindControl<ColorListBox>(dialog, LineFillFontDlg::kLabelListId);
        EXPECT_EQ(labels.count(), 4);
        // Row 1 is the label whose font and colour are changed.
        labels.setCurrentRow(1);
        dialog.OnFont();
        FindControl<CColourPicker>(dialog, LineFillFontDlg::kLineColorId)->setColour(kBlue);
        FindControl<QLineEdit>(dialog, LineFillFontDlg::kLineWidthId)->setText("3");
        dialog.accept();
    });
    // Accepting the dialog makes EditFillAndFont report true and puts the chosen colour and width
    // on the line.
    ASSERT_TRUE(line->EditFillAndFont());
    EXPECT_EQ(line->GetColor(), kBlue);
    EXPECT_EQ(line->GetPenWidth(), 3);

    // Opened again, the dialog shows the label as chosen.
    Script<LineFillFontDlg>([](LineFillFontDlg& dialog) {
        auto& labels = *FindControl<ColorListBox>(dialog, LineFillFontDlg::kLabelListId);
        // Label 1 keeps the green text colour of the chosen font, and its preview shows the face
        // name.
        EXPECT_EQ(labels.ItemRecord(1).textColor, Rgb(0, 128, 0));
        labels.setCurrentRow(1);
        EXPECT_EQ(FindControl<CEditEx>(dialog, LineFillFontDlg::kPreviewId)->text(), "Courier New");
        EXPECT_EQ(FindControl<QLineEdit>(dialog, LineFillFontDlg::kLineWidthId)->text(), "3");
    });
    // The script ends without accepting, so the request reports no change.
    EXPECT_FALSE(line->EditFillAndFont());
}

// The line, fill and font dialog marks the document whenever it changes
// what the file holds, on every road: Ctrl + right button on one bus, the
// context menu's item for one bus, and "Apply to all existing" for every
// bus. OK without a change leaves no mark.
TEST_F(AppearanceCommands, ALineWidthChangedOnAnyRoadMarksTheDocumentAndIsSaved) {
    struct Case {
        const char* road;
        int event;
        const char* bus;
        const char* width;
        bool applyToAll;
        bool changes;
    };
    // Width 1 equals every bus's starting width, so the two unchanged cases must leave the
    // document unmarked, even with apply to all.
    const Case cases[] = {
        {"Ctrl + right button", EditEvent::FillAndFontAtPoint, "Bus 9", "3", false, true},
        {"context menu", EditEvent::FillAndFont, "Bus 9", "3", false, true},
        {"context menu, apply to all", EditEvent::FillAndFont, "Bus 14", "2", true, true},
        {"Ctrl + right button, unchanged", EditEvent::FillAndFontAtPoint, "Bus 9", "1", false, false},
        {"context menu, unchanged, to all", EditEvent::FillAndFont, "Bus 14", "1", true, false},
    };
    ASSERT_TRUE(Start());
    const QString sample = folder.filePath("sample.pf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        // A fresh copy of the example for each case keeps one case's saved widths from reaching
        // the next.
        QFile::remove(sample);
        ASSERT_TRUE(QFile::copy(EXAMPLES_DIR "/ieee14.pf", sample));
        ASSERT_NE(app->OpenDocumentFile(sample), nullptr);
        auto& view = dynamic_cast<CTavrinView&>(Windows().back()->View());
        CTavrinDoc& document = *view.GetDocument();
        auto& model = static_cast<PowerSystem&>(ModelOf(view));
        auto busNamed = [](PowerSystem& in, const char* name) -> IElement* {
            for (const auto& [key, element] : in.List(PowerSystem::kBuses).Entries()) {
                if (element->GetName() == name) return element;
            }
            return nullptr;
        };
        IElement* bus = busNamed(model, c.bus);
        ASSERT_NE(bus, nullptr);
        ASSERT_EQ(bus->GetPenWidth(), 1);
        Script<LineFillFontDlg>([&c](LineFillFontDlg& dialog) {
            FindControl<QLineEdit>(dialog, LineFillFontDlg::kLineWidthId)->setText(c.width);
            FindControl<QCheckBox>(dialog, LineFillFontDlg::kApplyToAllId)->setChecked(c.applyToAll);
            dialog.accept();
        });
        // Painting first measures the labels, so the bounding rectangle read below is the one the
        // user sees.
        view.Canvas()->grab();  // drawn as the user sees it, its labels measured
        const Rect body = bus->GetBoundingRect();
        // The point lies on the left edge a quarter of the way down: with top 100 and bottom 140,
        // it is at y 110.
        const Point onBar{body.left, body.top + (body.bottom - body.top) / 4};
        model.SetCurrentElement(bus);
        // Both events receive the same Control right button press, and the event number alone
        // chooses the road.
        document.HandleEditEvent(c.event, EditEventArgs::RightButton(MouseFlag::Control, onBar, onBar), &view);
        // An empty queue shows that the dialog was shown and its script was played.
        ASSERT_TRUE(prompts.dialogScripts.empty());
        EXPECT_EQ(document.IsModified(), c.changes);
        EXPECT_EQ(bus->GetPenWidth(), std::atoi(c.width));

        ASSERT_TRUE(document.DoSave(sample));
        Windows().back()->CloseWithoutAsking();
        SettleDeletions();
        ASSERT_NE(app->OpenDocumentFile(sample), nullptr);
        auto& reopened = static_cast<PowerSystem&>(ModelOf(dynamic_cast<CTavrinView&>(Windows().back()->View())));
        for (const auto& [key, element] : reopened.List(PowerSystem::kBuses).Entries()) {
            // After reopening, only the named bus has the new width, or every bus does with apply
            // to all. The rest keep 1.
            const bool edited = c.applyToAll || element->GetName() == c.bus;
            EXPECT_EQ(element->GetPenWidth(), edited ? std::atoi(c.width) : 1) << element->GetName();
        }
        Windows().back()->CloseWithoutAsking();
        SettleDeletions();
    }
}

TEST_F(AppearanceCommands, TheBackgroundColourGoesToTheDiagramAndAsAskedToTheSettings) {
    CTavrinView& view = OpenNetwork(false);
    Script<BackgroundColorDlg>([](BackgroundColorDlg& dialog) {
        FindControl<CColourPicker>(dialog, BackgroundColorDlg::kColorId)->setColour(Rgb(0, 0, 64));
        // Set as default sends the colour to the application's settings as well as to the diagram.
        FindControl<QCheckBox>(dialog, BackgroundColorDlg::kSetAsDefaultId)->setChecked(true);
        dialog.accept();
    });
    Frame().Commands().Execute(Command::BackgroundColor);
    EXPECT_EQ(ModelOf(view).GetBackgroundColor(), Rgb(0, 0, 64));
    // Pixel 5,5, near the canvas corner, shows the new colour.
    EXPECT_EQ(view.Canvas()->grab().toImage().pixelColor(5, 5), QColor(0, 0, 64));
    EXPECT_EQ(app->GetProfile().GetProfileColors().background, Rgb(0, 0, 64));
}

}  // namespace
