/*
 * Builds the data sheet with one CDataView tab per page type, all reading the same borrowed
 * cursor, and Print and Close buttons. Pages are filled lazily: a change of tab calls that page's
 * SetUp, which works only the first time. DoModal first selects and fills the starting page, then
 * runs the dialog through the prompt service.
 */
#include "data_dlg.h"

#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialog_buttons.h"
#include "prompt_service.h"

CDataDlg::CDataDlg(PromptService& prompts, IRecordCursor* cursor, QWidget* parent, int firstPage)
    : QDialog(parent), prompts_(prompts), firstPage_(firstPage), tabs_(new QTabWidget) {
    setWindowTitle("Data tabular view");
    for (int type = 0; type < CDataView::kPageCount; ++type) {
        auto pageType = static_cast<CDataView::PageType>(type);
        auto* page = new CDataView(pageType, cursor);
        pages_[static_cast<std::size_t>(type)] = page;
        tabs_->addTab(page, CDataView::TabText(pageType));
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // An index of -1 comes when no tab is current and has no page to fill.
        if (index >= 0) Page(index).SetUp();
    });
    const DialogButtons buttons = MakeDialogButtons(*this, "Print", "Close");
    print_ = buttons.accept;
    close_ = buttons.reject;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons.box);
    // The dialog keeps to its layout's size, so it follows a page that SetUp widens to fit its
    // columns.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDataDlg::SetUp() {
    // A starting page out of range falls back to the first; firstPage 7 opens page 0.
    tabs_->setCurrentIndex(firstPage_ >= 0 && firstPage_ < CDataView::kPageCount ? firstPage_ : 0);
    // When the index does not change, currentChanged does not fire, so the page is filled here; a
    // second SetUp on a page returns at once.
    Page(tabs_->currentIndex()).SetUp();
}

int CDataDlg::DoModal() {
    SetUp();
    return prompts_.RunModal(*this);
}
