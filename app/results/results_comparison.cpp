// The comparison report: the bus results of both cases, then their branch
// results, each block of three lines (case 1, case 2, difference) and each
// table closed by its totals.

#include "results_comparison.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ado_command.h"
#include "ado_parameter.h"
#include "ado_recordset.h"
#include "c_locale_format.h"
#include "report_interface.h"

namespace {

// The full width of a bus row: 6 + 1 + 20 + 12 + 10 + 8 × 12 = 145, so the rules match the lines.
constexpr int kBusWidth = 145;
constexpr std::size_t kNameWidth = 20;  // characters of a bus name's column
// The width of the branch header line: 11 + 20 + 1 + 11 + 20 + 2 × 12 + 6 × 11 = 153. The rules
// under it and around the rows and totals use kBranchWidth, one wider.
constexpr int kBranchHeaderRuleWidth = 153;
constexpr int kBranchWidth = 154;

// The messages of a result query's steps; the branch query reports its own
// failures to run with the bus query's texts.
struct QueryMessages {
    // Each member is copied into the failure text as it stands; the pointers refer to string
    // literals.
    const char* cannotRunCase1;
    const char* cannotRunCase2;
    const char* tooFewRows;
    const char* countsDiffer;
};
constexpr QueryMessages kBusMessages{"Cannot obtain bus results for case1!", "Cannot obtain bus results for case2!",
                                     "Not enough data for comparisson!", "System not consisted in both cases!"};
constexpr QueryMessages kBranchMessages{"Cannot obtain bus results for case1!",
                                        "Cannot obtain bus results for case2!",
                                        "Not enough data for branch comparison!",
                                        "Branches: system not consisted in both cases!"};

// A value column of a table: the field it reads and how it is written.
struct Column {
    const char* field;
    const char* format;
};

// V [kV], V [p.u.], angle [deg], Vbase [kV], then the six powers that the
// totals add up (MW and Mvar).
constexpr std::array<Column, 10> kBusColumns{{{"V", "%12.3f"},
                                              {"Vpu", "%10.3f"},
                                              {"Angle", "%12.3f"},
                                              {"Vbase", "%12.3f"},
                                              {"Pgen", "%12.3f"},
                                              {"Qgen", "%12.3f"},
                                              {"Pload", "%12.3f"},
                                              {"Qload", "%12.3f"},
                                              {"Pshunt", "%12.3f"},
                                              {"Qshunt", "%12.3f"}}};
// Columns from this index to the end (Pgen through Qshunt) are summed into the totals; voltages,
// Vbase and angle are not.
constexpr std::size_t kFirstBusPower = 4;

// Currents at both ends [A], the powers entering at both ends, then the
// two losses computed from them (MW and Mvar).
constexpr std::array<Column, 8> kBranchColumns{{{"Ifrom", "%12.3f"},
                                                {"Ito", "%12.3f"},
                                                {"Pfrom", "%11.3f"},
                                                {"Qfrom", "%11.3f"},
                                                {"Pto", "%11.3f"},
                                                {"Qto", "%11.3f"},
                                                {nullptr, "%11.3f"},
                                                {nullptr, "%11.3f"}}};
// The loss columns have no field: ReadValues leaves them 0, and WriteBranchTable fills them before
// they are written.
constexpr std::size_t kPloss = 6;
constexpr std::size_t kQloss = 7;

// A name within its column: a longer one is cut, its end marked.
std::string WithinColumn(const std::string& name, std::size_t width = kNameWidth) {
    // Example: a 25-character name becomes its first 19 characters followed by '~', exactly 20
    // characters.
    if (name.size() <= width) return name;
    return name.substr(0, width - 1) + '~';
}

// A text in lines of at most `width` characters, broken after a blank
// where the line has one, else within a word.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Example with width 5 and "abc def gh": the last blank at or before index 5 is at 3, so the
    // first line is "abc " with its blank. The next search from 4 finds the blank at 7, giving
    // "def ", and the rest, "gh", is pushed after the loop.
    while (text.size() - start > width) {
        std::size_t end = text.find_last_of(' ', start + width);
        // When there is no blank, or the only one is at the start of the line, the cut falls after
        // exactly width characters: "abcdefgh" at width 5 gives "abcde" and "fgh".
        end = end == std::string::npos || end <= start ? start + width : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    lines.push_back(text.substr(start));
    return lines;
}

struct ReleaseReport {
    // HeldReport calls Release on every early return of CompareResultCases; on success, release()
    // passes the report to the caller without calling it.
    void operator()(IDBReport* report) const { report->Release(); }
};
using HeldReport = std::unique_ptr<IDBReport, ReleaseReport>;

// Both cases' rows of a result query, each run for its own system. False,
// with the step's message, when a run fails or the row counts do not match.
bool FetchBothCases(CADODataBase& database, const char* query, const ComparedCase& case1,
                    const ComparedCase& case2, CADORecordset& rows1, CADORecordset& rows2,
                    const QueryMessages& messages, std::string& failure) {
    // One command with two bound parameters serves both runs; run sets the parameters to a case's
    // values before each execution.
    CADOCommand command(&database, query, CommandType::StoredProc);
    CADOParameter system(ParameterType::Integer, 4, ParameterDirection::Input, "");
    CADOParameter solution(ParameterType::Integer, 4, ParameterDirection::Input, "");
    command.AddParameter(&system);
    command.AddParameter(&solution);
    const auto run = [&](const ComparedCase& side, CADORecordset& rows) {
        // Each side passes its own systemId, so two cases of different systems can be compared.
        return system.SetValue(side.systemId) && solution.SetValue(side.caseId) && rows.Execute(&command);
    };
    // The checks run in order: case 1 runs, case 2 runs, neither set is empty, then the counts
    // match. Only the first problem is reported, and an empty set is told as too few rows before
    // any mismatch.
    if (!run(case1, rows1)) failure = messages.cannotRunCase1;
    else if (!run(case2, rows2)) failure = messages.cannotRunCase2;
    else if (rows1.GetRecordCount() < 1 || rows2.GetRecordCount() < 1) failure = messages.tooFewRows;
    else if (rows1.GetRecordCount() != rows2.GetRecordCount()) failure = messages.countsDiffer;
    else return true;
    return false;
}

// A field that cannot be read counts as 0 (or an empty name).
template <class T>
T Read(CADORecordset& rows, const char* field) {
    T value{};
    // The return value is ignored: a failed read leaves the value-initialised default.
    rows.GetFieldValue(field, value);
    return value;
}

template <std::size_t N>
std::array<double, N> ReadValues(CADORecordset& rows, const std::array<Column, N>& columns) {
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        // Columns with a null field are skipped and stay 0.
        if (columns[i].field) values[i] = Read<double>(rows, columns[i].field);
    }
    return values;
}

