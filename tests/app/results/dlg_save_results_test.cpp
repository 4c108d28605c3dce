#include "dlg_save_results.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <limits>
#include <string>

#include "c_locale_format.h"
#include "control_id.h"
#include "db_combo.h"
#include "record_cursor.h"
#include "recording_message_sink.h"
#include "results_cases.h"
#include "results_database_fixture.h"
#include "solved_three_bus_model.h"

namespace {

using Messages = std::vector<QString>;

class SaveResultsDialog : public ResultsDatabaseFixture {
protected:
    // Runs the dialog in save mode as the user does: a description, then OK.
    // True when the dialog closed.
    bool Save(const std::string& title, const QString& description = "case") {
        CDlgSaveResults dialog(prompts_, database_, title, *model_.net.model().GetRecordCursor(),
                               CDlgSaveResults::Mode::Save);
        dialog.SetUp();
        FindControl<QLineEdit>(dialog, CDlgSaveResults::kDescriptionId)->setText(description);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }

    // Delete mode: the case at `index` of the list, or every result of the
    // model. True when the dialog closed.
    bool Delete(const std::string& title, int index, bool all = false) {
        CDlgSaveResults dialog(prompts_, database_, title, *model_.net.model().GetRecordCursor(),
                               CDlgSaveResults::Mode::Delete);
        dialog.SetUp();
        FindControl<CDBCombo>(dialog, CDlgSaveResults::kCaseListId)->setCurrentIndex(index);
        FindControl<QCheckBox>(dialog, CDlgSaveResults::kDeleteAllId)->setChecked(all);
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }

    // The case numbers of a system, in order, as "1 2 3".
    std::string Cases(int system) {
        CADORecordset rows(&database_);
        EXPECT_TRUE(rows.Open(FormatCLocale("SELECT ID FROM Solutions WHERE SystemID=%d ORDER BY ID", system)));
        std::string ids;
        for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext()) {
            int id = 0;
            rows.GetFieldValue("ID", id);
            ids += (ids.empty() ? "" : " ") + std::to_string(id);
        }
        return ids;
    }

    SolvedThreeBusModel model_;
};

TEST_F(SaveResultsDialog, FirstSaveMakesTheSystemLaterSavesOnlyCases) {
    ASSERT_TRUE(Save("three_bus.pf", "Base"));
    EXPECT_EQ(TakeMessages(), Messages{"Results saved!"});
    EXPECT_EQ(Number("SELECT count(*) AS N FROM Systems WHERE ID=1 AND Name='three_bus.pf'"), 1);
    EXPECT_EQ(Cases(1), "1");
    EXPECT_EQ(Rows("Buses"), 3);
    EXPECT_EQ(Rows("Branches"), 2);
    EXPECT_EQ(Number("SELECT count(*) AS N FROM Buses WHERE Name IN ('North', 'Middle', 'South')"), 3);
    EXPECT_EQ(Number("SELECT count(*) AS N FROM Branches WHERE Name IN ('North-Middle', 'T1')"), 2);
    EXPECT_EQ(Rows("PFBuses"), 3);
    EXPECT_EQ(Rows("PFBranches"), 2);

    ASSERT_TRUE(Save("three_bus.pf", "Again"));
    EXPECT_EQ(Cases(1), "1 2");
    EXPECT_EQ(Rows("Buses"), 3);
    EXPECT_EQ(Rows("Branches"), 2);
    EXPECT_EQ(Number("SELECT count(*) AS N FROM PFBuses WHERE Solution=2"), 3);
    EXPECT_EQ(Number("SELECT count(*) AS N FROM PFBranches WHERE Solution=2"), 2);

    ASSERT_TRUE(Save("other.pf"));
    EXPECT_EQ(Number("SELECT ID AS N FROM Systems WHERE Name='other.pf'"), 2);
    EXPECT_EQ(Cases(2), "1");
    EXPECT_EQ(Rows("Buses"), 6);

    // V is the model's Vpu times Vbase, written with six decimals.
    CADORecordset rows(&database_);
    ASSERT_TRUE(rows.Open("SELECT V, Vpu, Vbase, Angle FROM PFBuses WHERE SystemID=1 AND Solution=1 ORDER BY ID"));
    int checked = 0;
    for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext(), ++checked) {
        double v = 0, vpu = 0, vbase = 0;
        rows.GetFieldValue("V", v);
        rows.GetFieldValue("Vpu", vpu);
        rows.GetFieldValue("Vbase", vbase);
        EXPECT_EQ(v, std::strtod(FormatCLocale("%f", vpu * vbase).c_str(), nullptr)) << vpu << " x " << vbase;
    }
    EXPECT_EQ(checked, 3);
    EXPECT_EQ(Number("SELECT count(*) AS N FROM PFBuses WHERE SystemID=1 AND Solution=1 AND ((ID=1 AND Vpu=1.05 AND Vbase=110) OR "
                     "(ID=3 AND Vpu=0.98 AND Vbase=20 AND Angle=-8.25))"),
              2);
}

