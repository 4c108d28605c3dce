/*
 * Compares power flow results of two stored cases of one hand-written three-bus system and checks
 * the text report this produces. The fixture seeds the results database in its constructor.
 * CompareAndSave then runs CompareResultCases on case 1 and case 2, saves the report it gets as
 * text, releases it and reads the file back. The tests check the saved bytes against a golden file
 * in the current and a decimal-comma locale, the column widths and the wrapping of long labels.
 * They also check the failure text and the number of reports made when a step fails.
 */
#include "results_comparison.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "decimal_comma_locale.h"
#include "fixed_metric_measurer.h"
#include "report_interface.h"
#include "results_database_fixture.h"
#include "stored_cases.h"

namespace {

// Binary mode keeps the saved line ends byte for byte for the golden comparison. A file that
// cannot be opened yields an empty string, which is why the golden read is asserted non-empty.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A trailing '\r' is stripped so that CRLF line ends do not count towards the widths measured
// below. Empty text gives no lines, and a last line without a newline is still kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Two cases of a three-bus system written by hand.
class ResultsComparison : public ResultsDatabaseFixture {
protected:
    ResultsComparison() {
        // In case 1 only North generates (Pgen 100, 0, 0), so the case-1 generation total is
        // 100.000, a value one test reads back under the Pgen column.
        Script(R"sql(
INSERT INTO Systems (ID, Name) VALUES (1, 'three_bus.pf');
INSERT INTO Solutions (SystemID, ID, Description) VALUES (1, 1, 'Base case'), (1, 2, 'Line out');
INSERT INTO Buses (SystemID, ID, Name) VALUES (1, 1, 'North'), (1, 2, 'Middle'), (1, 3, 'South');
INSERT INTO Branches (SystemID, ID, Name) VALUES (1, 266, 'North-Middle'), (1, 522, 'T1');
INSERT INTO PFBuses (SystemID, Solution, ID, V, Vpu, Vbase, Angle, Pgen, Qgen, Pload, Qload, Pshunt, Qshunt, Type) VALUES
  (1, 1, 1, 115.5, 1.05, 110.0, 0.0, 100.0, 30.0, 0.0, 0.0, 0.0, 0.0, 0),
  (1, 1, 2, 110.0, 1.0, 110.0, -5.0, 0.0, 0.0, 60.0, 20.0, 0.0, 10.0, 1),
  (1, 1, 3, 19.6, 0.98, 20.0, -8.25, 0.0, 0.0, 38.0, 8.0, 1.5, 0.0, 1),
  (1, 2, 1, 114.4, 1.04, 110.0, 0.0, 101.25, 35.5, 0.0, 0.0, 0.0, 0.0, 0),
  (1, 2, 2, 107.8, 0.98, 110.0, -6.5, 0.0, 0.0, 60.0, 20.0, 0.0, 9.604, 1),
  (1, 2, 3, 19.2, 0.96, 20.0, -10.125, 0.0, 0.0, 39.0, 9.0, 1.44, 0.0, 1);
INSERT INTO PFBranches (SystemID, Solution, ID, Type, Ifrom, Ito, Pfrom, Qfrom, Pto, Qto, BusFromID, BusToID) VALUES
  (1, 1, 266, 0, 321.5, 330.25, 61.5, 15.0, -60.5, -12.0, 1, 2),
  (1, 1, 522, 1, 201.0, 1100.0, 38.2, 9.0, -38.0, -8.0, 2, 3),
  (1, 2, 266, 0, 340.0, 352.5, 62.0, 16.5, -60.75, -12.25, 1, 2),
  (1, 2, 522, 1, 210.5, 1180.0, 39.25, 10.0, -39.0, -9.0, 2, 3);
)sql");
    }