template <std::size_t N>
void WriteValues(IDBReport& report, const std::array<Column, N>& columns, const std::array<double, N>& values) {
    // Each value is formatted with its column's own width, so the numbers line up under the
    // headings; the line ends after the last column.
    for (std::size_t i = 0; i < N; ++i) report << FormatCLocale(columns[i].format, values[i]);
    report << NL;
}

template <std::size_t N>
std::array<double, N> Difference(const std::array<double, N>& a, const std::array<double, N>& b) {
    std::array<double, N> difference{};
    // Always case 1 minus case 2: Pgen 100.000 against 98.500 gives 1.500.
    for (std::size_t i = 0; i < N; ++i) difference[i] = a[i] - b[i];
    return difference;
}

void WriteHeading(IDBReport& report, const ComparedCase& case1, const ComparedCase& case2) {
    report.SetPageType(2);
    report.SetRepeatHeader(false);
    report.SetSection(2);
    report << std::string(29, ' ') << fmtHighStart << "Quellmark - Power Flow Results Comparison" << NL << NL;
    // A long description goes on as many lines of the table's width as it
    // needs, under its first.
    for (const auto& [caption, label] : {std::pair{"Case 1: ", &case1.label}, std::pair{"Case 2: ", &case2.label}}) {
        // The continuation indent is as wide as the caption: "Case 1: " is 8 characters, so
        // descriptions wrap at 145 − 8 = 137.
        const std::string indent(std::string_view(caption).size(), ' ');
        const std::vector<std::string> lines = Wrapped(*label, kBusWidth - indent.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            report << fmtBoldStart << (i == 0 ? caption : indent) << lines[i] << fmtBoldEnd << NL;
        }
    }
    report << NL;
    report << fmtBoldStart << "Bus Comparison Results" << fmtBoldEnd << NL;
}