// A stored column and the field of the model's record it is written from.
template <class Record>
struct ResultColumn {
    const char* name;
    double (*field)(const Record&);
};

// Every power-flow column of a saved case holds what the model's record of
// that bus or branch holds: a column written from the wrong field (P for Q,
// the from end for the to end) would spoil every later comparison.
TEST_F(SaveResultsDialog, EveryResultColumnHoldsTheModelsRecord) {
    ASSERT_TRUE(Save("three_bus.pf"));
    const ResultColumn<BusRecord> busColumns[] = {
        {"V", [](const BusRecord& r) { return r.voltageCopy * r.baseKv; }},
        {"Vpu", [](const BusRecord& r) { return r.voltageCopy; }},
        {"Vbase", [](const BusRecord& r) { return r.baseKv; }},
        {"Angle", [](const BusRecord& r) { return r.angle; }},
        {"Pgen", [](const BusRecord& r) { return r.generationP; }},
        {"Qgen", [](const BusRecord& r) { return r.generationQ; }},
        {"Pload", [](const BusRecord& r) { return r.loadP; }},
        {"Qload", [](const BusRecord& r) { return r.loadQ; }},
        {"Pshunt", [](const BusRecord& r) { return r.shuntPProduct; }},
        {"Qshunt", [](const BusRecord& r) { return r.shuntQ; }},
        {"Type", [](const BusRecord& r) { return double(r.kind); }},
    };
    const ResultColumn<BranchRecord> branchColumns[] = {
        {"Type", [](const BranchRecord& r) { return double(r.kind); }},
        {"Ifrom", [](const BranchRecord& r) { return r.currentFrom; }},
        {"Ito", [](const BranchRecord& r) { return r.currentTo; }},
        {"Pfrom", [](const BranchRecord& r) { return r.pFrom; }},
        {"Qfrom", [](const BranchRecord& r) { return r.qFrom; }},
        {"Pto", [](const BranchRecord& r) { return r.pTo; }},
        {"Qto", [](const BranchRecord& r) { return r.qTo; }},
        {"BusFromID", [](const BranchRecord& r) { return double(r.fromBus); }},
        {"BusToID", [](const BranchRecord& r) { return double(r.toBus); }},
    };
    // The one row of the case's bus or branch against its record, to the
    // six decimals a number is stored with.
    auto compare = [&](const char* table, int id, const auto& record, const auto& columns) {
        SCOPED_TRACE(std::string(table) + " " + std::to_string(id));
        CADORecordset rows(&database_);
        ASSERT_TRUE(rows.Open(FormatCLocale("SELECT * FROM %s WHERE SystemID=1 AND Solution=1 AND ID=%d", table, id)));
        ASSERT_EQ(rows.GetRecordCount(), 1);
        rows.MoveFirst();
        for (const auto& column : columns) {
            double stored = 0.0;
            ASSERT_TRUE(rows.GetFieldValue(column.name, stored)) << column.name;
            EXPECT_NEAR(stored, column.field(record), 1e-6) << column.name;
        }
    };

    IRecordCursor& cursor = *model_.net.model().GetRecordCursor();
    int buses = 0;
    cursor.SetTable(IRecordCursor::BusTable, 0);
    cursor.MoveFirst();
    cursor.SetGroupBuses(false);
    for (BusRecord record; cursor.Next(record); record = BusRecord{}, ++buses)
        compare("PFBuses", record.number, record, busColumns);
    int branches = 0;
    cursor.SetTable(IRecordCursor::BranchTable, 0);
    cursor.MoveFirst();
    for (BranchRecord record; cursor.Next(record); record = BranchRecord{}, ++branches)
        compare("PFBranches", record.key, record, branchColumns);
    EXPECT_EQ(buses, 3);
    EXPECT_EQ(branches, 2);
    EXPECT_EQ(Rows("PFBuses"), buses);
    EXPECT_EQ(Rows("PFBranches"), branches);
}

