/*
 * Tests the dialog that compares two stored power-flow cases. The fixture stores five systems in a
 * results database, and Dialog builds the dialog on one of them with a factory lambda that counts
 * its calls and always hands out the same CountingReport. Each test calls SetUp before reading
 * controls, drives the system choices through Choose, and presses OK with accept. It then checks
 * the case lists, the Compare button, the messages, how many reports were made and how often the
 * dialog released one.
 */
#include "dlg_compare_results.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "counting_report.h"
#include "db_combo.h"
#include "recording_message_sink.h"
#include "results_database_fixture.h"
#include "stored_cases.h"

namespace {

using Messages = std::vector<QString>;

// Systems by name order: A (two cases), B (one case), C (cases of 3 and 2
// buses), D (3 buses each, 2 and 1 branches), E (no case).
class CompareResultsDialog : public ResultsDatabaseFixture {
protected:
    // The last two numbers of StoredCaseSql are the case's bus and branch counts, as the class
    // comment bears out: C's "cut" has 2 buses and 1 branch.
    CompareResultsDialog() {
        Script(StoredSystemSql(1, "A.pf", 3) + StoredCaseSql(1, 1, "first", 3, 2) + StoredCaseSql(1, 2, "second", 3, 2));
        Script(StoredSystemSql(2, "B.pf", 3) + StoredCaseSql(2, 1, "only", 3, 2));
        Script(StoredSystemSql(3, "C.pf", 3) + StoredCaseSql(3, 1, "whole", 3, 2) + StoredCaseSql(3, 2, "cut", 2, 1));
        Script(StoredSystemSql(4, "D.pf", 3) + StoredCaseSql(4, 1, "two", 3, 2) + StoredCaseSql(4, 2, "one", 3, 1));
        Script(StoredSystemSql(5, "E.pf", 3));
    }

    // The dialog calls the factory only when it needs a report, so reportsMade_ counts those
    // calls, and every call gets report_, letting a test read that one object's title, page type
    // and releases.
    std::unique_ptr<CDlgCompareResults> Dialog(int system) {
        auto dialog = std::make_unique<CDlgCompareResults>(prompts_, database_, system, [this]() -> IDBReport* {
            ++reportsMade_;
            return &report_;
        });
        dialog->SetUp();
        return dialog;
    }

    // The user picks a system on one side.
    static void Choose(CDlgCompareResults& dialog, int side, int system) {
        // A fatal ASSERT here returns only from Choose. Emitting activated after the selection
        // repeats the signal a user's pick raises, so the dialog reacts as it would to a click.
        CDBCombo& choice = *dialog.SystemChoice(side);
        ASSERT_TRUE(choice.SelectByItemData(system));
        emit choice.activated(choice.currentIndex());
    }

