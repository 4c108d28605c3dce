#include "child_frame.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>

#include "document_base.h"
#include "view_base.h"

namespace {

// Ctrl+F4 belongs to the main window, which closes the active document
// window with it wherever the focus is; the window's own Close (of its
// system menu) keeps the platform's other keys. Both holding Ctrl+F4 would
// make the key ambiguous, and neither would act.
void LeaveCtrlF4ToTheMainWindow(QMdiSubWindow& frame) {
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    const QList<QKeySequence> platformKeys = QKeySequence::keyBindings(QKeySequence::Close);
    if (!platformKeys.contains(ctrlF4)) return;
    for (QAction* action : frame.systemMenu()->actions()) {
        if (action->shortcuts() != platformKeys) continue;
        QList<QKeySequence> keys = platformKeys;
        keys.removeAll(ctrlF4);
        action->setShortcuts(keys);
    }
}

}  // namespace

CChildFrame::CChildFrame(CView& view) : view_(view) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(&view);
    LeaveCtrlF4ToTheMainWindow(*this);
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
        auto position = std::find(views.begin(), views.end(), &view_) - views.begin();
        title += QStringLiteral(":%1").arg(position + 1);
    }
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
    if (!closingWithoutAsking_ && lastView && !document->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