TEST_F(SaveResultsDialog, ValuesAreBoundRoundedToSixDecimalsAndOnesThatAreNotNumbersAreRefused) {
    // Sixteen significant digits, six of them decimals, come back exactly;
    // more decimals are rounded to six, as the values were always stored.
    model_.south->GetValues()[Bus::kAngle] = -1234567890.123456;
    model_.line->GetValues()[BranchData::kPFrom] = 61.12345678;
    ASSERT_TRUE(Save("three_bus.pf"));
    TakeMessages();
    CADORecordset rows(&database_);
    ASSERT_TRUE(rows.Open("SELECT (SELECT Angle FROM PFBuses WHERE ID=3) AS Angle, "
                          "(SELECT Pfrom FROM PFBranches) AS Pfrom"));
    double angle = 0, pFrom = 0;
    ASSERT_TRUE(rows.GetFieldValue("Angle", angle));
    ASSERT_TRUE(rows.GetFieldValue("Pfrom", pFrom));
    EXPECT_EQ(angle, -1234567890.123456);
    EXPECT_EQ(pFrom, 61.123457);

    struct Case {
        double* value;
        double bad;
        const char* message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {&model_.middle->GetValues()[Bus::kAngle], nan, "Cannot add bus Middle into PFBuses: Angle is nan!"},
        {&model_.south->GetValues()[Bus::kVoltage], -inf, "Cannot add bus South into PFBuses: V is -inf!"},
        {&model_.transformer->GetValues()[BranchData::kQTo], inf, "Cannot add branch T1 into PFBranches: Ito is inf!"},
    };
    for (const Case& c : cases) {
        const double kept = *c.value;
        *c.value = c.bad;
        // Refused before anything is written, for a known system or a new one.
        for (const char* title : {"three_bus.pf", "new.pf"}) {
            EXPECT_FALSE(Save(title));
            EXPECT_EQ(TakeMessages(), Messages{c.message});
        }
        *c.value = kept;
    }
    EXPECT_EQ(Rows("Systems") + Rows("Solutions") + Rows("PFBuses") + Rows("PFBranches"), 1 + 1 + 3 + 2);
}

TEST_F(SaveResultsDialog, AStoredQueryWithoutEndIsStoppedAndTheDialogStaysUsable) {
    ASSERT_TRUE(Save("three_bus.pf"));
    TakeMessages();
    Exec("UPDATE StoredQueries SET Sql = 'WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) "
         "SELECT max(x) AS ID FROM r WHERE ?1 IS NOT NULL' WHERE Name = 'getSystem'");
    CDlgSaveResults dialog(prompts_, database_, "three_bus.pf", *model_.net.model().GetRecordCursor(),
                           CDlgSaveResults::Mode::Save);
    dialog.SetUp();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);  // still open
    EXPECT_EQ(TakeMessages(), Messages{"Cannot execute getSystem!"});
    EXPECT_TRUE(database_.IsOpen());

    // Mended meanwhile, the same dialog saves.
    Exec("UPDATE StoredQueries SET Sql = 'SELECT ID FROM Systems WHERE Name = ?1 ORDER BY ID' "
         "WHERE Name = 'getSystem'");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(TakeMessages(), Messages{"Results saved!"});
    EXPECT_EQ(Cases(1), "1 2");
}

TEST_F(SaveResultsDialog, QuotesAndLongTitlesAreStoredAsTypedAndFoundAgain) {
    struct Case {
        std::string title;
        QString description;
    };
    const Case cases[] = {
        {"O'Brien's case.pf", "plain"},
        {std::string(57, 'x') + ".pf", "sixty characters"},  // 60 characters
        {"quoted.pf", "Tom's \"peak\" -- load"},
    };
    int system = 0;
    for (const Case& c : cases) {
        ++system;
        ASSERT_TRUE(Save(c.title, c.description)) << c.title;
        ASSERT_TRUE(Save(c.title, c.description)) << c.title;
        EXPECT_EQ(Cases(system), "1 2") << c.title;
        CADORecordset rows(&database_);
        ASSERT_TRUE(rows.Open(FormatCLocale(
            "SELECT s.Name AS Name, c.Description AS Description FROM Systems s JOIN Solutions c ON c.SystemID=s.ID "
            "WHERE s.ID=%d AND c.ID=2",
            system)));
        std::string name, description;
        rows.GetFieldValue("Name", name);
        rows.GetFieldValue("Description", description);
        EXPECT_EQ(name, c.title);
        EXPECT_EQ(QString::fromStdString(description), c.description);
    }
    EXPECT_EQ(Rows("Systems"), 3);
}