void WriteBusTable(IDBReport& report, CADORecordset& rows1, CADORecordset& rows2) {
    report.Rule('=', kBusWidth, true);
    report << FormatCLocale("%6s %-20s%12s%10s%12s%12s%12s%12s%12s%12s%12s%12s", "ID", "Bus Name", "V [kV]",
                            "V [p.u.]", "Angle[deg]", "Vbase[kV]", "Pgen[MW]", "Qgen [MVAr]", "Pload [MW]",
                            "Qload[MVAr]", "Pshunt[MW]", "Qsh [MVAr]")
           << NL;
    report.Rule('=', kBusWidth, true);

    std::array<double, kBusColumns.size()> totals1{}, totals2{};
    rows1.MoveFirst();
    rows2.MoveFirst();
    // Rows are paired by position: the i-th row of case 1 with the i-th row of case 2. The loop
    // stops when either set ends; FetchBothCases has already checked that the counts are equal.
    for (bool first = true; !rows1.IsEof() && !rows2.IsEof(); first = false, rows1.MoveNext(), rows2.MoveNext()) {
        // The dashed rule goes only between blocks, so the first block follows the header's '='
        // rule directly.
        if (!first) report.Rule('-', kBusWidth, true);
        const auto values1 = ReadValues(rows1, kBusColumns);
        const auto values2 = ReadValues(rows2, kBusColumns);
        for (auto [rows, values] : {std::pair{&rows1, &values1}, std::pair{&rows2, &values2}}) {
            report << FormatCLocale("%6d %-20s", Read<int>(*rows, "ID"),
                                    WithinColumn(Read<std::string>(*rows, "Name")).c_str());
            WriteValues(report, kBusColumns, *values);
        }
        // 27 = 6 (ID) + 1 + 20 (name): the difference line has no ID or name, and its values align
        // under the two rows above.
        report.Spaces(27);
        WriteValues(report, kBusColumns, Difference(values1, values2));
        for (std::size_t i = kFirstBusPower; i < kBusColumns.size(); ++i) {
            totals1[i] += values1[i];
            totals2[i] += values2[i];
        }
    }

    auto difference = Difference(totals1, totals2);
    report.Rule('=', kBusWidth, true);
    for (auto [format, totals] :
         {std::pair{"TOTAL [Pg1, Qg1, Pl1, Ql1, Psh1, Qsh1] -->%43.3f%12.3f%12.3f%12.3f%12.3f%12.3f", &totals1},
          std::pair{"TOTAL [Pg2, Qg2, Pl2, Ql2, Psh2, Qsh2] -->%43.3f%12.3f%12.3f%12.3f%12.3f%12.3f", &totals2},
          std::pair{"TOTAL(CASE1-CASE2)                     -->%43.3f%12.3f%12.3f%12.3f%12.3f%12.3f", &difference}}) {
        const auto& t = *totals;
        // Only indexes 4 to 9 (the powers) are printed; the wide first field moves Pgen under its
        // column past the label text.
        report << FormatCLocale(format, t[4], t[5], t[6], t[7], t[8], t[9]) << NL;
    }
    report.Rule('=', kBusWidth, true);
    report << NL;
}

