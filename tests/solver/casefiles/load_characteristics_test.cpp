/*
 * Tests how ReadLoadCharacteristics reads a load-model file and sets the P and Q load models of
 * buses in the IEEE 14-bus case. SetUp reads the case as a file run does, and tests call it again
 * to start each case from a fresh read. Read writes the text to a scratch file and calls the
 * reader, turning a SolverAbort into -1. A row names one bus by number or name; a group key
 * followed by a second row selects buses by number range, load size or area. The last test runs
 * option -D through ReadCaseFile.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "case_file_run.h"
#include "solver.h"
#include "solver_handle.h"

namespace {

// The expected base, impedance and exponent parts of a LoadModel.
struct Shares {
    double base;
    double impedance;
    double exponent;
};

void ExpectModel(const LoadModel& model, Shares shares) {
    EXPECT_DOUBLE_EQ(model.base, shares.base);
    EXPECT_DOUBLE_EQ(model.impedance, shares.impedance);
    EXPECT_DOUBLE_EQ(model.exponent, shares.exponent);
}

// The model every bus has after a -I read without -D; untouched buses are compared against it.
constexpr Shares kImpedance{0.0, 1.0, 0.0};

// The IEEE 14-bus case, read as a file run reads it.
class LoadCharacteristics : public ::testing::Test {
protected:
    // Called again by tests between cases to reread the case over the same solver.
    void SetUp() override { ASSERT_TRUE(ReadCaseFile(*solver_, arguments_, TestDataPath("case14.cdf"))); }

    // Writes the file and reads it; -1 when the run ended.
    int Read(const std::string& text) {
        WriteFileText(folder_ / "loads.txt", text);
        // The reader returns 1 when some row applied and 0 when none did; an aborted run becomes
        // -1.
        try {
            return solver_->ReadLoadCharacteristics((folder_ / "loads.txt").c_str());
        } catch (const SolverAbort&) {
            return -1;
        }
    }

    NetBus& Bus(int number) { return *solver_->FindBus(number); }

    RunArguments arguments_{{"-I"}};
    SolverHandle solver_;
    ScratchFolder folder_{"load_characteristics"};
};

TEST_F(LoadCharacteristics, RowsNameABusByNumberOrByName) {
    // Lines before " NLBS" and after "EDATA" are ignored, lines starting with C or ! are skipped,
    // and row 99 names no bus.
    EXPECT_EQ(Read("C rows before the start line are not read\n"
                   "   13   50  100   1.50000   2.00000\n"
                   " NLBS\n"
                   "C a comment\n"
                   "!   14   50  100   1.50000   2.00000\n"
                   "   12   50  100   1.50000   2.00000\n"
                   "Bus 4     HV   25    0   0.50000   0.00000\n"
                   "   99   10   10   1.00000   1.00000\n"
                   "EDATA\n"
                   "   11   50  100   1.50000   2.00000\n"),
              1);
    // Row "12 50 100 1.5 2.0" gives P a base share of 50/100 = 0.5 and an impedance share of 0.5
    // with exponent 1.5. Q gets 100/100 = 1.0 and 0.0 with exponent 2.0.
    ExpectModel(Bus(12).loadModelP, {0.5, 0.5, 1.5});
    ExpectModel(Bus(12).loadModelQ, {1.0, 0.0, 2.0});
    // A row named "Bus 4     HV" in columns 1-12 matches bus 4: P gets 0.25 and 0.75 with exponent
    // 0.5, and the 0 share for Q gives the impedance model.
    ExpectModel(Bus(4).loadModelP, {0.25, 0.75, 0.5});
    ExpectModel(Bus(4).loadModelQ, kImpedance);
    for (int untouched : {11, 13, 14}) {
        SCOPED_TRACE(untouched);
        ExpectModel(Bus(untouched).loadModelP, kImpedance);
        ExpectModel(Bus(untouched).loadModelQ, kImpedance);
    }
}

// A bus without a number must not take a row that names another bus.
TEST_F(LoadCharacteristics, NumberZeroNamesNoBus) {
    NetBus& first = Bus(1);
    first.externalNumber = 0;
    // Bus 1, now numbered 0, does not match the row's number field; bus 2 is matched by name. A
    // line reading "  END" also ends the rows.
    EXPECT_EQ(Read(" NLBS\nBus 2     HV   50   50   1.00000   1.00000\n  END\n"), 1);
    ExpectModel(first.loadModelP, kImpedance);
    ExpectModel(Bus(2).loadModelP, {0.5, 0.5, 1.0});
}

TEST_F(LoadCharacteristics, GroupRowsSelectBusesByNumberAndLoad) {
    struct Case {
        const char* rows;
        std::set<int> pBuses;
        std::set<int> qBuses;
    };
    // Loads (MW, Mvar): 2 21.7/12.7, 3 94.2/19, 4 47.8/-3.9, 5 7.6/1.6,
    // 6 11.2/7.5, 9 29.5/16.6, 10 9/5.8, 11 3.5/1.8, 12 6.1/1.6, 13 13.5/5.8,
    // 14 14.9/5; buses 1, 7 and 8 have none.
    const Case cases[] = {
        {"60000   50  100   1.50000   2.00000\n    0    1    0   0.00000   0.00000\n",
         {2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14},
         {2, 3, 5, 6, 9, 10, 11, 12, 13, 14}},
        {"60000   50  100   1.50000   2.00000\n    0   10   12   0.00000   0.00000\n", {10, 11, 12}, {10, 11, 12}},
        {"60000   50  100   1.50000   2.00000\n    0    0    0  20.00000  10.00000\n", {2, 3, 4, 9}, {2, 3, 9}},
        // With one area an area group takes every bus.
        {"50000   50  100   1.50000   2.00000\n    7    0    5   0.00000   0.00000\n", {2, 3, 4, 5}, {2, 3, 5}},
    };
    // Group key 60000 with "0 1 0" picks every bus with a positive load, so bus 4 (-3.9 Mvar) is
    // left out for Q. With "0 0 0 20 10", only loads above 20 MW (2, 3, 4, 9) and above 10 Mvar
    // (2, 3, 9) are picked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        SetUp();
        ASSERT_EQ(Read(std::string(" NLBS\n") + c.rows + "EDATA\n"), 1);
        for (int number = 1; number <= 14; ++number) {
            SCOPED_TRACE(number);
            ExpectModel(Bus(number).loadModelP, c.pBuses.count(number) ? Shares{0.5, 0.5, 1.5} : kImpedance);
            ExpectModel(Bus(number).loadModelQ, c.qBuses.count(number) ? Shares{1.0, 0.0, 2.0} : kImpedance);
        }
    }
}

TEST_F(LoadCharacteristics, BadFilesEndTheRun) {
    // These end the run: rows without a start line, rows without an end line, and group keys
    // without their second row.
    const char* files[] = {
        " NLBS\n   12   50  100   1.50000   2.00000\n",
        "   12   50  100   1.50000   2.00000\n",
        " NLBS\n60000   50  100   1.50000   2.00000\nEDATA\n",
        " NLBS\n60000   50  100   1.50000   2.00000\n",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Read(text), -1);
    }
    // A missing file raises SolverAbort directly.
    EXPECT_THROW(solver_->ReadLoadCharacteristics((folder_ / "missing.txt").c_str()), SolverAbort);

    // An exponent beyond what V^exponent can take, named by its line.
    for (const char* rows : {"   12   50  100 50000.0     2.00000\n", "60000   50  100   1.50000 -11.00000\n    0    1\n"}) {
        SCOPED_TRACE(rows);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Read(std::string("C loads\n NLBS\n") + rows + "EDATA\n"), -1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("line 3: an exponent"), std::string::npos);
    }
}

// A value the card rule cannot read whole is told with its line and
// columns, an exponent number read as written; a zero byte ends the run.
TEST_F(LoadCharacteristics, FieldsThatAreNoWholeNumberAreTold) {
    testing::internal::CaptureStderr();
    // "   5x" is read as 0, so P becomes base 0 and impedance 1. "1.5E+00" is warned about but
    // still read as 1.5, and the row applies.
    EXPECT_EQ(Read(" NLBS\n   12   5x  100   1.5E+00   2.00000\nEDATA\n"), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("loads.txt, line 2, columns 6-10 hold \"   5x\", not a number: read as 0"), std::string::npos)
        << err;
    EXPECT_NE(err.find("loads.txt, line 2, columns 16-25 hold \"   1.5E+00\", a number with an exponent: read as 1.5"),
              std::string::npos)
        << err;
    ExpectModel(Bus(12).loadModelP, {0.0, 1.0, 1.5});

    testing::internal::CaptureStderr();
    // The explicit length 48 keeps the embedded NUL, which a plain C string would stop at.
    EXPECT_EQ(Read(std::string(" NLBS\n   12   50  100   1.50000\0  2.00000\nEDATA\n", 48)), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2: the line holds a NUL byte"), std::string::npos);
}

// A row whose bus field names no bus is skipped and told with its line and
// field: a damaged number or group key would drop its loads' model without
// a word. A zero byte on any line ends the run.
TEST_F(LoadCharacteristics, RowsThatNameNoBusAreTold) {
    struct Case {
        std::string key;
        const char* field;  // the warning about the field, none for a whole number
    };
    const Case cases[] = {
        {"   9,", "columns 1-5 hold \"   9,\", not a number: read as 0"},
        {"  9.0", "columns 1-5 hold \"  9.0\", not a number: read as 0"},
        {"  nan", "columns 1-5 hold \"  nan\", not a number: read as 0"},
        {"   9x", "columns 1-5 hold \"   9x\", not a number: read as 0"},
        {"\t   9", "columns 1-5 hold \"\t   9\", not a number: read as 0"},
        {"   99", nullptr},
        {"5000O", "columns 1-5 hold \"5000O\", not a number: read as 0"},  // a damaged group key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        // Every key is five characters, so each row stays 35 characters wide.
        const std::string row = (c.key + "   50  100   1.50000   2.00000").substr(0, 35);
        testing::internal::CaptureStderr();
        // 0 means no row applied.
        EXPECT_EQ(Read("C loads\n NLBS\n" + row + "\nEDATA\n"), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.field) {
            EXPECT_NE(err.find("loads.txt, line 3, " + std::string(c.field)), std::string::npos) << err;
        }
        // The warning quotes columns 1-12 of the row as the name it tried.
        EXPECT_NE(err.find("loads.txt, line 3: no bus is named \"" + row.substr(0, 12) + "\" (columns 1-12) or numbered"),
                  std::string::npos)
            << err;
        ExpectModel(Bus(9).loadModelP, kImpedance);
    }

    using namespace std::string_literals;
    // The s literals keep their NUL bytes, which a char pointer would cut off.
    const std::pair<std::string, const char*> zeros[] = {
        {"C lo\0ads\n NLBS\nEDATA\n"s, "line 1: the line holds a NUL byte"},
        {" NLBS\n   9\0   50  100   1.50000   2.00000\nEDATA\n"s, "line 2: the line holds a NUL byte"},
    };
    for (const auto& [text, message] : zeros) {
        SCOPED_TRACE(message);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Read(text), -1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(message), std::string::npos);
    }

    // A byte-order mark before the first line is no part of it.
    SetUp();
    testing::internal::CaptureStderr();
    // The mark is skipped with no warning, and the row for bus 9 applies.
    EXPECT_EQ(Read("\xEF\xBB\xBF NLBS\n    9   50  100   1.50000   2.00000\nEDATA\n"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ExpectModel(Bus(9).loadModelP, {0.5, 0.5, 1.5});
}

// Without a file, or with rows that name no bus, the loads stay constant power.
TEST(LoadCharacteristicsRun, OptionDSettlesTheLoadModel) {
    ScratchFolder folder("load_characteristics_run");
    WriteFileText(folder / "none.txt", " NLBS\n   99   50  100   1.50000   2.00000\nEDATA\n");
    WriteFileText(folder / "some.txt", " NLBS\n    9   50  100   1.50000   2.00000\nEDATA\n");
    struct Case {
        std::string option;
        bool constantPower;
    };
    const Case cases[] = {
        {"-D", true},
        {"-D" + (folder / "none.txt").string(), true},
        {"-D" + (folder / "some.txt").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        SolverHandle solver;
        RunArguments arguments({"-I", c.option});
        ASSERT_TRUE(ReadCaseFile(*solver, arguments, TestDataPath("case14.cdf")));
        const NetBus& bus = *solver->FindBus(9);
        if (c.constantPower) {
            ExpectModel(bus.loadModelP, {bus.loadP, 0.0, 0.0});
            ExpectModel(bus.loadModelQ, {bus.loadQ, 0.0, 0.0});
        } else {
            ExpectModel(bus.loadModelP, {0.5, 0.5, 1.5});
            ExpectModel(solver->FindBus(10)->loadModelP, kImpedance);
        }
    }
    // An empty path on a handle with no network read returns 0.
    EXPECT_EQ(SolverHandle()->ReadLoadCharacteristics(""), 0);
}

}  // namespace
