#include "color_map_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ado_recordset.h"
#include "color_map.h"
#include "fresh_results_database.h"
#include "garbled_database.h"
#include "large_color_map_columns.h"
#include "peak_memory.h"
#include "recording_message_sink.h"
#include "recording_prompt.h"

namespace {

using Entries = std::vector<std::pair<double, ColorRef>>;

// The legend's walk over a map: its entries in ascending thresholds.
Entries EntriesOf(ColorMap& map) {
    Entries entries;
    for (map.MoveFirst(); !map.IsAtEnd(); map.MoveNext())
        entries.emplace_back(map.GetCurrentLimit(), map.GetCurrentColor());
    return entries;
}

class LoadColorMapsOnResults : public FreshResultsDatabase {
protected:
    ColorMapLoad Load() {
        nominal_ = std::make_unique<ColorMap>();
        busVoltage_ = std::make_unique<ColorMap>();
        loading_ = std::make_unique<ColorMap>();
        prompt_.boxes.clear();
        messages_.messages.clear();
        return LoadColorMaps(database_, {.nominalVoltage = *nominal_, .busVoltage = *busVoltage_, .loading = *loading_},
                             prompt_, &messages_);
    }

    // A new results database in place of the test's, garbled if asked, then
    // changed by `changes`, left open.
    void RemakeDatabase(const std::vector<const char*>& changes, bool garbled = false) {
        std::string error;
        database_.Close();
        ASSERT_TRUE(std::filesystem::remove(path_));
        ASSERT_TRUE(CreateResultsDatabase(path_, error)) << error;
        if (garbled) GarblePagesAfterTheFirst(path_);
        ASSERT_TRUE(database_.Open()) << database_.GetLastError();
        for (const char* change : changes) Exec(change);
    }

    // The first line of the only message, which is what the message window shows.
    std::string FirstLineOfTheMessage() const {
        if (messages_.messages.size() != 1) return std::to_string(messages_.messages.size()) + " messages";
        const std::string& text = messages_.messages[0].text;
        return text.substr(0, text.find('\n'));
    }

