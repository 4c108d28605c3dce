/*
 * Shows a report page by page. The current page is recorded from the report into page_, and OnDraw
 * plays it onto a white sheet with a shadow, on the grey desk of a scroll client. OnInitialUpdate
 * takes the title, sets the scroll size from the page size plus margins and records the first
 * page. TurnTo and ShowPage record again after a page change. Printing records each requested page
 * anew and leaves page_ as it was.
 */
#include "finans_view.h"

#include <QPainter>
#include <QVBoxLayout>

#include "finans_doc.h"
#include "qt_drawing_context.h"
#include "report_interface.h"
#include "scroll_client.h"
#include "tavrin_app.h"
#include "windows_1250.h"

namespace {

const QColor kDeskColour(128, 128, 128);

}  // namespace

CFinansView::CFinansView(CFinansDoc& document, CTavrinApp& app)
    : CView(document),
      app_(app),
      client_(new ScrollClient([this](QPainter& painter, const QRect& exposed) { OnDraw(painter, exposed); })) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client_);
    setFocusProxy(client_);
    RegisterCommands();
}

CFinansView::~CFinansView() = default;

CFinansDoc* CFinansView::GetDocument() const { return static_cast<CFinansDoc*>(CView::GetDocument()); }

IDBReport* CFinansView::Report() const { return GetDocument() != nullptr ? GetDocument()->GetReport() : nullptr; }

int CFinansView::PageCount() const { return Report() != nullptr ? Report()->GetPageCount() : 0; }

// Without a report the view keeps its default page size and shows a blank sheet.
void CFinansView::OnInitialUpdate() {
    IDBReport* report = Report();
    if (report == nullptr) return;
    const char* title = report->GetTitle();
    // The report's title is Windows-1250 text; a null title gives an empty document title.
    GetDocument()->SetTitle(FromWindows1250(title != nullptr ? title : ""));
    pageSize_ = report->GetPageSize();
    // There is a margin on both sides: for the default 1160 by 845 page the scroll area is 1180 by
    // 865.
    client_->SetTotalSize({pageSize_.cx + 2 * kMargin, pageSize_.cy + 2 * kMargin});
    page_ = report->GetPageMetafile(currentPage_);
}

void CFinansView::ShowPage() {
    // A report without pages has no picture to replace.
    if (PageCount() > 0) page_ = Report()->GetPageMetafile(currentPage_);
    client_->viewport()->update();
}

void CFinansView::TurnTo(int page) {
    currentPage_ = page;
    ShowPage();
}

void CFinansView::OnDraw(QPainter& painter, const QRect& exposed) {
    painter.fillRect(exposed, kDeskColour);
    if (GetDocument() == nullptr) return;
    // Centred when the desk is wider than the page and its margins, else
    // against the left edge; the shadow falls right and below.
    int clientWidth = client_->ClientSize().cx;
    // Example: a page 1160 wide on a desk 1300 wide gives 1180 < 1300, so left = (1300 - 1160) / 2
    // = 70. A desk 1100 wide puts the page at 0, with no left margin.
    int left = pageSize_.cx + 2 * kMargin < clientWidth ? (clientWidth - pageSize_.cx) / 2 : 0;
    Rect page{left, kMargin, left + pageSize_.cx, kMargin + pageSize_.cy};
    QtDrawingContext dc(painter);
    dc.SelectBrush({BrushStyle::Solid, kWhite, 0});
    dc.SelectPen({PenStyle::Solid, {2, 0}, kBlack});
    dc.Rectangle(page);
    // The shadow is offset 2 pixels right and down from the frame, the pen's width.
    dc.MoveTo({page.right + 2, page.top + 2});
    dc.LineTo({page.right + 2, page.bottom + 2});
    dc.LineTo({page.left + 2, page.bottom + 2});
    // page_ is empty before OnInitialUpdate or when the report gives no picture; only the blank
    // sheet is drawn then.
    if (page_) page_->Play(dc, page);
}

bool CFinansView::OnPreparePrinting(CPrintInfo& info) {
    IDBReport* report = Report();
    if (report == nullptr) return false;
    info.maxPage = report->GetPageCount();
    info.currentPage = currentPage_;
    // The paper setting is true only for page type 2.
    app_.SetPrinterPaper(report->GetPageType() == 2);
    return true;
}

void CFinansView::OnPrint(QPainter& painter, const CPrintInfo& info) {
    IDBReport* report = Report();
    if (report == nullptr) return;
    // Each printed page gets a picture of its own, so page_ and the page on screen stay as they
    // were.
    std::unique_ptr<RecordedPicture> picture = report->GetPageMetafile(info.currentPage);
    if (!picture) return;
    QtDrawingContext dc(painter);
    picture->Play(dc, info.drawRect);
}