    // The comparison of case 1 with case 2 saved as a text file without
    // form feeds; empty when no report was made.
    std::string CompareAndSave(std::string& failure, const std::string& label1 = "Base case") {
        // Each case is given as system, case and label, and the lambda makes the report only when
        // the comparison asks for one. Failure receives the reason when null comes back.
        IDBReport* report = CompareResultCases(database_, {1, 1, label1}, {1, 2, "Line out"},
                                               [this] { return createReport(display_); }, failure);
        if (!report) return {};
        const std::filesystem::path path = folder_ / "comparison.txt";
        EXPECT_TRUE(report->SaveAs(path.c_str(), false));
        EXPECT_STREQ(report->GetTitle(), "Power Flow Results Comparison");
        // The report is released before the file is read back, so nothing holds it past this call.
        report->Release();
        return ReadBytes(path);
    }

    FixedMetricMeasurer display_;
};

TEST_F(ResultsComparison, MatchesTheHandWrittenReportInAnyLocale) {
    const std::string golden = ReadBytes(TEST_DATA_DIR "/results_comparison.txt");
    ASSERT_FALSE(golden.empty());
    std::string failure;
    // Streaming the failure text explains an empty result, which can never equal the non-empty
    // golden bytes.
    EXPECT_EQ(CompareAndSave(failure), golden) << failure;

    // The same bytes must come out when the locale writes decimals with a comma; where the locale
    // cannot be set, the second comparison is skipped.
    DecimalCommaLocale comma;
    if (comma.Active()) {
        EXPECT_EQ(CompareAndSave(failure), golden) << "with a decimal comma";
    }
}

TEST_F(ResultsComparison, BusLinesAre145WideWithTheTotalsUnderTheFirstPowerColumn) {
    std::string failure;
    const std::vector<std::string> lines = Lines(CompareAndSave(failure));
    std::size_t header = 0;
    while (header < lines.size() && lines[header].find("Bus Name") == std::string::npos) ++header;
    ASSERT_LT(header, lines.size());
    int busLines = 0;
    // rfind with position 0 tests "starts with"; the loop counts every line from the header up to
    // the first line that begins with TOTAL.
    for (std::size_t i = header; i < lines.size() && lines[i].rfind("TOTAL", 0) != 0; ++i, ++busLines)
        EXPECT_EQ(lines[i].size(), 145u) << i;
    // The header and the rule under it, three blocks of three lines with two rules between them, the closing rule.
    EXPECT_EQ(busLines, 2 + 3 * 3 + 2 + 1);
    // North's Pgen of case 1, and the case-1 total under it, end at column 85.
    EXPECT_EQ(lines[header + 2].substr(73, 12), "     100.000");
    // Reading past a shorter line is avoided by yielding '?', which fails the check instead of
    // indexing out of range.
    EXPECT_EQ(lines[header + 2].size() > 85 ? lines[header + 2][85] : '?', ' ');
    // The loop stopped on the TOTAL line, so it sits exactly busLines after the header.
    const std::string& total = lines[header + busLines];
    // Asserted so that the substr below never runs on a short or wrong line.
    ASSERT_EQ(total.rfind("TOTAL [Pg1", 0), 0u) << total;
    // Columns 73 to 84 hold the same 12 characters as North's Pgen, so the case-1 total of 100
    // lines up under it.
    EXPECT_EQ(total.substr(73, 12), "     100.000");
}

// A description of a thousand characters goes on lines of the table's
// width; a bus name longer than its column is cut within it; every row stays.
TEST_F(ResultsComparison, LongDescriptionsWrapAndLongNamesStayInTheirColumn) {
    // Bus 2, "Middle", gets a name longer than the bus name column.
    Script("UPDATE Buses SET Name='A bus named far beyond its column' WHERE ID=2;");
    std::string description;
    // Numbered words are appended until at least 1200 characters, so the label needs several
    // wrapped lines.
    for (int word = 0; description.size() < 1200; ++word) description += "word" + std::to_string(word) + ' ';
    // A 229-character run with no blank forces the wrap to break inside a word.
    description += "Xwordwithoutanyblankinitatall" + std::string(200, 'x');
    std::string failure;
    // The long text is passed as the case-1 label, which the report prints after "Case 1: ".
    std::vector<std::string> lines = Lines(CompareAndSave(failure, description));
    ASSERT_FALSE(lines.empty()) << failure;
    // The bold marks of the saved text (escape G and escape H) take no place.
    for (std::string& text : lines) {
        // Each mark is the escape byte plus one letter, so two characters are erased per
        // occurrence, and the loop repeats until none is left.
        for (const char* mark : {"\x1bG", "\x1bH"}) {
            for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, 2);
        }
    }