    CountingReport report_{1};
    int reportsMade_ = 0;
};

TEST_F(CompareResultsDialog, OpensOnTheModelsSystemAndEnablesCompareWithCasesOnBothSides) {
    struct Case {
        int system;
        int rows1, rows2;    // entries of the case lists
        int chosen1, chosen2;  // their selected rows
        bool canCompare;
    };
    // System 1 has two cases, so side 2 selects row 1 and the two sides start on different cases.
    // System 2 has one case, so both sides select row 0. For -1 and 5 both lists are empty and no
    // row is selected.
    const Case cases[] = {
        {-1, 0, 0, -1, -1, false},  // a model never stored
        {1, 2, 2, 0, 1, true},
        {2, 1, 1, 0, 0, true},
        {5, 0, 0, -1, -1, false},
    };
    for (const Case& c : cases) {
        auto dialog = Dialog(c.system);
        int selected = 0;
        EXPECT_EQ(dialog->SystemChoice(1)->GetSelectedItemData(selected), c.system > 0) << c.system;
        // The second choice lists all five systems whatever system the dialog opens on.
        EXPECT_EQ(dialog->SystemChoice(2)->count(), 5);
        EXPECT_EQ(dialog->CaseList(1)->count(), c.rows1) << c.system;
        EXPECT_EQ(dialog->CaseList(2)->count(), c.rows2) << c.system;
        EXPECT_EQ(dialog->CaseList(1)->currentRow(), c.chosen1) << c.system;
        EXPECT_EQ(dialog->CaseList(2)->currentRow(), c.chosen2) << c.system;
        EXPECT_EQ(dialog->CompareButton()->isEnabled(), c.canCompare) << c.system;
    }

    // Choosing systems later decides again.
    auto dialog = Dialog(-1);
    // Only side 1 has cases, so Compare stays off until side 2 gets B's single case. E has none,
    // which turns Compare off again.
    Choose(*dialog, 1, 1);
    EXPECT_FALSE(dialog->CompareButton()->isEnabled());
    Choose(*dialog, 2, 2);
    EXPECT_TRUE(dialog->CompareButton()->isEnabled());
    EXPECT_EQ(dialog->CaseList(2)->currentItem()->text(), "only");
    Choose(*dialog, 2, 5);
    EXPECT_FALSE(dialog->CompareButton()->isEnabled());
}

// Lists that cannot be read stay empty, and the message window says why on
// the line it shows.
TEST_F(CompareResultsDialog, ListsThatCannotBeReadSayWhy) {
    struct Case {
        const char* change;
        std::vector<std::string> firstLines;
    };
    // The fixture's database is not rebuilt between iterations, so each change adds to the earlier
    // ones. The insert adds IDs 3 to 100002 to system 1's two cases, 100002 rows in all, above the
    // limit. It gives one message per list. Once Systems is gone, the test expects a single
    // message.
    const Case cases[] = {
        {"INSERT INTO Solutions (SystemID, ID, Description) WITH RECURSIVE r(x) AS (SELECT 3 UNION ALL "
         "SELECT x + 1 FROM r WHERE x < 100002) SELECT 1, x, 'more' FROM r",
         {"Cannot read the stored cases! (the statement answers more than 100000 rows)",
          "Cannot read the stored cases! (the statement answers more than 100000 rows)"}},
        {"DROP TABLE Solutions",
         {"Cannot read the stored cases! (no such table: Solutions)",
          "Cannot read the stored cases! (no such table: Solutions)"}},
        {"DROP TABLE Systems", {"Cannot read the stored systems! (no such table: Systems)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Exec(c.change);
        RecordingMessageSink sink;
        CDlgCompareResults dialog(prompts_, database_, 1, [this]() -> IDBReport* { return &report_; });
        dialog.SetMessageSink(&sink);
        dialog.SetUp();
        EXPECT_EQ(dialog.CaseList(1)->count(), 0);
        EXPECT_FALSE(dialog.CompareButton()->isEnabled());
        std::vector<std::string> firstLines;
        for (const auto& message : sink.messages) {
            EXPECT_EQ(message.level, IMessageSink::Failure);
            // Only the first line is compared, the part the message window shows.
            firstLines.push_back(message.text.substr(0, message.text.find('\n')));
        }
        EXPECT_EQ(firstLines, c.firstLines);
        EXPECT_TRUE(TakeMessages().empty());
    }
}

TEST_F(CompareResultsDialog, ComparePressesAndTheirOutcomes) {
    struct Case {
        const char* name;
        int system1, system2;
        Messages messages;
        int reportsMade;
        bool closed;
        int releases;  // of the report, by the dialog itself
    };
    // A pair with equal bus counts gets a report made before the branch counts are checked. When
    // those differ, the dialog releases the report itself once, so D shows 1 and 1 while B and C
    // show 0 and 0.
    const Case cases[] = {
        {"one case twice", 2, 2, {"Case1 = case2! No need to compare!"}, 0, false, 0},
        {"different bus counts", 3, 3, {"System not consisted in both cases!"}, 0, false, 0},
        {"different branch counts", 4, 4, {"Branches: system not consisted in both cases!"}, 1, false, 1},
        {"two cases of one system", 1, 1, {}, 1, true, 0},
        {"cases of two systems", 1, 2, {}, 1, true, 0},
    };
    for (const Case& c : cases) {
        // report_ and the counter are shared across iterations and must be reset for each case.
        report_.releases = 0;
        reportsMade_ = 0;
        auto dialog = Dialog(c.system1);
        // With one system on both sides, the default selection from the first test supplies the
        // two cases.
        if (c.system2 != c.system1) Choose(*dialog, 2, c.system2);
        dialog->accept();
        EXPECT_EQ(TakeMessages(), c.messages) << c.name;
        EXPECT_EQ(reportsMade_, c.reportsMade) << c.name;
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.closed) << c.name;
        EXPECT_EQ(report_.releases, c.releases) << c.name;
        if (c.closed) {
            EXPECT_STREQ(report_.GetTitle(), "Power Flow Results Comparison") << c.name;
            EXPECT_EQ(report_.GetPageType(), 2) << c.name;
        }
    }
}

// Another copy of the program deletes "second" of system A while the lists
// show it, and may store another case under its number: Compare refuses it
// rather than show that case's numbers under the label "second", and the
// lists are read again.
TEST_F(CompareResultsDialog, ACaseDeletedSinceTheListsWereReadIsRefused) {
    for (bool numberTakenAgain : {false, true}) {
        SCOPED_TRACE(numberTakenAgain ? "number taken again" : "deleted");
        const std::string dropSecond =
            "DELETE FROM PFBuses WHERE SystemID=1 AND Solution=2; DELETE FROM PFBranches WHERE SystemID=1 AND "
            "Solution=2; DELETE FROM Solutions WHERE SystemID=1 AND ID=2;";
        // This stores "second" again, since the earlier iteration deleted it, and replaces it on
        // the first pass.
        Script(dropSecond + StoredCaseSql(1, 2, "second", 3, 2));
        reportsMade_ = 0;
        auto dialog = Dialog(1);
        ASSERT_EQ(dialog->CaseList(2)->currentItem()->text(), "second");
        Script(dropSecond);
        if (numberTakenAgain) Script(StoredCaseSql(1, 2, "newer", 3, 2));
        dialog->accept();
        EXPECT_EQ(TakeMessages(), Messages{"The case \"second\" no longer exists!"});
        EXPECT_EQ(reportsMade_, 0);
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // The lists are read again after the refusal: one case if number 2 is gone, two if "newer"
        // took it.
        EXPECT_EQ(dialog->CaseList(2)->count(), numberTakenAgain ? 2 : 1);
    }
}

TEST_F(CompareResultsDialog, AReportNotTakenIsReleasedOnce) {
    {
        auto dialog = Dialog(1);
        dialog->accept();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(report_.releases, 0);
    }
    // The accepted dialog's destruction, at the end of the block, released the report it still
    // held.
    EXPECT_EQ(report_.releases, 1);

    auto dialog = Dialog(1);
    dialog->accept();
    EXPECT_EQ(dialog->TakeReport(), &report_);
    // TakeReport passes the report over once, so the later reset does not release it again and the
    // count stays at 1.
    EXPECT_EQ(dialog->TakeReport(), nullptr);
    dialog.reset();
    EXPECT_EQ(report_.releases, 1);

    // Nothing chosen: nothing to compare, and the dialog closes without a report.
    dialog = Dialog(-1);
    dialog->accept();
    EXPECT_EQ(TakeMessages(), Messages{"Nothing to compare!"});
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->TakeReport(), nullptr);
}

}  // namespace
