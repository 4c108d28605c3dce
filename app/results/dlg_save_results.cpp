/*
 * Shows one dialog for two jobs: saving the model's present results as a new case, or deleting
 * stored cases of the model's system. The constructor builds the widgets for both jobs, and
 * OnInitDialog switches to the delete layout when the mode asks for it. On OK, accept pulls the
 * typed values in through DoDataExchange, then runs SaveResults or DeleteResults. Both do their
 * database work through the results_cases functions under a wait cursor. The dialog closes only
 * when that action answers true; failures go through TellFailure, which reports the database's
 * reason and shows a message box.
 */
#include "dlg_save_results.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "ado_database.h"
#include "ado_recordset.h"
#include "c_locale_format.h"
#include "control_id.h"
#include "database_failure_report.h"
#include "db_combo.h"
#include "results_cases.h"
#include "wait_cursor.h"
#include "windows_1250.h"

// The widgets are made without a parent; once the layouts are installed on the dialog, Qt
// reparents them, and the dialog then owns them.
CDlgSaveResults::CDlgSaveResults(PromptService& prompts, CADODataBase& database, std::string systemName,
                                 IRecordCursor& cursor, Mode mode, QWidget* parent)
    : DialogBase(prompts, parent),
      database_(database),
      systemName_(std::move(systemName)),
      cursor_(cursor),
      mode_(mode),
      descriptionLabel_(new QLabel("Description:")),
      descriptionField_(new QLineEdit),
      caseList_(new CDBCombo),
      deleteAllBox_(new QCheckBox("Delete all existing results for this model")) {
    setWindowTitle("Save Results");
    SetControlId(*descriptionLabel_, kDescriptionLabelId);
    SetControlId(*descriptionField_, kDescriptionId);
    SetControlId(*caseList_, kCaseListId);
    SetControlId(*deleteAllBox_, kDeleteAllId);
    descriptionField_->setMinimumWidth(320);

    // The case list takes the description's place in delete mode.
    auto* fields = new QGridLayout;
    fields->addWidget(descriptionLabel_, 0, 0);
    fields->addWidget(descriptionField_, 0, 1);
    // Both widgets share cell (0, 1), and only one of them is ever shown, so the dialog keeps the
    // same shape in both modes.
    fields->addWidget(caseList_, 0, 1);
    fields->addWidget(deleteAllBox_, 1, 1);
    // Both start hidden, so save mode shows only the description; OnInitDialog shows them in
    // delete mode.
    caseList_->hide();
    deleteAllBox_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The OK button is kept so that delete mode can disable it when there is no case to pick.
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

void CDlgSaveResults::OnInitDialog() {
    DialogBase::OnInitDialog();
    // Save mode keeps the layout built in the constructor.
    if (mode_ != Mode::Delete) return;
    setWindowTitle("Delete Results");
    descriptionField_->hide();
    caseList_->show();
    deleteAllBox_->show();
    FillSolutions();
    // FillSolutions answers false both when there are no cases and when they cannot be read,
    // leaving the list empty either way; the count covers both.
    if (caseList_->count() == 0) okButton_->setEnabled(false);
}

void CDlgSaveResults::DoDataExchange(DataExchange& exchange) {
    exchange.Text(*descriptionField_, description_);
    exchange.Check(*deleteAllBox_, deleteAll_);
}

void CDlgSaveResults::accept() {
    // UpdateData(true) copies the field and the check box into description_ and deleteAll_ through
    // DoDataExchange; if it fails, the dialog stays open.
    if (!UpdateData(true)) return;
    database_.ClearFailure();
    if (mode_ == Mode::Delete ? DeleteResults() : SaveResults()) QDialog::accept();
}

bool CDlgSaveResults::GetSystemID(int* id) {
    SystemLookup lookup = SystemLookup::Failed;
    {
        // A database locked by another program is waited for a while.
        WaitCursor waiting;
        lookup = FindSystem(database_, systemName_, *id);
    }
    // A system that is simply not stored yet (Missing) shows no message; only a lookup that cannot
    // run is told.
    if (lookup == SystemLookup::Failed) TellFailure("Cannot execute getSystem!");
    return lookup == SystemLookup::Found;
}

bool CDlgSaveResults::FillSolutions() {
    int systemId = 0;
    if (!GetSystemID(&systemId)) return false;
    CADORecordset rows(&database_);
    if (!rows.Open(FormatCLocale("SELECT ID, Description from Solutions WHERE SystemID=%d ORDER BY Description",
                                 systemId))) {
        ReportDatabaseFailure(database_, messages_, "Cannot read the stored cases!");
        return false;
    }
    if (rows.GetRecordCount() == 0) return false;
    if (!rows.FillComboBox(*caseList_, "Description", "ID", Prompts())) return false;
    caseList_->setCurrentIndex(0);
    return true;
}

bool CDlgSaveResults::SaveResults() {
    std::optional<std::string> failure;
    {
        WaitCursor waiting;
        failure = SaveResultCase(database_, systemName_, description_, cursor_);
    }
    if (failure) return TellFailure(*failure);
    Tell("Results saved!");
    return true;
}

bool CDlgSaveResults::DeleteResults() {
    int systemId = 0;
    int caseId = 0;
    // With the box unchecked, a case must be selected in the list. A missing system or an empty
    // selection ends here.
    if (!GetSystemID(&systemId) || (deleteAll_ == 0 && !caseList_->GetSelectedItemData(caseId))) {
        Tell("There is nothing to delete!");
        // True closes the dialog, because there is nothing left to do.
        return true;
    }
    if (deleteAll_ != 0) {
        bool deleted = false;
        {
            WaitCursor waiting;
            deleted = DeleteSystemResults(database_, systemId);
        }
        if (!deleted) return TellFailure("Cannot delete results!");
        Tell("All results for this model are deleted!");
        return true;
    }
    // The case is named as the list shows it, so that a case stored under
    // the same number since the list was read is not taken for it.
    const std::string description = ToWindows1250(caseList_->currentText());
    CaseDeletion deletion = CaseDeletion::Failed;
    {
        WaitCursor waiting;
        deletion = DeleteResultCase(database_, systemId, caseId, description);
    }
    switch (deletion) {
        case CaseDeletion::Deleted:
            Tell("Case deleted!");
            return true;
        case CaseDeletion::Gone:
            Tell("The case \"" + description + "\" no longer exists!");
            // The list is read again: the user may pick another case.
            caseList_->clear();
            FillSolutions();
            // FillSolutions leaves the list empty when no case remains, which disables OK.
            okButton_->setEnabled(caseList_->count() > 0);
            // False keeps the dialog open so the user can pick from the refreshed list.
            return false;
        case CaseDeletion::Failed:
            break;
    }
    return TellFailure("Cannot delete results!");
}

void CDlgSaveResults::Tell(std::string_view text) {
    Prompts().MessageBox(text, {}, PromptIcon::None, PromptButtons::Ok);
}

// Always answers false, so callers can write return TellFailure(...) to keep the dialog open.
bool CDlgSaveResults::TellFailure(std::string_view text) {
    ReportDatabaseFailure(database_, messages_, text);
    Tell(text);
    return false;
}
