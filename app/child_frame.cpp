#include "child_frame.h"

#include <algorithm>

#include <QCloseEvent>

#include "document_base.h"
#include "view_base.h"

CChildFrame::CChildFrame(CView& view) : view_(view) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(&view);
}

CChildFrame::~CChildFrame() { delete &view_; }

void CChildFrame::ShowInPlaceOfView(QWidget* standIn) {
    if (standIn_ != nullptr) ShowViewAgain();
    standIn_ = standIn;
    setWidget(standIn);
    // The view stays in the frame, hidden, so that the document still finds
    // its frame (its title follows the document's views); the frame deletes
    // it at the end.
    view_.setParent(this);
    view_.hide();
    standIn->show();
    UpdateTitle();
    standIn->setFocus();
}

void CChildFrame::ShowViewAgain() {
    if (standIn_ == nullptr) return;
    QWidget* leaving = standIn_;
    standIn_ = nullptr;
    setWidget(&view_);
    view_.show();
    leaving->deleteLater();
    UpdateTitle();
    view_.setFocus();
}

void CChildFrame::UpdateTitle() {
    CDocument* document = view_.GetDocument();
    if (document == nullptr) return;
    QString title = document->GetTitle();
    const auto& views = document->Views();
    if (views.size() > 1) {
        // For views {A, B, C} with this view B, position is 1 and the title becomes "<title>:2".
        auto position = std::find(views.begin(), views.end(), &view_) - views.begin();
        title += QStringLiteral(":%1").arg(position + 1);
    }
    // Qt shows "[*]" only while windowModified is true.
    setWindowTitle(title + "[*]");
    setWindowModified(document->IsModified());
}

void CChildFrame::CloseWithoutAsking() {
    closingWithoutAsking_ = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    CDocument* document = view_.GetDocument();
    bool lastView = document != nullptr && document->Views().size() == 1;
    // CloseWithoutAsking skips the question. Otherwise a refused SaveModified vetoes the close
    // only for the document's last view.
    if (!closingWithoutAsking_ && lastView && !document->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
