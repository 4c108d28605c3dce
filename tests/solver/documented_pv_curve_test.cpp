#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "case_file_run.h"
#include "scratch_folder.h"
#include "solver_handle.h"
#include "table_load.h"

// The sample's PV curve as the README and the manual show it: the command
// they give, and rows of its table, some left out ("...").

namespace {

const char kShownHeader[] = "V_Bus_14____L  V_Bus_13____L  ...  V_Bus_1_____H";

// The table the documents' command writes (`ostrand -I ieee14.cdf
// -Kieee14.k -Hpv.txt`, with `options` added), as text; `answer` takes
// what Main answered.
std::string SampleTable(const ScratchFolder& folder, const std::vector<std::string>& options, int& answer) {
    const std::string table = (folder / "pv.txt").string();
    std::vector<std::string> items = {"-I", std::string(EXAMPLES_DIR) + "/ieee14.cdf",
                                      "-K" + std::string(EXAMPLES_DIR) + "/ieee14.k", "-H" + table};
    items.insert(items.end(), options.begin(), options.end());
    RunArguments arguments(items);
    SolverHandle solver;
    answer = solver->Main(arguments.Count(), arguments.Items(), 0);
    return FileText(table);
}

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
    return fields;
}

// The rows a document shows, in runs between its "..." lines: each row the
// three numbers as written.
std::vector<std::vector<std::vector<std::string>>> ShownRuns(const std::string& document) {
    const std::size_t header = document.find(kShownHeader);
    EXPECT_NE(header, std::string::npos);
    std::vector<std::vector<std::vector<std::string>>> runs(1);
    std::istringstream lines(document.substr(header));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const bool last = line.find("</pre>") != std::string::npos;
        if (last) line.erase(line.find("</pre>"));
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        if (row.empty()) break;
        if (row == std::vector<std::string>{"..."}) runs.emplace_back();
        else runs.back().push_back(row);
        if (last) break;
    }
    return runs;
}

// The table's rows in the three columns shown, as written.
std::vector<std::vector<std::string>> TableRows(const std::string& table) {
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> names = Split(line, '\t');
    std::vector<std::size_t> columns;
    for (const char* name : {"V_Bus_14____L", "V_Bus_13____L", "V_Bus_1_____H"}) {
        const auto at = std::find(names.begin(), names.end(), name);
        EXPECT_NE(at, names.end()) << name;
        columns.push_back(static_cast<std::size_t>(at - names.begin()));
    }
    std::vector<std::vector<std::string>> rows;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = Split(line, '\t');
        std::vector<std::string> row;
        for (const std::size_t column : columns) row.push_back(column < fields.size() ? fields[column] : "");
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// The first run of shown rows starts the table, the last ends it, and each
// run between lies in it in order.
TEST(DocumentedPvCurve, TheRowsTheDocumentsShowAreTheCommandsOwn) {
    ScratchFolder folder("documented_pv_curve");
    int answer = 0;
    const std::vector<std::vector<std::string>> rows = TableRows(SampleTable(folder, {}, answer));
    ASSERT_EQ(answer, 1);
    for (const char* document : {"README.md", "app/help/manual/solver.html"}) {
        SCOPED_TRACE(document);
        const auto runs = ShownRuns(FileText(std::string(SOURCE_DIR) + "/" + document));
        ASSERT_GE(runs.size(), 2u);
        std::size_t from = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto& run = runs[i];
            ASSERT_LE(run.size(), rows.size());
            std::size_t at = i == 0 ? 0 : i + 1 == runs.size() ? rows.size() - run.size() : from;
            if (i > 0 && i + 1 < runs.size())
                at = static_cast<std::size_t>(std::search(rows.begin() + static_cast<long>(from), rows.end(),
                                                          run.begin(), run.end()) -
                                              rows.begin());
            ASSERT_GE(at, from) << "run " << i;
            ASSERT_LE(at + run.size(), rows.size()) << "run " << i;
            EXPECT_TRUE(std::equal(run.begin(), run.end(), rows.begin() + static_cast<long>(at))) << "run " << i;
            from = at + run.size();
        }
    }
}

// With option G the curve turns back where the generators' limits turn it,
// and no voltage runs away on the branch those limits make.
TEST(DocumentedPvCurve, WithOptionGTheSampleTurnsBackAtItsLimits) {
    ScratchFolder folder("documented_pv_curve_g");
    int answer = 0;
    const ContinuationTable table = ReadTable(SampleTable(folder, {"-G"}, answer));
    EXPECT_EQ(answer, 1);
    ASSERT_GT(table.rows.size(), 2u);
    for (const auto& row : table.rows)
        for (const double voltage : row) EXPECT_LT(voltage, 2.0);
}
