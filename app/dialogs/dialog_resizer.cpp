/*
 * Keeps registered child controls sized or placed relative to the dialog, and saves and restores
 * the dialog's placement through a WindowPlacement keyed by its caption. AddControl records each
 * control's size less the dialog's, and resizeEvent reapplies that difference once OnInitResizer
 * has switched resizing on. The visible_ flag, whose address the placement store holds, tracks the
 * shown or hidden state for saving, and savePlacement_ gates every save and the restore.
 */
#include "dialog_resizer.h"

#include <QResizeEvent>

CDialogResizer::CDialogResizer(PromptService& prompts, Profile* profile, QWidget* parent)
    : DialogBase(prompts, parent), placement_(profile) {}

CDialogResizer::~CDialogResizer() { SavePlacement(); }

void CDialogResizer::AddControl(Anchor anchor, bool resize, QWidget* control) {
    // Example: a 300x200 control in a 400x300 dialog stores -100x-100, so a dialog grown to
    // 500x400 gives it 400x300.
    controls_.push_back({anchor, resize, control->size() - size(), control});
}

void CDialogResizer::ShowWindow(bool show) {
    setVisible(show);
    visible_ = isVisible() ? 1 : 0;
}

void CDialogResizer::done(int result) {
    DialogBase::done(result);
    visible_ = 0;
    SavePlacement();
}

void CDialogResizer::KeepPlacementForExit() {
    SavePlacement();
    savePlacement_ = false;
}

void CDialogResizer::OnInitDialog() {
    DialogBase::OnInitDialog();
    const QString caption = windowTitle();
    placement_.Attach(this, caption.isEmpty() ? WindowPlacement::kDefaultSection : caption, &visible_);
    OnInitResizer();
}

void CDialogResizer::OnInitResizer() {
    // Set before Restore, so a restored size already moves the registered controls.
    resizingActive_ = true;
    if (!savePlacement_) return;
    placement_.Restore();
    // The stored placement may have hidden the dialog; the next save must
    // say so, or a hidden window would come back shown.
    visible_ = isVisible() ? 1 : 0;
}

void CDialogResizer::moveEvent(QMoveEvent* event) {
    DialogBase::moveEvent(event);
    placement_.SettleFrame();
}

void CDialogResizer::resizeEvent(QResizeEvent* event) {
    DialogBase::resizeEvent(event);
    placement_.SettleFrame();
    if (!resizingActive_) return;
    for (const Entry& entry : controls_) {
        if (!entry.resize) continue;
        const QSize wanted = size() + entry.difference;
        QRect place = entry.control->geometry();
        switch (entry.anchor) {
            case Anchor::Stretch:
                place.setSize(wanted);
                break;
            case Anchor::KeepBottomRight:
                place.setLeft(place.right() + 1 - wanted.width());
                place.setTop(place.bottom() + 1 - wanted.height());
                break;
        }
        entry.control->setGeometry(place);
    }
}

void CDialogResizer::SavePlacement() {
    if (savePlacement_) placement_.Save();
}
