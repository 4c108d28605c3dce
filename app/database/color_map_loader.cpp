/*
 * Fills the program's three colour maps from three fixed tables, in order, reading only a
 * threshold column and the RED, GREEN and BLUE columns of each row. The first table that cannot be
 * opened or read stops the load after reporting it. It then answers whether that table is really a
 * view.
 */
#include "color_map_loader.h"

#include <algorithm>
#include <string>

#include "ado_database.h"
#include "ado_recordset.h"
#include "color_map.h"
#include "database_failure_report.h"
#include "prompt.h"

namespace {

// Out-of-range channels are clamped, so 300 becomes 255 and -5 becomes 0.
std::uint8_t Channel(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Every row, or false at the first that cannot be read (then the rows
// before it are in the map already).
bool ReadTable(CADORecordset& rows, const char* thresholdColumn, ColorMap& map) {
    for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext()) {
        int red = 0, green = 0, blue = 0;
        double threshold = 0;
        if (!rows.GetFieldValue("RED", red) || !rows.GetFieldValue("GREEN", green) ||
            !rows.GetFieldValue("BLUE", blue) || !rows.GetFieldValue(thresholdColumn, threshold))
            return false;
        // The threshold is read as a double and narrowed to float for the map.
        map.Add(static_cast<float>(threshold), Rgb(Channel(red), Channel(green), Channel(blue)));
    }
    return true;
}

bool IsView(CADODataBase& database, const char* name) {
    CADORecordset found(&database);
    // Any row means a view of that name exists. A failing query counts as no view.
    return found.Open(std::string("SELECT 1 FROM sqlite_schema WHERE type = 'view' AND name = '") + name +
                      "' COLLATE NOCASE") &&
           found.GetRecordCount() > 0;
}

}  // namespace

ColorMapLoad LoadColorMaps(CADODataBase& database, const ColorMapTargets& maps, IPrompt& prompt,
                           IMessageSink* messages) {
    const struct {
        const char* table;
        const char* thresholdColumn;
        ColorMap& map;
    } tables[] = {
        {"NomVoltageColorMap", "VLimit", maps.nominalVoltage},
        {"BusVoltageColorMap", "Percent", maps.busVoltage},
        {"LoadingColorMap", "Percent", maps.loading},
    };
    for (const auto& table : tables) {
        CADORecordset rows(&database);
        // The bound makes an oversized table fail OpenColumns instead of being read whole.
        rows.SetRowLimit(kMostColorMapRows);
        if (!rows.OpenColumns(table.table, {table.thresholdColumn, "RED", "GREEN", "BLUE"}) ||
            !ReadTable(rows, table.thresholdColumn, table.map)) {
            const std::string message = "Cannot open " + std::string(table.table) + " table!";
            ReportDatabaseFailure(database, messages, message);
            prompt.MessageBox(message, "Error", PromptIcon::Error, PromptButtons::Ok);
            // A view in place of a colour table is told apart from a plain read failure.
            return IsView(database, table.table) ? ColorMapLoad::NotATable : ColorMapLoad::TableUnreadable;
        }
    }
    return ColorMapLoad::Read;
}