    // The eight characters of "Case 1: " are skipped, and every continuation line up to "Case 2: "
    // must start with eight blanks, so the label is rebuilt by joining those tails.
    std::size_t line = 0;
    while (line < lines.size() && lines[line].rfind("Case 1: ", 0) != 0) ++line;
    ASSERT_LT(line, lines.size());
    std::string joined = lines[line].substr(8);
    for (++line; line < lines.size() && lines[line].rfind("Case 2: ", 0) != 0; ++line) {
        ASSERT_EQ(lines[line].rfind(std::string(8, ' '), 0), 0u) << lines[line];
        joined += lines[line].substr(8);
    }
    // Every character, in order (the report may drop a line's end blanks).
    const auto withoutBlanks = [](std::string text) {
        // Blanks are dropped on both sides because a wrap may remove them at line ends; every
        // other character must still come out in order.
        std::erase(text, ' ');
        return text;
    };
    EXPECT_EQ(withoutBlanks(joined), withoutBlanks(description));
    // No line of the saved text may be wider than 154 characters.
    for (const std::string& text : lines) EXPECT_LE(text.size(), 154u) << text;

    std::size_t header = 0;
    while (header < lines.size() && lines[header].find("Bus Name") == std::string::npos) ++header;
    int busLines = 0;
    // The bus table keeps its 145-character rows and its 14 lines even with the long name, so the
    // name was cut rather than widening the column.
    for (std::size_t i = header; i < lines.size() && lines[i].rfind("TOTAL", 0) != 0; ++i, ++busLines)
        EXPECT_EQ(lines[i].size(), 145u) << lines[i];
    EXPECT_EQ(busLines, 2 + 3 * 3 + 2 + 1);
    // A fresh comparison is searched in raw form: the cut keeps the first 19 characters of the
    // name and ends the column with '~'.
    EXPECT_NE(CompareAndSave(failure, description).find("A bus named far bey~"), std::string::npos);
}

TEST_F(ResultsComparison, FailingStepsMakeNoReport) {
    // Case 3 has three buses and no branches; case 4 has neither buses nor branches.
    Script(StoredCaseSql(1, 3, "without branches", 3, 0) + StoredCaseSql(1, 4, "empty", 0, 0));
    int made = 0;
    struct Case {
        int system2, case2;
        const char* failure;
        int reportsMade;
    };
    // A comparison that fails on buses, including one with a system that does not exist, never
    // calls the factory. A case without branches fails after one report was made, yet still
    // returns null.
    const Case cases[] = {
        {1, 4, "Not enough data for comparisson!", 0},
        {2, 1, "Not enough data for comparisson!", 0},  // no such system
        {1, 3, "Not enough data for branch comparison!", 1},
    };
    for (const Case& c : cases) {
        // The counter is reset per case so that each row checks only its own calls of the factory.
        made = 0;
        std::string failure;
        IDBReport* report = CompareResultCases(
            database_, {1, 1, "Base case"}, {c.system2, c.case2, "other"},
            [&]() -> IDBReport* {
                ++made;
                return createReport(display_);
            },
            failure);
        EXPECT_EQ(report, nullptr);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(made, c.reportsMade);
    }

    // With the database closed, the first query fails, and the failure names case1's bus results.
    database_.Close();
    std::string failure;
    EXPECT_EQ(CompareResultCases(database_, {1, 1, ""}, {1, 2, ""}, [] { return nullptr; }, failure), nullptr);
    EXPECT_EQ(failure, "Cannot obtain bus results for case1!");
}

}  // namespace
