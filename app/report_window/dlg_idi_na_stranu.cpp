/*
 * Builds the go-to-page dialog: an editable page number above two bold, read-only counts, with OK
 * and Cancel. The field starts from enteredPage_, set to the current page, through the data
 * exchange. Validate turns down any number outside 1 to the page count with a message, so a page
 * accepted here is one the report has.
 */
#include "dlg_idi_na_stranu.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "control_id.h"

// enteredPage_ starts at the current page, so the field first shows the page already on screen.
CDlgIdiNaStranu::CDlgIdiNaStranu(PromptService& prompts, int currentPage, int pageCount, QWidget* parent)
    : DialogBase(prompts, parent),
      enteredPage_(currentPage),
      currentPage_(currentPage),
      pageCount_(pageCount),
      pageField_(new QLineEdit),
      pageCountText_(new QLabel),
      currentPageText_(new QLabel) {
    setWindowTitle("Idi na stranu");
    SetControlId(*pageField_, kPageFieldId);
    SetControlId(*pageCountText_, kPageCountId);
    SetControlId(*currentPageText_, kCurrentPageId);

    auto* fields = new QFormLayout;
    fields->addRow("Idi na stranu broj:", pageField_);
    fields->addRow("Broj strana u dokumentu:", pageCountText_);
    fields->addRow("Trenutna strana:", currentPageText_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

// The counts are written before the base initialisation. The selection is made after it, so it
// covers whatever the field holds by then.
void CDlgIdiNaStranu::OnInitDialog() {
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    for (QLabel* text : {pageCountText_, currentPageText_}) text->setFont(bold);
    pageCountText_->setText(QString::number(pageCount_));
    currentPageText_->setText(QString::number(currentPage_));
    DialogBase::OnInitDialog();
    pageField_->selectAll();  // typing replaces the page shown
}

void CDlgIdiNaStranu::DoDataExchange(DataExchange& exchange) { exchange.Integer(*pageField_, enteredPage_); }

// With 5 pages, 0 or 6 shows the message and returns false, and 1 to 5 pass. With a page count of
// 0 no number can pass.
bool CDlgIdiNaStranu::Validate() {
    if (enteredPage_ >= 1 && enteredPage_ <= pageCount_) return true;
    Prompts().Ask(QString::fromUtf8("Morate unijeti broj između 1 i %1!").arg(pageCount_),
                  QString::fromUtf8("Pogrešan broj strane"), PromptIcon::None, PromptButtons::Ok);
    return false;
}