// A description of 1,200 characters keeps the Delete dialog as wide as a
// short one (its buttons on the screen); the list shows it whole as a tip.
TEST_F(SaveResultsDialog, ALongDescriptionKeepsTheDeleteDialogsSize) {
    const auto deleteDialogWidth = [this](const std::string& title, QString* tip) {
        CDlgSaveResults dialog(prompts_, database_, title, *model_.net.model().GetRecordCursor(),
                               CDlgSaveResults::Mode::Delete);
        dialog.SetUp();
        auto* list = FindControl<CDBCombo>(dialog, CDlgSaveResults::kCaseListId);
        if (tip != nullptr) *tip = list->itemData(0, Qt::ToolTipRole).toString();
        return dialog.sizeHint().width();
    };
    ASSERT_TRUE(Save("short.pf", "case"));
    const QString description = QString(1200, 'd');
    ASSERT_TRUE(Save("long.pf", description));
    QString tip;
    const int longWidth = deleteDialogWidth("long.pf", &tip);
    EXPECT_EQ(longWidth, deleteDialogWidth("short.pf", nullptr));
    EXPECT_LT(longWidth, 800);
    EXPECT_EQ(tip, description);
}

TEST_F(SaveResultsDialog, DeletingCasesKeepsTheSystemAndItsNumbersNeverReturn) {
    {
        // A model never saved has nothing to offer.
        CDlgSaveResults dialog(prompts_, database_, "never.pf", *model_.net.model().GetRecordCursor(),
                               CDlgSaveResults::Mode::Delete);
        dialog.SetUp();
        EXPECT_EQ(dialog.windowTitle(), "Delete Results");
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        EXPECT_TRUE(FindControl<QLineEdit>(dialog, CDlgSaveResults::kDescriptionId)->isHidden());
    }
    for (const char* description : {"b", "c", "a"}) ASSERT_TRUE(Save("three_bus.pf", description));
    TakeMessages();

    // The list is ordered by description: a (case 3), b (1), c (2).
    ASSERT_TRUE(Delete("three_bus.pf", 0));
    EXPECT_EQ(TakeMessages(), Messages{"Case deleted!"});
    EXPECT_EQ(Cases(1), "1 2");
    EXPECT_EQ(Number("SELECT count(*) AS N FROM PFBuses WHERE Solution=3"), 0);
    ASSERT_TRUE(Save("three_bus.pf"));
    EXPECT_EQ(Cases(1), "1 2 4");

    for (int remaining = 3; remaining > 0; --remaining) ASSERT_TRUE(Delete("three_bus.pf", 0));
    EXPECT_EQ(Cases(1), "");
    EXPECT_EQ(Rows("Systems") + Rows("Buses") + Rows("Branches"), 1 + 3 + 2);
    EXPECT_EQ(Rows("PFBuses") + Rows("PFBranches"), 0);
    TakeMessages();
    ASSERT_TRUE(Delete("three_bus.pf", 0));
    EXPECT_EQ(TakeMessages(), Messages{"There is nothing to delete!"});
    ASSERT_TRUE(Save("three_bus.pf"));
    EXPECT_EQ(Cases(1), "5");

    ASSERT_TRUE(Save("other.pf"));
    TakeMessages();
    ASSERT_TRUE(Delete("three_bus.pf", 0, true));
    EXPECT_EQ(TakeMessages(), Messages{"All results for this model are deleted!"});
    EXPECT_EQ(Number("SELECT count(*) AS N FROM Systems WHERE Name='three_bus.pf'"), 0);
    EXPECT_EQ(Number("SELECT count(*) AS N FROM Buses WHERE SystemID=1"), 0);
    EXPECT_EQ(Rows("Buses"), 3);  // the other model's
    // Saved again, the model is a system with a number of its own.
    ASSERT_TRUE(Save("three_bus.pf"));
    EXPECT_EQ(Number("SELECT ID AS N FROM Systems WHERE Name='three_bus.pf'"), 3);
}