void WriteBranchTable(IDBReport& report, CADORecordset& rows1, CADORecordset& rows2) {
    report.Rule('=', kBranchHeaderRuleWidth, true);
    report << FormatCLocale("%-11s%-20s %-11s%-20s%12s%12s%11s%11s%11s%11s%11s%11s", "ID From", "Bus From Name (i)",
                            "ID To", "Bus To Name (j)", "Ii [A]", "Ij [A]", "Pij [MW]", "Qij [MVAr]", "Pji [MW]",
                            "Qji [MVAr]", "Ploss[MW]", "Qlos[MVAr]")
           << NL;
    report.Rule('=', kBranchWidth, true);

    std::array<double, 2> losses1{}, losses2{};
    rows1.MoveFirst();
    rows2.MoveFirst();
    for (bool first = true; !rows1.IsEof() && !rows2.IsEof(); first = false, rows1.MoveNext(), rows2.MoveNext()) {
        // The same position pairing as in the bus table applies here.
        if (!first) report.Rule('-', kBranchWidth, true);
        auto values1 = ReadValues(rows1, kBranchColumns);
        auto values2 = ReadValues(rows2, kBranchColumns);
        for (auto [rows, values] : {std::pair{&rows1, &values1}, std::pair{&rows2, &values2}}) {
            auto& v = *values;
            // Both are powers entering the branch, so their sum is what it loses: Pfrom 10.000
            // with Pto −9.800 gives Ploss 0.200.
            v[kPloss] = v[2] + v[4];  // Pfrom + Pto
            v[kQloss] = v[3] + v[5];  // Qfrom + Qto
            report << FormatCLocale("%-11d%-20s %-11d%-20s", Read<int>(*rows, "BusFromID"),
                                    WithinColumn(Read<std::string>(*rows, "BusFrom")).c_str(),
                                    Read<int>(*rows, "BusToID"), WithinColumn(Read<std::string>(*rows, "BusTo")).c_str());
            WriteValues(report, kBranchColumns, v);
        }
        // 63 = 11 + 20 + 1 + 11 + 20, the width of the two bus ID and name columns.
        report.Spaces(63);
        WriteValues(report, kBranchColumns, Difference(values1, values2));
        // Only the two loss columns are totalled for branches.
        losses1[0] += values1[kPloss];
        losses1[1] += values1[kQloss];
        losses2[0] += values2[kPloss];
        losses2[1] += values2[kQloss];
    }

    report.Rule('=', kBranchWidth, true);
    report << FormatCLocale("TOTAL [Ploss1, Qloss1] -->%117.3f%11.3f", losses1[0], losses1[1]) << NL;
    report << FormatCLocale("TOTAL [Ploss2, Qloss2] -->%117.3f%11.3f", losses2[0], losses2[1]) << NL;
    report << FormatCLocale("TOTAL(CASE1 - CASE2)   -->%117.3f%11.3f", losses1[0] - losses2[0],
                            losses1[1] - losses2[1])
           << NL;
    report.Rule('=', kBranchWidth, true);
}

}  // namespace

IDBReport* CompareResultCases(CADODataBase& database, const ComparedCase& case1, const ComparedCase& case2,
                              const ReportMaker& makeReport, std::string& failure) {
    // The failure text is cleared first, so it is empty whenever a report is returned.
    failure.clear();
    CADORecordset rows1(&database);
    CADORecordset rows2(&database);
    // Bus rows are fetched before the report is made, so a failed query returns nothing without
    // creating a report.
    if (!FetchBothCases(database, "getBusResults", case1, case2, rows1, rows2, kBusMessages, failure)) return nullptr;

    HeldReport report(makeReport());
    if (!report) {
        failure = "Cannot make the comparison report!";
        return nullptr;
    }
    WriteHeading(*report, case1, case2);
    WriteBusTable(*report, rows1, rows2);

    *report << fmtBoldStart << "Branch Comparison Results" << fmtBoldEnd << NL;
    // The same two recordsets are reused for the branch query; the bus table has already been
    // written from them. A failure here discards the half-written report through HeldReport.
    if (!FetchBothCases(database, "getBranchResults", case1, case2, rows1, rows2, kBranchMessages, failure))
        return nullptr;
    WriteBranchTable(*report, rows1, rows2);

    report->SetAlignment(2);
    report->SetTitle("Power Flow Results Comparison");
    // The caller now owns the report and must call Release on it.
    return report.release();
}