    std::unique_ptr<ColorMap> nominal_, busVoltage_, loading_;
    RecordingPrompt prompt_;
    RecordingMessageSink messages_;
};

TEST_F(LoadColorMapsOnResults, DefaultMapsColourTheDiagram) {
    EXPECT_EQ(Load(), ColorMapLoad::Read);
    EXPECT_TRUE(prompt_.boxes.empty());
    EXPECT_EQ(EntriesOf(*nominal_), (Entries{{1.0, Rgb(128, 128, 128)},
                                             {36.0, Rgb(128, 64, 0)},
                                             {111.0, Rgb(0, 160, 0)},
                                             {221.0, Rgb(0, 0, 255)},
                                             {401.0, Rgb(255, 0, 0)},
                                             {1000.0, Rgb(160, 0, 160)}}));
    // Each usual nominal voltage gets its own colour.
    EXPECT_EQ(nominal_->GetColor(110.0f, kBlack), Rgb(0, 160, 0));
    EXPECT_EQ(nominal_->GetColor(220.0f, kBlack), Rgb(0, 0, 255));
    EXPECT_EQ(nominal_->GetColor(400.0f, kBlack), Rgb(255, 0, 0));
    // A bus at nominal voltage (index 1) is green, one 6 % low orange.
    EXPECT_EQ(busVoltage_->GetCount(), 4);
    EXPECT_EQ(busVoltage_->GetColor(1.0f, kBlack), Rgb(0, 160, 0));
    EXPECT_EQ(busVoltage_->GetColor(0.94f, kBlack), Rgb(255, 160, 0));
    // A branch at 90 % of its limit is orange, one over it red.
    EXPECT_EQ(loading_->GetCount(), 4);
    EXPECT_EQ(loading_->GetColor(90.0f, kBlack), Rgb(255, 160, 0));
    EXPECT_EQ(loading_->GetColor(120.0f, kBlack), Rgb(255, 0, 0));
}

TEST_F(LoadColorMapsOnResults, RepeatedThresholdKeepsTheFirstColour) {
    // A table made elsewhere, without the schema's checks.
    Exec("DROP TABLE LoadingColorMap");
    Exec("CREATE TABLE LoadingColorMap (Percent, RED, GREEN, BLUE)");
    Exec("INSERT INTO LoadingColorMap (Percent, RED, GREEN, BLUE) VALUES "
         "(0.7, 1, 2, 3), (0.7, 9, 9, 9), (NULL, 300, -5, NULL), (2, 0, 0, 0)");
    Load();
    EXPECT_TRUE(prompt_.boxes.empty());
    // The colour is RED + GREEN * 256 + BLUE * 65536, the threshold a float;
    // a null reads as 0, and channels outside 0..255 are clamped rather than
    // spilt into the next one.
    EXPECT_EQ(EntriesOf(*loading_), (Entries{{0.0, 0x0000FF}, {static_cast<double>(0.7f), 0x030201}, {2.0, 0}}));
}

TEST_F(LoadColorMapsOnResults, TableThatCannotBeReadStopsTheTablesAfterItAndSaysWhy) {
    struct Case {
        std::vector<const char*> changes;
        // The message box, and the first line of the message window's row.
        const char* message;
        const char* firstLine;
        int nominal, busVoltage, loading;
        ColorMapLoad load = ColorMapLoad::TableUnreadable;
        bool garbled = false;
    };
    const Case cases[] = {
        {{"DROP TABLE NomVoltageColorMap"}, "Cannot open NomVoltageColorMap table!",
         "Cannot open NomVoltageColorMap table! (no such table: NomVoltageColorMap)", 0, 0, 0},
        {{"DROP TABLE BusVoltageColorMap"}, "Cannot open BusVoltageColorMap table!",
         "Cannot open BusVoltageColorMap table! (no such table: BusVoltageColorMap)", 6, 0, 0},
        {{"ALTER TABLE LoadingColorMap RENAME COLUMN Percent TO Share"}, "Cannot open LoadingColorMap table!",
         "Cannot open LoadingColorMap table! (no such column: LoadingColorMap.Percent)", 6, 4, 0},
        {{"DROP TABLE LoadingColorMap",
          "CREATE TABLE LoadingColorMap (Percent, RED, GREEN, BLUE)",
          "INSERT INTO LoadingColorMap VALUES ('high', 0, 0, 0)"},
         "Cannot open LoadingColorMap table!", "Cannot open LoadingColorMap table! (Percent does not hold a number)",
         6, 4, 0},
        // More bands than any map has: refused whole, not read up to a bound.
        {{"INSERT INTO BusVoltageColorMap WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r "
          "WHERE x < 997) SELECT x, 0, 0, 0 FROM r"},
         "Cannot open BusVoltageColorMap table!",
         "Cannot open BusVoltageColorMap table! (the statement answers more than 1000 rows)", 6, 0, 0},
        {{"INSERT INTO LoadingColorMap WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r "
          "WHERE x < 1000000) SELECT x + 1000, 0, 0, 0 FROM r"},
         "Cannot open LoadingColorMap table!",
         "Cannot open LoadingColorMap table! (the statement answers more than 1000 rows)", 6, 4, 0},
        // A colour of 20 MB a row: refused before the rows pass the bound
        // of what one statement keeps.
        {{"DROP TABLE LoadingColorMap",
          "CREATE TABLE LoadingColorMap (Percent REAL, RED BLOB GENERATED ALWAYS AS (zeroblob(20000000)) VIRTUAL, "
          "GREEN INT, BLUE INT)",
          "INSERT INTO LoadingColorMap (Percent, GREEN, BLUE) WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL "
          "SELECT x + 1 FROM r WHERE x < 1000) SELECT x, 0, 0 FROM r"},
         "Cannot open LoadingColorMap table!",
         "Cannot open LoadingColorMap table! (the statement answers more than 67108864 bytes, at row 4, column RED)",
         6, 4, 0},
        // A view may run any query, here one without end.
        {{"DROP TABLE LoadingColorMap",
          "CREATE VIEW LoadingColorMap AS WITH RECURSIVE r(Percent, RED, GREEN, BLUE) AS "
          "(SELECT 1, 0, 0, 0 UNION ALL SELECT Percent + 1, 0, 0, 0 FROM r) SELECT * FROM r"},
         "Cannot open LoadingColorMap table!", "Cannot open LoadingColorMap table! (no such table: LoadingColorMap)",
         6, 4, 0, ColorMapLoad::NotATable},
        {{}, "Cannot open NomVoltageColorMap table!",
         "Cannot open NomVoltageColorMap table! (database disk image is malformed)", 0, 0, 0,
         ColorMapLoad::TableUnreadable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        RemakeDatabase(c.changes, c.garbled);
        EXPECT_EQ(Load(), c.load);
        ASSERT_EQ(prompt_.boxes.size(), 1u);
        EXPECT_EQ(prompt_.boxes[0].text, c.message);
        EXPECT_EQ(prompt_.boxes[0].caption, "Error");
        EXPECT_EQ(FirstLineOfTheMessage(), c.firstLine);
        EXPECT_EQ(messages_.messages.at(0).level, IMessageSink::Failure);
        EXPECT_EQ(nominal_->GetCount(), c.nominal);
        EXPECT_EQ(busVoltage_->GetCount(), c.busVoltage);
        EXPECT_EQ(loading_->GetCount(), c.loading);
        // The database answers the next query.
        CADORecordset schema(&database_);
        EXPECT_TRUE(schema.Open("SELECT count(*) AS N FROM sqlite_schema")) << schema.GetLastError();
    }
}

// Large values in columns the maps do not use are never read: the maps load
// in a few MB, and the database goes on.
TEST_F(LoadColorMapsOnResults, LargeColumnsBesideTheMapsAreNotRead) {
    struct Case {
        const char* what;
        std::vector<const char*> changes;
        int nominal, loading;
    };
    const Case cases[] = {
        {"1,000 rows with a 20 MB virtual column", kLoadingMapBesideA20MbVirtualColumn, 6, 1000},
        {"40 rows of 10 MB stored blobs", kNominalMapBeside10MbBlobs, 40, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemakeDatabase(c.changes);
        database_.Close();

        PeakMemoryGrowth memory;
        ASSERT_TRUE(database_.Open()) << database_.GetLastError();
        EXPECT_EQ(Load(), ColorMapLoad::Read);
        EXPECT_LT(memory.GrowthMb(), 300);
        EXPECT_TRUE(prompt_.boxes.empty());
        EXPECT_TRUE(messages_.messages.empty());
        EXPECT_EQ(nominal_->GetCount(), c.nominal);
        EXPECT_EQ(busVoltage_->GetCount(), 4);
        EXPECT_EQ(loading_->GetCount(), c.loading);

        // The whole table is still refused past the byte bound, and the
        // database goes on.
        CADORecordset whole(&database_);
        EXPECT_FALSE(whole.Open(c.nominal == 40 ? "NomVoltageColorMap" : "LoadingColorMap", RecordsetSource::Table));
        EXPECT_NE(database_.LastFailureReason().find("the statement answers more than 67108864 bytes"),
                  std::string::npos)
            << database_.LastFailureReason();
        CADORecordset systems(&database_);
        EXPECT_TRUE(systems.Open("SELECT count(*) AS N FROM Systems")) << systems.GetLastError();
    }
}

}  // namespace
