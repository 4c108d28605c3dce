/*
 * Tests the dialog that edits the diagram's background picture layers. The dialog works directly
 * on the shared pictures vector. Checking, adding, updating or removing a layer changes that
 * vector at once and marks the dialog modified. A change reaches the repaint callback only when it
 * alters what is drawn. Picture files are written to a scratch folder and reach the dialog as file
 * names queued in the scripted prompt service.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "control_id.h"
#include "dlg_layers.h"
#include "metafile_bytes.h"
#include "scratch_folder.h"
#include "scripted_prompt_service.h"

namespace {

// Starts from an empty metafile and overwrites the four 32-bit values from byte 8 on with the
// left, top, right and bottom edges, in that order.
std::vector<std::uint8_t> PictureInBounds(Rect bounds) {
    std::vector<std::uint8_t> bytes = EmptyMetafile();
    const int edges[] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    for (int i = 0; i < 4; ++i) bytes = WithUInt32At(bytes, 8 + 4 * i, static_cast<std::uint32_t>(edges[i]));
    return bytes;
}

class DlgLayersTest : public ::testing::Test {
protected:
    ScriptedPromptService prompts;
    int repaints = 0;
    // Counts repaint requests, so each test can tell whether a change reached the drawing.
    std::function<void()> repaint = [this] { ++repaints; };
    ScratchFolder folder{"layers"};
    // A shown site plan and a hidden old plan.
    BackgroundPictures pictures{{true, {0, 0, 640, 480}, "site plan", EmptyMetafile()},
                                {false, {10, 20, 30, 40}, "old plan", EmptyMetafile()}};

    // The count is reset after SetUp, so tests see only the repaints their own actions cause.
    std::unique_ptr<CDlgLayers> Dialog() {
        auto dialog = std::make_unique<CDlgLayers>(prompts, pictures, repaint);
        dialog->SetUp();
        repaints = 0;
        return dialog;
    }
    // Writes the bytes to a file in the scratch folder and returns its path in the form the
    // dialog's file prompt hands back.
    QString Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return QString::fromStdString(path.string());
    }
    static QTableWidget& List(CDlgLayers& dialog) { return *FindControl<QTableWidget>(dialog, CDlgLayers::kListId); }
    static QLineEdit& Field(CDlgLayers& dialog, int id) { return *FindControl<QLineEdit>(dialog, id); }
    // A layer's row as the list should show it.
    static QStringList Texts(const BackgroundPicture& layer) {
        const Rect& r = layer.rect;
        return {QString::fromStdString(layer.name), QString::number(r.left), QString::number(r.top),
                QString::number(r.right), QString::number(r.bottom)};
    }
    // Reads the five columns of one list row: the name, then the four edges.
    static QStringList Row(CDlgLayers& dialog, int row) {
        QStringList texts;
        for (int column = 0; column < 5; ++column) texts << List(dialog).item(row, column)->text();
        return texts;
    }
};

TEST_F(DlgLayersTest, ListsTheLayersWithTheirChecksAndShowsTheFirst) {
    auto dialog = Dialog();
    QTableWidget& list = List(*dialog);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(Row(*dialog, 0), Texts(pictures[0]));
    EXPECT_EQ(Row(*dialog, 1), (QStringList{"old plan", "10", "20", "30", "40"}));
    EXPECT_EQ(list.item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(Field(*dialog, CDlgLayers::kNameId).text(), "site plan");
    EXPECT_EQ(Field(*dialog, CDlgLayers::kRightId).text(), "640");
    EXPECT_FALSE(dialog->Modified());
}

TEST_F(DlgLayersTest, LoadsAPictureFileInItsBoundsOrTheDefaultRectangle) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool useDefault;
        Rect expected;
    };
    // Any bounds other than the first case's fall back to 0, 0, 100, 100: a request for the
    // default, a rectangle whose left and right edges are equal, and edges far past a diagram's
    // coordinate range.
    const Case cases[] = {
        {"its header's bounds", PictureInBounds({5, 6, 300, 200}), false, {5, 6, 300, 200}},
        {"the default asked for", PictureInBounds({5, 6, 300, 200}), true, {0, 0, 100, 100}},
        {"bounds of no area", PictureInBounds({50, 50, 50, 80}), false, {0, 0, 100, 100}},
        {"bounds past a diagram's coordinates", PictureInBounds({0, 0, 2'000'000'000, 2'000'000'000}), false,
         {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pictures.clear();
        CDlgLayers dialog(prompts, pictures, repaint);
        // LoadLayerFile is called on a dialog never set up, so it appends to the vector with no
        // list to refresh.
        ASSERT_TRUE(dialog.LoadLayerFile(Write("plan.emf", c.bytes), "plan", c.useDefault));
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].rect, c.expected);
        EXPECT_TRUE(pictures[0].shown);
        EXPECT_EQ(pictures[0].name, "plan");
        EXPECT_EQ(pictures[0].metafile, c.bytes);
    }
}

TEST_F(DlgLayersTest, AFileThatIsNoPictureIsToldAndLeavesTheLayersAsTheyWere) {
    const BackgroundPictures before = pictures;
    const std::vector<std::uint8_t> picture = EmptyMetafile();
    struct Case {
        const char* what;
        QString path;
    };
    // Each broken file starts from a valid empty metafile with one field overwritten or the file
    // cut short. The last case names a path that was never written.
    const Case cases[] = {
        {"a wrong signature", Write("signature.emf", WithUInt32At(picture, 40, 0x20202020))},
        {"a short file", Write("short.emf", std::vector<std::uint8_t>(picture.begin(), picture.begin() + 50))},
        {"a header size that lies", Write("header.emf", WithUInt32At(picture, 4, 2000))},
        {"a total size that lies", Write("total.emf", WithUInt32At(picture, 48, 4000))},
        {"no file", QString::fromStdString((folder / "missing.emf").string())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = Dialog();
        prompts.prompts.clear();
        prompts.fileNames = {c.path};
        dialog->AddLayer();
        // Every failure gives exactly one message naming the path. It leaves the vector, the list,
        // the modified flag and the repaint count unchanged.
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text, "Cannot load layer file: " + c.path + "!");
        EXPECT_EQ(pictures.size(), before.size());
        EXPECT_EQ(List(*dialog).rowCount(), 2);
        EXPECT_FALSE(dialog->Modified());
        EXPECT_EQ(repaints, 0);
    }
    // Only the first prompt is checked: the open-file dialog, filtered to EMF files.
    ASSERT_EQ(prompts.prompts[0].kind, ScriptedPromptService::Kind::OpenFile);
    EXPECT_EQ(prompts.prompts[0].filters[0].description, "Enhanced Meta File (*.EMF)");
    EXPECT_EQ(prompts.prompts[0].filters[0].patterns, "*.EMF");
}

TEST_F(DlgLayersTest, ANewLayerShowsItsOwnRectangleSelectedAndRepaints) {
    auto dialog = Dialog();
    // The new layer takes the bounds from its file's header and the fixed name "New Layer". It is
    // added checked and selected.
    prompts.fileNames = {Write("new.emf", PictureInBounds({0, 0, 199, 99}))};
    dialog->AddLayer();
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[2].name, "New Layer");
    EXPECT_EQ(Row(*dialog, 2), (QStringList{"New Layer", "0", "0", "199", "99"}));
    EXPECT_EQ(List(*dialog).item(2, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(List(*dialog).currentRow(), 2);
    EXPECT_EQ(Field(*dialog, CDlgLayers::kNameId).text(), "New Layer");
    EXPECT_TRUE(dialog->Modified());
    EXPECT_EQ(repaints, 1);

    prompts.fileNames = {std::nullopt};  // the user cancelled the file dialog
    // With no file name chosen, AddLayer adds nothing.
    dialog->AddLayer();
    EXPECT_EQ(pictures.size(), 3u);
}

TEST_F(DlgLayersTest, AChangedCheckShowsOrHidesTheLayerAtOnceAndCancelKeepsIt) {
    auto dialog = Dialog();
    // Unchecking writes the shown flag into the vector at once and repaints. Rejecting the dialog
    // leaves the change in place.
    List(*dialog).item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(pictures[0].shown);
    EXPECT_TRUE(dialog->Modified());
    EXPECT_EQ(repaints, 1);
    dialog->reject();
    EXPECT_FALSE(pictures[0].shown);

    auto again = Dialog();
    // Checking a row also makes it the current row and loads its values into the edit fields.
    List(*again).item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(pictures[1].shown);
    EXPECT_EQ(List(*again).currentRow(), 1);
    EXPECT_EQ(Field(*again, CDlgLayers::kNameId).text(), "old plan");
    EXPECT_EQ(repaints, 1);
}

TEST_F(DlgLayersTest, UpdateStoresTheFieldsAndRepaintsOnlyWhatShows) {
    struct Case {
        const char* what;
        int row;
        int fieldId;
        QString typed;
        int repaints;
    };
    // Only a changed rectangle on a shown layer repaints. A hidden layer never does, and a rename
    // draws nothing.
    const Case cases[] = {
        {"a hidden layer renamed", 1, CDlgLayers::kNameId, "older plan", 0},
        {"a hidden layer moved", 1, CDlgLayers::kLeftId, "15", 0},
        {"a shown layer moved", 0, CDlgLayers::kBottomId, "500", 1},
        {"a shown layer renamed", 0, CDlgLayers::kNameId, "new site plan", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BackgroundPictures before = pictures;
        auto dialog = Dialog();
        List(*dialog).selectRow(c.row);
        Field(*dialog, c.fieldId).setText(c.typed);
        FindControl<QPushButton>(*dialog, CDlgLayers::kUpdateId)->click();
        EXPECT_TRUE(dialog->Modified());
        EXPECT_EQ(repaints, c.repaints);
        EXPECT_TRUE(Row(*dialog, c.row).contains(c.typed));
        EXPECT_EQ(Row(*dialog, c.row), Texts(pictures[c.row]));
        // The vector is restored after each case, so every case starts from the same two layers.
        pictures = before;
    }

    auto unchanged = Dialog();
    // Update with the fields as loaded stores nothing new, and the dialog stays unmodified.
    FindControl<QPushButton>(*unchanged, CDlgLayers::kUpdateId)->click();
    EXPECT_FALSE(unchanged->Modified());
}

TEST_F(DlgLayersTest, ARectangleEdgePastADiagramsCoordinatesIsRefused) {
    const BackgroundPictures before = pictures;
    auto dialog = Dialog();
    List(*dialog).selectRow(0);
    // Int's largest value and numbers one past either end of the range of plus or minus 1000000000
    // are each refused with the range message. The rectangle and the modified flag stay unchanged.
    for (const char* typed : {"2147483647", "1000000001", "-1000000001"}) {
        SCOPED_TRACE(typed);
        prompts.prompts.clear();
        Field(*dialog, CDlgLayers::kRightId).setText(typed);
        FindControl<QPushButton>(*dialog, CDlgLayers::kUpdateId)->click();
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text, "Please enter an integer between -1000000000 and 1000000000.");
        EXPECT_FALSE(dialog->Modified());
        EXPECT_EQ(pictures[0].rect, before[0].rect);
        EXPECT_EQ(repaints, 0);
    }
    // The range's end itself, 1000000000, is accepted.
    Field(*dialog, CDlgLayers::kRightId).setText("1000000000");
    FindControl<QPushButton>(*dialog, CDlgLayers::kUpdateId)->click();
    EXPECT_EQ(pictures[0].rect.right, 1'000'000'000);
}

TEST_F(DlgLayersTest, RemoveTakesTheSelectedLayerAndSelectsItsNeighbour) {
    pictures.push_back({true, {1, 2, 3, 4}, "third", EmptyMetafile()});
    auto dialog = Dialog();
    QTableWidget& list = List(*dialog);
    // The last row is removed, so the selection moves to the row before it.
    list.selectRow(2);
    dialog->OnRemove();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(Field(*dialog, CDlgLayers::kNameId).text(), "old plan");
    EXPECT_TRUE(dialog->Modified());
    EXPECT_EQ(repaints, 1);  // the removed layer was shown

    // The current row is now the hidden old plan, so removing it leaves the repaint count
    // unchanged.
    dialog->OnRemove();  // the hidden old plan
    EXPECT_EQ(repaints, 1);
    list.selectRow(0);
    dialog->OnRemove();
    EXPECT_TRUE(pictures.empty());
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(repaints, 2);
}

TEST_F(DlgLayersTest, RemoveAndUpdateWithoutASelectionDoNothing) {
    auto dialog = Dialog();
    // With no selection, Update ignores the typed name and Remove removes nothing.
    List(*dialog).clearSelection();
    Field(*dialog, CDlgLayers::kNameId).setText("renamed");
    dialog->OnUpdate();
    dialog->OnRemove();
    EXPECT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].name, "site plan");
    EXPECT_FALSE(dialog->Modified());
    EXPECT_EQ(repaints, 0);
}

}  // namespace
