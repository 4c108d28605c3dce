/*
 * Drives the graph dialog through its Qt widgets to check four things: its lifetime under a
 * reference manager and reference counts, the curves it builds from a data file, its child dialogs
 * and range fields, and its export, copy and resize behaviour. Scripted prompts stand in for every
 * message box, file dialog and nested dialog. A test queues a script or a file answer, and the
 * dialog then consumes it when it opens the prompt. Windows are closed by deferred deletion, so
 * each test ends by flushing those events before the scratch folder and the parent widget go away.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

#include "application_font.h"
#include "clipboard_picture.h"
#include "colour_combo.h"
#include "control_id.h"
#include "dlg_graph.h"
#include "graph_header.h"
#include "graph_wnd.h"
#include "reference_manager.h"
#include "scratch_folder.h"
#include "scripted_prompt_service.h"
#include "whole_field_width.h"

namespace {

// Deferred deletes posted by deleteLater are not run by a plain processEvents call outside an
// event loop, so they are sent explicitly first. Pointers held in QPointer only turn null after
// this.
void SettleDeletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A missing file leaves the stream failed and returns an empty string, which the magic-byte checks
// then reject.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The members are declared in this order so that destruction runs in reverse. The parent widget,
// and any graph still parented to it, goes first, then the scratch folder, then the prompt service
// the graphs were given.
class DlgGraphTest : public ::testing::Test {
protected:
    ScriptedPromptService prompts;
    ScratchFolder folder{"dlg_graph"};
    QWidget parent;

    // Graphs closed during a test only request deletion, so the queue is drained before the
    // fixture members are destroyed.
    void TearDown() override { SettleDeletions(); }

    // With no manager, the graph is registered nowhere and lives only by its reference count.
    // Tests that never call Release leave it to be deleted with the parent.
    CDlgGraph* NewGraph(CReferenceManager* manager = nullptr) {
        return static_cast<CDlgGraph*>(createGraph(manager, &parent, prompts));
    }

    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before its path is returned. A repeated name overwrites the earlier contents.
    std::string WriteFile(const std::string& name, const std::string& contents) {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    // A PV-curve graph of the continuation fixture, shown.
    CDlgGraph* ShownContinuationGraph() {
        // The continuation fixture's PLoad_Total column runs from 2.5 to 3.9. That gives the
        // automatic X range that later tests read back from the range fields.
        CDlgGraph* graph = NewGraph();
        graph->SetDataFile(TEST_DATA_DIR "/graph_continuation_lf.txt", false, -1);
        graph->SetXVariable("PLoad_Total");
        graph->AddYVariable("V_LAKE");
        graph->AddYVariable("V_NORTH");
        graph->Create();
        return graph;
    }

    // Fields 1001 to 1004 hold xmin, xmax, ymin and ymax in that order, as the range test shows by
    // setting them and reading the stored range.
    static QString EditText(const CDlgGraph& graph, int id) { return FindControl<QLineEdit>(graph, id)->text(); }
    static QStringList RangeTexts(const CDlgGraph& graph) {
        return {EditText(graph, 1001), EditText(graph, 1002), EditText(graph, 1003), EditText(graph, 1004)};
    }
    // Paints the plot and lets the range notice arrive.
    static void Render(CDlgGraph& graph) {
        // Grabbing forces a paint, which computes the automatic range. The notice that fills the
        // range fields is delivered by the event pass that follows.
        graph.Plot().grab();
        QCoreApplication::processEvents();
    }
};

// Entries are slots in the manager's table. A freed slot is reused, so the third, boxed and child
// graphs all take slot 0 after the first one closes.
TEST_F(DlgGraphTest, ManagerEntriesFollowTheWindowsLives) {
    auto manager = std::make_unique<CReferenceManager>();
    CDlgGraph* first = NewGraph(manager.get());
    CDlgGraph* second = NewGraph(manager.get());
    EXPECT_EQ(first->Entry(), 0);
    EXPECT_EQ(second->Entry(), 1);
    first->Create();
    second->Create();
    QPointer<CDlgGraph> closed(first);
    first->reject();  // Escape
    SettleDeletions();
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(manager->Entries()[0], nullptr);

    // Slot 0 was emptied by the first graph's close, so the newcomer takes it rather than
    // appending slot 2.
    CDlgGraph* third = NewGraph(manager.get());
    EXPECT_EQ(third->Entry(), 0);
    // Released to nothing before it was shown: gone at once.
    EXPECT_EQ(third->Release(), 0);
    EXPECT_EQ(manager->Entries()[0], nullptr);

    // The close box cancels as Escape does.
    QPointer<CDlgGraph> boxed(NewGraph(manager.get()));
    boxed->Create();
    boxed->close();
    SettleDeletions();
    EXPECT_TRUE(boxed.isNull());
    EXPECT_EQ(manager->Entries()[0], nullptr);

    // Deleted with its parent window.
    auto owner = std::make_unique<QWidget>();
    CDlgGraph* child = static_cast<CDlgGraph*>(createGraph(manager.get(), owner.get(), prompts));
    EXPECT_EQ(child->Entry(), 0);
    // Deleting the owner destroys the child at once, and its destructor clears the entry without
    // any event processing.
    owner.reset();
    EXPECT_EQ(manager->Entries()[0], nullptr);

    // The manager's end closes every window still entered; one with a
    // reference of its own stays until that goes too.
    QPointer<CDlgGraph> plain(second);
    QPointer<CDlgGraph> kept(NewGraph(manager.get()));
    kept->Create();
    kept->AddRef();
    // Destroying the manager closes the plain graph, which had only its creation reference. The
    // kept graph survives on its extra AddRef and is merely detached, so Manager() returns null.
    manager.reset();
    SettleDeletions();
    EXPECT_TRUE(plain.isNull());
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->Manager(), nullptr);
    kept->reject();
    SettleDeletions();
    EXPECT_TRUE(kept.isNull());
}

// The shown graph starts with one reference. After AddRef it has two: the first Release returns 1
// and leaves it alive, and the second returns 0 and closes it.
TEST_F(DlgGraphTest, ReleaseCountsDownAndClosesAtZero) {
    QPointer<CDlgGraph> graph(ShownContinuationGraph());
    graph->AddRef();
    EXPECT_EQ(graph->Release(), 1);
    SettleDeletions();
    ASSERT_FALSE(graph.isNull());
    EXPECT_EQ(graph->Release(), 0);
    SettleDeletions();
    EXPECT_TRUE(graph.isNull());
}

// The data file is copied so that the script can delete it while the dialog is open. The loaded
// check then proves the data was read before the modal loop started, not at paint time.
TEST_F(DlgGraphTest, AModalRunReadsTheFileFirstAndLeavesTheObjectToItsLastReference) {
    CReferenceManager manager;
    const std::string path = WriteFile("modal.txt", ReadBytes(TEST_DATA_DIR "/graph_sensitivity.txt"));
    QPointer<CDlgGraph> graph(NewGraph(&manager));
    graph->SetGraphType(GraphType::Categories);
    graph->SetDataFile(path.c_str(), false, -1);
    graph->SetXVariable("x");
    graph->AddYVariable("Sensitivity");
    // The scripted body runs in place of the modal loop's user, and rejecting ends DoModal with
    // Rejected.
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        std::filesystem::remove(path);
        EXPECT_TRUE(graph->Plot().IsLoaded());
        EXPECT_EQ(graph->Plot().CategoryNames().size(), 3u);
        dialog.reject();
    });
    EXPECT_EQ(graph->DoModal(), QDialog::Rejected);
    SettleDeletions();
    ASSERT_FALSE(graph.isNull());
    // After the modal run, the manager slot is already empty while the object is still alive, held
    // by its creation reference until the Release below.
    EXPECT_EQ(manager.Entries()[0], nullptr);
    EXPECT_EQ(graph->Release(), 0);
    SettleDeletions();
    EXPECT_TRUE(graph.isNull());
}

// Thirteen names are added but only twelve curves are kept, so the thirteenth, V12, is dropped.
// The last kept curve, V11, takes the twelfth colour.
TEST_F(DlgGraphTest, YVariablesTakeTheTwelveColoursInTurn) {
    CDlgGraph* graph = NewGraph();
    graph->SetXVariable("PLoad_Total");
    for (int i = 0; i < 13; ++i) graph->AddYVariable(std::string("V").append(std::to_string(i)).c_str());
    const CurveArray& curves = graph->Plot().GetCurves();
    ASSERT_EQ(curves.size(), 12u);
    EXPECT_EQ(curves.front().color, 0x0000FFu);
    EXPECT_EQ(curves.back().color, 0x808080u);
    EXPECT_EQ(curves.back().yName, "V11");
    EXPECT_EQ(curves.back().xName, "PLoad_Total");
    graph->Release();
}

// Reading the header now turns it into curves. A column index of -1 makes the last name the X
// variable, and any other in-range index picks that column. Every remaining name becomes a Y
// curve, coloured from the second palette below in order.
TEST_F(DlgGraphTest, HeaderReadNowMakesCurvesOfEveryOtherColumn) {
    struct Case {
        const char* header;
        int xColumn;
        std::vector<std::string> yNames;
        std::string xName;
    };
    // Traces: "P Q U" with column 1 gives X = Q and Y curves P, U. With a single name at column 0,
    // X takes it and no Y curve remains. Column 3 is past the three names, so nothing is made. An
    // empty first line gives no names at all.
    const Case cases[] = {
        {"A B C D E F G H\n1 2 3 4 5 6 7 8\n", -1, {"A", "B", "C", "D", "E", "F"}, "H"},
        {"Only\n", 0, {}, ""},
        {"V1\t\tV2  V3\r\n", -1, {"V1", "V2"}, "V3"},
        {"P Q U\n", 1, {"P", "U"}, "Q"},
        {"P Q U\n", 3, {}, ""},  // beyond the header: nothing, and nothing said
        {"\n1 2\n", -1, {}, ""},
    };
    const ColorRef colors[] = {0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000};
    for (const Case& c : cases) {
        CDlgGraph* graph = NewGraph();
        graph->SetDataFile(WriteFile("header.txt", c.header).c_str(), true, c.xColumn);
        const CurveArray& curves = graph->Plot().GetCurves();
        ASSERT_EQ(curves.size(), c.yNames.size()) << c.header;
        for (std::size_t i = 0; i < curves.size(); ++i) {
            EXPECT_EQ(curves[i].yName, c.yNames[i]) << c.header;
            EXPECT_EQ(curves[i].xName, c.xName) << c.header;
            EXPECT_EQ(curves[i].color, colors[i]) << c.header;
        }
        graph->Release();
    }
    // None of the header cases, including the out-of-range column, raises a message.
    EXPECT_TRUE(prompts.Messages().empty());
    // Runs of tabs and spaces count as one separator, and the trailing carriage return is dropped
    // from the last name.
    EXPECT_EQ(SplitHeaderNames("V1\t\tV2  V3\r"), (std::vector<std::string>{"V1", "V2", "V3"}));
}

// The two failures differ only in message text. Both use the same caption and error icon, and both
// leave the curve list empty.
TEST_F(DlgGraphTest, HeaderOfAMissingOrEmptyFileIsToldAndMakesNoCurve) {
    const std::string missing = (folder / "missing.txt").string();
    const std::string empty = WriteFile("empty.txt", "");
    for (const std::string& path : {missing, empty}) {
        CDlgGraph* graph = NewGraph();
        graph->SetDataFile(path.c_str(), true, -1);
        EXPECT_TRUE(graph->Plot().GetCurves().empty());
        graph->Release();
    }
    ASSERT_EQ(prompts.Messages().size(), 2u);
    EXPECT_EQ(prompts.Messages()[0].text, QString::fromStdString("Cannot open file:\n" + missing + "!!"));
    EXPECT_EQ(prompts.Messages()[1].text, QString::fromStdString("There is no data in input file:\n" + empty + "!!"));
    for (const auto& message : prompts.Messages()) {
        EXPECT_EQ(message.caption, "File open error");
        EXPECT_EQ(message.icon, PromptIcon::Error);
    }
}

// Offsets are compared with the first graph's position rather than with fixed coordinates, because
// the window manager places the first dialog.
TEST_F(DlgGraphTest, InitialisationSetsCaptionOffsetAndCategoryEdits) {
    // Where a dialog opens depends on the windows shown before it.
    parent.setGeometry(0, 0, 700, 500);
    parent.show();
    CDlgGraph* plain = NewGraph();
    plain->Create();
    EXPECT_EQ(plain->windowTitle(), "");
    EXPECT_FALSE(plain->windowIcon().isNull());
    EXPECT_TRUE(FindControl<QLineEdit>(*plain, 1001)->isEnabled());
    EXPECT_TRUE(FindControl<QPushButton>(*plain, 1015)->isEnabled());

    CDlgGraph* unmoved = NewGraph();
    // An offset of 0 opens the dialog exactly where the plain graph opened.
    unmoved->SetCascadeOffset(0);
    unmoved->Create();
    EXPECT_EQ(unmoved->pos(), plain->pos());

    CDlgGraph* bars = NewGraph();
    // The caption is given as single-byte text, and the expected window title is its Unicode
    // conversion.
    bars->SetCaption("Mre\x9E" "a - Angle Sensitivity (dTheta/dP)");
    bars->SetGraphType(GraphType::Categories);
    bars->SetCascadeOffset(30);
    bars->Create();
    EXPECT_EQ(bars->windowTitle(), QString::fromUtf8("Mre\u017Ea - Angle Sensitivity (dTheta/dP)"));
    // An offset of 30 shifts the dialog by 30 pixels both right and down from the plain graph.
    EXPECT_EQ(bars->pos(), plain->pos() + QPoint(30, 30));
    // A category graph has no numeric X axis, so its X range fields 1001 and 1002 are disabled
    // while the Y fields stay enabled.
    EXPECT_FALSE(FindControl<QLineEdit>(*bars, 1001)->isEnabled());
    EXPECT_FALSE(FindControl<QLineEdit>(*bars, 1002)->isEnabled());
    EXPECT_TRUE(FindControl<QLineEdit>(*bars, 1003)->isEnabled());

    bool xTitleEnabled = true;
    // The script records the X title field's state, because the dialog is gone once OnTitles
    // returns.
    prompts.dialogScripts.push_back([&](QDialog& titles) {
        xTitleEnabled = FindControl<QLineEdit>(titles, 1006)->isEnabled();
        EXPECT_EQ(titles.windowTitle(), "Graph Titles");
    });
    bars->OnTitles();
    EXPECT_FALSE(xTitleEnabled);
}

// In the titles dialog, field 1008 holds the graph title, 1006 the X title and 1007 the Y title.
TEST_F(DlgGraphTest, TitlesDialogEditsTheThreeTitles) {
    CDlgGraph* graph = ShownContinuationGraph();
    graph->SetGraphTitle("PV Curves");
    graph->SetXAxisTitle("Total Load [p.u.]");
    prompts.dialogScripts.push_back([](QDialog& titles) {
        EXPECT_EQ(FindControl<QLineEdit>(titles, 1008)->text(), "PV Curves");
        EXPECT_EQ(FindControl<QLineEdit>(titles, 1006)->text(), "Total Load [p.u.]");
        FindControl<QLineEdit>(titles, 1007)->setText(QString::fromUtf8("Napon \u0161"));
        titles.accept();
    });
    graph->OnTitles();
    // The Unicode text typed into the field is stored in the plot as single-byte text, which is
    // the byte expected here.
    EXPECT_EQ(graph->Plot().GetYAxisTitle(), "Napon \x9A");
    EXPECT_EQ(graph->Plot().GetGraphTitle(), "PV Curves");
    // A rejected titles dialog discards its edit, so the graph title stays as it was.
    prompts.dialogScripts.push_back([](QDialog& titles) {
        FindControl<QLineEdit>(titles, 1008)->setText("dropped");
        titles.reject();
    });
    graph->OnTitles();
    EXPECT_EQ(graph->Plot().GetGraphTitle(), "PV Curves");
}

TEST_F(DlgGraphTest, ColorsChangesTheBackgroundOfThePlot) {
    CDlgGraph* graph = ShownContinuationGraph();
    Render(*graph);
    constexpr ColorRef kNavy = 0x800000;
    prompts.dialogScripts.push_back([](QDialog& properties) {
        EXPECT_EQ(properties.windowTitle(), "Graph Properties");
        // Button id 1 is the properties dialog's OK button, whose click accepts the chosen colour.
        FindControl<CColourCombo>(properties, 1011)->SelectColour(kNavy);
        FindControl<QPushButton>(properties, 1)->click();
    });
    FindControl<QPushButton>(*graph, 1015)->click();
    // An empty script queue proves that button 1015 really opened the properties dialog.
    EXPECT_TRUE(prompts.dialogScripts.empty());
    EXPECT_EQ(graph->Plot().GetBackgroundColor(), kNavy);
    // The plot area's top left corner, inside the frame.
    const QImage shown = graph->Plot().grab().toImage();
    // The colour value keeps red in its low byte. So 0x800000 is red 0, green 0, blue 128, which
    // is navy in QColor. The pixel is taken three pixels inside the frame's corner to miss the
    // frame line.
    EXPECT_EQ(shown.pixelColor(GraphPlot::kLeft + 3, GraphPlot::kTop + 3), QColor(0, 0, 128));
}

TEST_F(DlgGraphTest, RangeEditsFollowThePlotAndSetTheRange) {
    CDlgGraph* graph = ShownContinuationGraph();
    Render(*graph);
    const QStringList automatic{"2.5", "3.9", "0.82", "1.05"};
    EXPECT_EQ(RangeTexts(*graph), automatic);

    FindControl<QLineEdit>(*graph, 1001)->setText("0");
    // The surrounding spaces are tolerated, and xmax reads as 5.
    FindControl<QLineEdit>(*graph, 1002)->setText(" 5 ");
    FindControl<QLineEdit>(*graph, 1003)->setText("0.5");
    FindControl<QLineEdit>(*graph, 1004)->setText("1.2");
    graph->OnSetRange();
    float xmin, xmax, ymin, ymax;
    graph->Plot().GetStoredRange(xmin, xmax, ymin, ymax);
    EXPECT_EQ(xmax, 5.0f);
    EXPECT_EQ(ymin, 0.5f);

    // Text that is no number keeps the range and is pointed at.
    for (const char* bad : {"abc", "1e50", ""}) {
        FindControl<QLineEdit>(*graph, 1003)->setText(bad);
        graph->OnSetRange();
        graph->Plot().GetStoredRange(xmin, xmax, ymin, ymax);
        EXPECT_EQ(ymin, 0.5f) << bad;
        EXPECT_EQ(graph->focusWidget(), FindControl<QLineEdit>(*graph, 1003)) << bad;
        FindControl<QLineEdit>(*graph, 1001)->setFocus();
    }
    ASSERT_EQ(prompts.Messages().size(), 3u);
    EXPECT_EQ(prompts.Messages()[0].text, "Please enter a number.");

    // Auto scaling posts a fresh range notice, and the event pass delivers it so the fields show
    // the automatic values again.
    graph->OnAutoScale();
    QCoreApplication::processEvents();
    EXPECT_EQ(RangeTexts(*graph), automatic);
}

TEST_F(DlgGraphTest, ExportNamesAndFormats) {
    CDlgGraph* graph = ShownContinuationGraph();
    Render(*graph);
    struct Case {
        const char* typed;
        int filter;
        const char* written;
        const char* magic;
    };
    // Filter 0 is the metafile and 1 the bitmap. A name without an extension gets the filter's
    // upper-case extension. A .bmp or .emf extension, in any case, overrides the filter. An
    // unknown extension such as .png is kept as typed, and the filter alone picks the format.
    const Case cases[] = {
        {"x", 1, "x.BMP", "BM"},
        {"y", 0, "y.EMF", "\x01\x00\x00\x00"},
        {"x.bmp", 0, "x.bmp", "BM"},
        {"z.Emf", 1, "z.Emf", "\x01\x00\x00\x00"},
        {"x.png", 0, "x.png", "\x01\x00\x00\x00"},
        {"w.png", 1, "w.png", "BM"},
    };
    for (const Case& c : cases) {
        prompts.fileNames.push_back(QString::fromStdString((folder / c.typed).string()));
        prompts.fileFilters.push_back(c.filter);
        graph->OnExport();
        const std::string bytes = ReadBytes(folder / c.written);
        // Bitmap cases carry a two-byte magic and metafile cases a four-byte one, chosen by
        // whether the magic starts with B.
        const std::string magic(c.magic, c.magic[0] == 'B' ? 2 : 4);
        EXPECT_EQ(bytes.substr(0, magic.size()), magic) << c.typed;
    }
    // Only the first prompt is inspected, and every export offers the same two filters.
    const auto& dialog = prompts.prompts.front();
    ASSERT_EQ(dialog.filters.size(), 2u);
    EXPECT_EQ(QtFilterString(dialog.filters), "Enhanced Meta File (*.EMF *.emf);;Windows Bitmap (*.BMP *.bmp)");
    EXPECT_TRUE(prompts.Messages().empty());

    // The missing folder makes the file unopenable. The name gets the .EMF extension and the
    // system's error text in the warning.
    const std::filesystem::path unwritable = folder / "no_such_folder" / "plot";
    prompts.fileNames.push_back(QString::fromStdString(unwritable.string()));
    graph->OnExport();
    EXPECT_FALSE(std::filesystem::exists(unwritable.parent_path()));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
              QString::fromStdString("Cannot create file: " + unwritable.string() + ".EMF\nNo such file or directory"));
    EXPECT_EQ(prompts.Messages()[0].caption, "File Creation Error");
    EXPECT_EQ(prompts.Messages()[0].icon, PromptIcon::Warning);

    // A cancelled dialog writes nothing and says nothing.
    graph->OnExport();
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

TEST_F(DlgGraphTest, CopyPutsTheMetafileAndAPngOnTheClipboard) {
    CDlgGraph* graph = ShownContinuationGraph();
    Render(*graph);
    QGuiApplication::clipboard()->clear();
    graph->OnCopy();
    EXPECT_TRUE(prompts.Messages().empty());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray metafile = data->data(kMetafileMimeType);
    // More than four bytes are required, so a bare header alone would not pass.
    ASSERT_GT(metafile.size(), 4);
    EXPECT_EQ(metafile.left(4), QByteArray("\x01\x00\x00\x00", 4));
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(kPngMimeType), "PNG"));
    // The PNG is rendered at the plot widget's own size.
    EXPECT_EQ(png.size(), graph->Plot().size());
}

TEST_F(DlgGraphTest, ThePlotTakesWhatTheWindowGrowsBy) {
    CDlgGraph* graph = ShownContinuationGraph();
    QCoreApplication::processEvents();
    const QSize initial = graph->size();
    const QRect plot = graph->Plot().geometry();
    const QRect button = FindControl<QPushButton>(*graph, 1013)->geometry();
    // The plot absorbs the whole growth in both directions. Button 1013 only moves right by the
    // width growth, staying anchored to the right edge.
    graph->resize(initial + QSize(100, 80));
    QCoreApplication::processEvents();
    EXPECT_EQ(graph->Plot().geometry().size(), plot.size() + QSize(100, 80));
    EXPECT_EQ(FindControl<QPushButton>(*graph, 1013)->geometry(), button.translated(100, 0));

    // The minimum size is 40 pixels smaller than the initial size each way, and a resize to 100 by
    // 100 is clamped to it.
    EXPECT_EQ(graph->minimumSize(), initial - QSize(40, 40));
    graph->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(graph->size(), initial - QSize(40, 40));
}

// Range values as long as "%g" makes them, at a desktop's usual font and a
// large one: each field shows its value whole, the four as one column.
TEST_F(DlgGraphTest, RangeFieldsAreAsWideAsTheValuesTheyShow) {
    // The values are chosen so that "%g" yields long texts, such as "-0.000123457" and
    // "-1.23457e+06", which are wider than short numbers.
    const std::string path = WriteFile("long_values.txt", "X Y\n-0.00012345678 -1234567\n0.140122 0.000123456\n");
    for (int pointSize : {8, 14}) {
        SCOPED_TRACE(testing::Message() << pointSize << " pt");
        // The font object sets the application font for the rest of the loop iteration, so each
        // graph is built at that point size.
        ApplicationFont font(pointSize);
        CDlgGraph* graph = NewGraph();
        graph->SetDataFile(path.c_str(), false, -1);
        graph->SetXVariable("X");
        graph->AddYVariable("Y");
        graph->Create();
        Render(*graph);
        QCoreApplication::processEvents();
        EXPECT_EQ(RangeTexts(*graph), (QStringList{"-0.000123457", "0.140122", "-1.23457e+06", "0.000123456"}));
        const int width = FindControl<QLineEdit>(*graph, 1001)->width();
        EXPECT_GE(width, 90);
        for (int id : {1001, 1002, 1003, 1004}) {
            const QLineEdit& field = *FindControl<QLineEdit>(*graph, id);
            // The needed width must fit each field, and all four share the width of field 1001, so
            // they line up as one column.
            EXPECT_LE(FieldWidthToShowWhole(field), field.width()) << field.text().toStdString();
            EXPECT_EQ(field.width(), width) << id;
        }
        graph->Release();
        SettleDeletions();
    }
}

}  // namespace
