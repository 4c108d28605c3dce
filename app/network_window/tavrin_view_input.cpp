// The network view's mouse and keys: each input becomes one edit event
// for the model, in diagram units.
#include <QRubberBand>

#include "diagram_area.h"
#include "network_tools.h"
#include "tavrin_doc.h"
#include "tavrin_view.h"

// Each coordinate is rounded to the nearest multiple of gridStep_, with halves rounding up for
// non-negative values. With a step of 10, 14 gives (14+5)/10*10 = 10 and 15 gives 20. A grid step
// of zero or less leaves the point unchanged, as does snapping being off.
Point CTavrinView::Snap(Point p) const {
    if (!snapToGrid_ || gridStep_ <= 0) return p;
    auto round = [step = gridStep_](int v) { return step * ((v + step / 2) / step); };
    return {round(p.x), round(p.y)};
}

// The scroll position is added before snapping, so points snap to the diagram's grid, not the
// window's.
Point CTavrinView::ToDiagram(QPoint client, bool snap) const {
    const Point scroll = area_->ScrollPosition();
    const Point p{client.x() + scroll.x, client.y() + scroll.y};
    return snap ? Snap(p) : p;
}

bool CTavrinView::IsRemote() const { return GetDocument() != nullptr && GetDocument()->IsRemote(); }

int CTavrinView::Tool() const { return GetDocument() != nullptr ? GetDocument()->GetTool() : EditTool::Selection; }

bool CTavrinView::SendEvent(int event, const EditEventArgs& args) {
    CTavrinDoc* document = GetDocument();
    return document != nullptr && document->HandleEditEvent(event, args, this);
}

// Drawing tools get snapped points; the selection tool gets the exact position.
void CTavrinView::OnLButtonDown(int flags, QPoint client) {
    const auto args = EditEventArgs::Mouse(flags, ToDiagram(client, Tool() != EditTool::Selection));
    // Ctrl + left button ends a line drawn node by node, as a double click.
    if (flags == (MouseFlag::LeftButton | MouseFlag::Control)) {
        // A remote document gets nothing from Ctrl+click, not even a ButtonDown, because the
        // handler returns here either way.
        if (!IsRemote()) SendEvent(EditEvent::DoubleClick, args);
        return;
    }
    SendEvent(EditEvent::ButtonDown, args);
}

void CTavrinView::OnLButtonDblClk(int flags, QPoint client) {
    if (IsRemote()) return;
    SendEvent(EditEvent::DoubleClick, EditEventArgs::Mouse(flags, ToDiagram(client, Tool() != EditTool::Selection)));
}

void CTavrinView::OnLButtonUp(int flags, QPoint client) {
    // A nonzero bandFlags_ means a rubber band is being dragged. It is ended before the remote
    // check, so the mouse capture is released in every case.
    if (bandFlags_ != 0) {
        EndBand();
        Rect band{bandStart_.x(), bandStart_.y(), bandEnd_.x(), bandEnd_.y()};
        band.Normalize();
        // A band of no width or no height selects nothing.
        if (band.IsEmpty() || IsRemote()) return;
        // The band was tracked in client coordinates; adding the scroll turns it into diagram
        // units. Unlike points, it is never snapped.
        const Point scroll = area_->ScrollPosition();
        band.Offset(scroll.x, scroll.y);
        SendEvent(EditEvent::SelectInRect, EditEventArgs::Band(flags, band));
        return;
    }
    // Remote documents get ButtonDown events but no ButtonUp.
    if (IsRemote()) return;
    SendEvent(EditEvent::ButtonUp, EditEventArgs::Mouse(flags, ToDiagram(client, Tool() != EditTool::Selection)));
}

void CTavrinView::OnRButtonUp(int flags, QPoint client, QPoint screen) {
    // Only a plain right click or Ctrl+right click gets through; any other modifier is ignored.
    if (flags != 0 && flags != MouseFlag::Control) return;
    // The screen position is stored before the event is sent, so a handler that opens the menu can
    // read it.
    contextMenuAt_ = screen;
    const int event = flags == MouseFlag::Control ? EditEvent::FillAndFontAtPoint : EditEvent::ContextMenu;
    SendEvent(event, EditEventArgs::RightButton(flags, ToDiagram(client, Tool() != EditTool::Selection),
                                                {screen.x(), screen.y()}));
}

void CTavrinView::OnMouseMove(int flags, QPoint client) {
    if (!editMode_) return;
    // A band in progress takes every move, even for a remote document.
    if (bandFlags_ != 0) {
        DragBand(client);
        return;
    }
    if (IsRemote()) return;
    CTavrinDoc* document = GetDocument();
    IModel* model = document != nullptr ? document->GetModel() : nullptr;
    // A band starts only when nothing is selected, the left button alone is held, and the
    // selection tool is active. Otherwise the move goes to the model.
    if (model != nullptr && !model->HasSelection() && flags == MouseFlag::LeftButton &&
        toolCommand_ == Command::ToolSelection) {
        StartBand(flags, client);
        return;
    }
    // Under the selection tool, positions snap only while dragging with the left button; hovering
    // stays exact.
    const bool snap = Tool() != EditTool::Selection || (flags & MouseFlag::LeftButton) != 0;
    SendEvent(EditEvent::MouseMove, EditEventArgs::Mouse(flags, ToDiagram(client, snap)));
}

void CTavrinView::OnKeyUp(int virtualKey) {
    if (virtualKey == 0 || IsRemote() || !editMode_) return;
    // Escape reaches the drawing tools too: it cancels a line being drawn.
    if (Tool() != EditTool::Selection && virtualKey != VirtualKey::Escape) return;
    // A count of 0: one grid step per key.
    SendEvent(EditEvent::Key, EditEventArgs::KeyReleased(virtualKey, 0));
}

void CTavrinView::StartBand(int flags, QPoint client) {
    // flags is nonzero here (the left button), which marks the band as active for OnMouseMove and
    // OnLButtonUp. The capture keeps the release arriving even outside the view.
    bandFlags_ = flags;
    bandStart_ = bandEnd_ = client;
    CaptureMouse();
    band_->setGeometry(QRect(client, QSize()));
    band_->show();
}

void CTavrinView::DragBand(QPoint client) {
    bandEnd_ = client;
    // Normalising gives the band a positive size when it is dragged up or to the left.
    band_->setGeometry(QRect(bandStart_, bandEnd_).normalized());
}

void CTavrinView::EndBand() {
    band_->hide();
    // With bandFlags_ back at 0, later moves and releases go to the model again.
    bandFlags_ = 0;
    ReleaseMouse();
}