// A case list that cannot be read leaves nothing to delete, and the message
// window says why on the line it shows.
TEST_F(SaveResultsDialog, ACaseListThatCannotBeReadSaysWhy) {
    ASSERT_TRUE(Save("three_bus.pf"));
    TakeMessages();
    Exec("INSERT INTO Solutions (SystemID, ID, Description) WITH RECURSIVE r(x) AS (SELECT 2 UNION ALL "
         "SELECT x + 1 FROM r WHERE x < 100001) SELECT 1, x, 'more' FROM r");
    RecordingMessageSink sink;
    CDlgSaveResults dialog(prompts_, database_, "three_bus.pf", *model_.net.model().GetRecordCursor(),
                           CDlgSaveResults::Mode::Delete);
    dialog.SetMessageSink(&sink);
    dialog.SetUp();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_TRUE(TakeMessages().empty());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].level, IMessageSink::Failure);
    EXPECT_EQ(sink.messages[0].text.substr(0, sink.messages[0].text.find('\n')),
              "Cannot read the stored cases! (the statement answers more than 100000 rows)");
}

// A file made before the numbers were kept numbers on from the largest in
// use, and never below it afterwards.
TEST_F(SaveResultsDialog, AFileWithoutKeptNumbersStartsFromTheLargestInUse) {
    Script("INSERT INTO Systems (ID, Name) VALUES (7, 'three_bus.pf');"
           "INSERT INTO Solutions (SystemID, ID, Description) VALUES (7, 4, 'old');");
    ASSERT_TRUE(Save("three_bus.pf"));
    EXPECT_EQ(Cases(7), "4 5");
    ASSERT_TRUE(Save("other.pf"));
    EXPECT_EQ(Number("SELECT ID AS N FROM Systems WHERE Name='other.pf'"), 8);
}

// Two copies of the program on one database. Copy 1 opens Delete with
// "case B" picked; copy 2 deletes "case B" and saves "case C". Copy 1's OK
// must not delete case C, whether it got a new number or, in a file written
// by an older program, case B's number again.
TEST_F(SaveResultsDialog, ADeleteFromAStaleListKeepsTheCaseStoredSince) {
    enum class Stored { ByThisProgram, UnderTheSameNumber };
    for (Stored stored : {Stored::ByThisProgram, Stored::UnderTheSameNumber}) {
        SCOPED_TRACE(stored == Stored::ByThisProgram ? "new number" : "same number");
        Script("DELETE FROM PFBuses; DELETE FROM PFBranches; DELETE FROM Solutions; DELETE FROM Buses;"
               "DELETE FROM Branches; DELETE FROM Systems;");
        ASSERT_TRUE(Save("three_bus.pf", "case A"));
        ASSERT_TRUE(Save("three_bus.pf", "case B"));
        TakeMessages();
        const int system = Number("SELECT ID AS N FROM Systems");
        const int caseB = Number("SELECT ID AS N FROM Solutions WHERE Description='case B'");

        CDlgSaveResults dialog(prompts_, database_, "three_bus.pf", *model_.net.model().GetRecordCursor(),
                               CDlgSaveResults::Mode::Delete);
        dialog.SetUp();
        auto* list = FindControl<CDBCombo>(dialog, CDlgSaveResults::kCaseListId);
        list->setCurrentIndex(1);
        ASSERT_EQ(list->currentText(), "case B");

        CADODataBase other;
        ASSERT_TRUE(other.Open(path_.string()));
        ASSERT_EQ(DeleteResultCase(other, system, caseB, "case B"), CaseDeletion::Deleted);
        if (stored == Stored::ByThisProgram) {
            ASSERT_EQ(SaveResultCase(other, "three_bus.pf", "case C", *model_.net.model().GetRecordCursor()),
                      std::nullopt);
        } else {
            ASSERT_TRUE(other.Execute(FormatCLocale(
                "INSERT INTO Solutions (SystemID, ID, Description) VALUES (%d, %d, 'case C')", system, caseB)));
            ASSERT_TRUE(other.Execute(
                FormatCLocale("INSERT INTO PFBuses (SystemID, Solution, ID) VALUES (%d, %d, 1)", system, caseB)));
        }
        const int caseC = Number("SELECT ID AS N FROM Solutions WHERE Description='case C'");
        EXPECT_EQ(caseC != caseB, stored == Stored::ByThisProgram);
        const int busRowsOfC = Number(FormatCLocale("SELECT count(*) AS N FROM PFBuses WHERE Solution=%d", caseC));
        ASSERT_GT(busRowsOfC, 0);

        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(TakeMessages(), Messages{"The case \"case B\" no longer exists!"});
        EXPECT_EQ(Number("SELECT count(*) AS N FROM Solutions WHERE Description='case C'"), 1);
        EXPECT_EQ(Number(FormatCLocale("SELECT count(*) AS N FROM PFBuses WHERE Solution=%d", caseC)), busRowsOfC);
        // The list is read again, for the user to pick from what is there.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), "case A");
        EXPECT_EQ(list->itemText(1), "case C");
    }
}

