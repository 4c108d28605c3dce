/*
 * Fills two system choices from the Systems table and, for each side, a case list from that
 * system's Solutions, each item carrying its case ID. Choosing a system refills its side's list,
 * and Compare is enabled only while both lists hold a case. accept checks the two chosen cases,
 * checks that both are still stored, then hands them to CompareResultCases, keeping the report in
 * report_ until TakeReport or release. Database failures go to the message sink and to a message
 * box.
 */
#include "dlg_compare_results.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ado_database.h"
#include "ado_recordset.h"
#include "c_locale_format.h"
#include "control_id.h"
#include "database_failure_report.h"
#include "db_combo.h"
#include "report_interface.h"
#include "results_cases.h"
#include "wait_cursor.h"
#include "windows_1250.h"

namespace {

QGroupBox* CaseGroup(const char* title, CDBCombo* system, QListWidget* cases) {
    auto* group = new QGroupBox(title);
    auto* layout = new QFormLayout(group);
    layout->addRow("System:", system);
    layout->addRow(cases);
    return group;
}

}  // namespace

CDlgCompareResults::CDlgCompareResults(PromptService& prompts, CADODataBase& database, int systemId,
                                       ReportMaker makeReport, QWidget* parent)
    : DialogBase(prompts, parent),
      database_(database),
      systemId_(systemId),
      makeReport_(std::move(makeReport)),
      system1_(new CDBCombo),
      system2_(new CDBCombo),
      cases1_(new QListWidget),
      cases2_(new QListWidget) {
    setWindowTitle("Compare Result Cases");
    SetControlId(*system1_, kSystem1Id);
    SetControlId(*system2_, kSystem2Id);
    SetControlId(*cases1_, kCaseList1Id);
    SetControlId(*cases2_, kCaseList2Id);
    for (int side : {1, 2}) {
        SystemChoice(side)->setMinimumContentsLength(24);
        // activated fires on a user's choice, so the case list follows it.
        connect(SystemChoice(side), &QComboBox::activated, this, [this, side] { FillSolutions(side); });
    }

    auto* groups = new QHBoxLayout;
    groups->addWidget(CaseGroup("Case 1", system1_, cases1_));
    groups->addWidget(CaseGroup("Case 2", system2_, cases2_));
    auto* buttons = new QDialogButtonBox;
    compareButton_ = buttons->addButton("Compare", QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
}

CDlgCompareResults::~CDlgCompareResults() { ReleaseReport(); }

void CDlgCompareResults::OnInitDialog() {
    DialogBase::OnInitDialog();
    // Case lists are filled only when the systems are; Compare then stays disabled over empty
    // lists.
    if (FillSystems()) {
        FillSolutions(1);
        FillSolutions(2);
    }
    EnableCompare();
}

bool CDlgCompareResults::FillSystems() {
    CADORecordset rows(&database_);
    if (!rows.Open("SELECT ID, Name from Systems ORDER BY Name")) {
        ReportDatabaseFailure(database_, messages_, "Cannot read the stored systems!");
        return false;
    }
    // An empty Systems table is no failure: no message, nothing filled.
    if (rows.GetRecordCount() == 0) return false;
    for (int side : {1, 2}) {
        rows.FillComboBox(*SystemChoice(side), "Name", "ID", Prompts());
        if (systemId_ >= 0) SystemChoice(side)->SelectByItemData(systemId_);
    }
    return true;
}

void CDlgCompareResults::FillSolutions(int side) {
    int systemId = 0;
    // With no system selected the side's list keeps what it held.
    if (!SystemChoice(side)->GetSelectedItemData(systemId)) return;
    QListWidget& cases = *CaseList(side);
    cases.clear();
    CADORecordset rows(&database_);
    if (rows.Open(FormatCLocale("SELECT ID, Description from Solutions WHERE SystemID=%d", systemId))) {
        for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext()) {
            std::string description;
            int id = 0;
            rows.GetFieldValue("Description", description);
            rows.GetFieldValue("ID", id);
            // Giving the list as parent appends the item; the case ID rides in Qt::UserRole for
            // ChosenCase.
            auto* item = new QListWidgetItem(FromWindows1250(description), &cases);
            item->setData(Qt::UserRole, id);
        }
    } else {
        ReportDatabaseFailure(database_, messages_, "Cannot read the stored cases!");
    }
    // List 2 offers the second case, so that two cases are ready to compare.
    if (cases.count() > 0) cases.setCurrentRow(side == 2 && cases.count() >= 2 ? 1 : 0);
    EnableCompare();
}

std::optional<ComparedCase> CDlgCompareResults::ChosenCase(int side) const {
    ComparedCase chosen;
    const QListWidgetItem* item = CaseList(side)->currentItem();
    // Empty when the side's list has no current item or its system has none selected.
    if (!item || !SystemChoice(side)->GetSelectedItemData(chosen.systemId)) return std::nullopt;
    chosen.caseId = item->data(Qt::UserRole).toInt();
    chosen.label = ToWindows1250(item->text());
    return chosen;
}

void CDlgCompareResults::accept() {
    const std::optional<ComparedCase> case1 = ChosenCase(1);
    const std::optional<ComparedCase> case2 = ChosenCase(2);
    // With no pair the dialog still closes as accepted, without making a report.
    if (!case1 || !case2) {
        Tell("Nothing to compare!");
        QDialog::accept();
        return;
    }
    // The same case on both sides is refused and the dialog stays open.
    if (case1->systemId == case2->systemId && case1->caseId == case2->caseId) {
        Tell("Case1 = case2! No need to compare!");
        return;
    }
    // Any report of an earlier Compare is released and the database's failure cleared, so a
    // failure reported below is this Compare's own.
    ReleaseReport();
    database_.ClearFailure();
    WaitCursor waiting;
    // A case deleted by another copy of the program since the lists were
    // read is refused, rather than compared under another case's number.
    for (const ComparedCase* chosen : {&*case1, &*case2}) {
        // IsStoredCase answers empty when the query fails and false when the case is gone; each
        // gets its own text, and only the query failure goes to the message sink.
        const std::optional<bool> stored = IsStoredCase(database_, chosen->systemId, chosen->caseId, chosen->label);
        if (stored && *stored) continue;
        const std::string failure =
            stored ? "The case \"" + chosen->label + "\" no longer exists!" : "Cannot read the stored cases!";
        if (!stored) ReportDatabaseFailure(database_, messages_, failure);
        Tell(failure);
        // Both lists are read again so the gone case drops out of them.
        FillSolutions(1);
        FillSolutions(2);
        return;
    }
    std::string failure;
    // On failure the comparison leaves a null report and its reason in failure; the dialog stays
    // open.
    report_ = CompareResultCases(database_, *case1, *case2, makeReport_, failure);
    if (!report_) {
        ReportDatabaseFailure(database_, messages_, failure);
        Tell(failure);
        return;
    }
    QDialog::accept();
}

void CDlgCompareResults::reject() {
    ReleaseReport();
    QDialog::reject();
}

// The caller receives the report and its reference; report_ is emptied so the destructor does not
// release it.
IDBReport* CDlgCompareResults::TakeReport() { return std::exchange(report_, nullptr); }

void CDlgCompareResults::EnableCompare() {
    compareButton_->setEnabled(cases1_->count() > 0 && cases2_->count() > 0);
}

void CDlgCompareResults::ReleaseReport() {
    // report_ is already null when Release is called.
    if (report_) std::exchange(report_, nullptr)->Release();
}

void CDlgCompareResults::Tell(std::string_view text) {
    Prompts().MessageBox(text, {}, PromptIcon::None, PromptButtons::Ok);
}