// A database another program keeps locked: the save waits, fails with the
// step's message, and the message window says the database is locked; once
// the lock is gone the same save goes through.
TEST_F(SaveResultsDialog, ALockedDatabaseIsSaidAndTheSaveWorksOnceTheLockIsGone) {
    database_.SetConnectionTimeout(1);
    ASSERT_TRUE(database_.Open());
    CADODataBase other;
    ASSERT_TRUE(other.Open(path_.string()));
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));

    RecordingMessageSink sink;
    const auto save = [&] {
        CDlgSaveResults dialog(prompts_, database_, "three_bus.pf", *model_.net.model().GetRecordCursor(),
                               CDlgSaveResults::Mode::Save);
        dialog.SetMessageSink(&sink);
        dialog.SetUp();
        FindControl<QLineEdit>(dialog, CDlgSaveResults::kDescriptionId)->setText("case");
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    };
    EXPECT_FALSE(save());
    EXPECT_EQ(TakeMessages(), Messages{"Cannot execute getSystem!"});
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].level, IMessageSink::Failure);
    // The message window's row shows the first line: the reason is there.
    const std::string firstLine = sink.messages[0].text.substr(0, sink.messages[0].text.find('\n'));
    EXPECT_EQ(firstLine.rfind("Cannot execute getSystem!", 0), 0u) << firstLine;
    EXPECT_NE(firstLine.find("locked"), std::string::npos) << firstLine;

    ASSERT_TRUE(other.Execute("ROLLBACK"));
    EXPECT_TRUE(save());
    EXPECT_EQ(TakeMessages(), Messages{"Results saved!"});
    EXPECT_EQ(Cases(1), "1");
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(SaveResultsDialog, AFailingStepUndoesTheWholeSaveOrDelete) {
    ASSERT_TRUE(Save("three_bus.pf"));
    TakeMessages();
    const int solutions = Rows("Solutions");
    const int busRows = Rows("PFBuses");

    Exec("CREATE TRIGGER ThirdBusFails BEFORE INSERT ON PFBuses "
         "WHEN (SELECT count(*) FROM PFBuses WHERE SystemID=NEW.SystemID AND Solution=NEW.Solution) = 2 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(Save("three_bus.pf"));
    EXPECT_EQ(TakeMessages(), Messages{"Cannot add bus South into PFBuses!"});
    EXPECT_EQ(Rows("Solutions"), solutions);
    EXPECT_EQ(Rows("PFBuses"), busRows);
    // A new system's own rows go with the failed case.
    EXPECT_FALSE(Save("new.pf"));
    EXPECT_EQ(Rows("Systems") + Rows("Buses") + Rows("Branches"), 1 + 3 + 2);
    Exec("DROP TRIGGER ThirdBusFails");

    Exec("CREATE TRIGGER NoDelete BEFORE DELETE ON Solutions BEGIN SELECT RAISE(ABORT, 'refused'); END");
    TakeMessages();
    for (bool all : {false, true}) {
        EXPECT_FALSE(Delete("three_bus.pf", 0, all));
        EXPECT_EQ(TakeMessages(), Messages{"Cannot delete results!"});
        EXPECT_EQ(Rows("Systems") + Rows("Solutions") + Rows("Buses") + Rows("Branches"), 1 + 1 + 3 + 2);
        EXPECT_EQ(Rows("PFBuses") + Rows("PFBranches"), 3 + 2);
    }

    // Without a database the lookup cannot run, and nothing is made.
    database_.Close();
    EXPECT_FALSE(Save("three_bus.pf"));
    EXPECT_EQ(TakeMessages(), Messages{"Cannot execute getSystem!"});
}

}  // namespace
