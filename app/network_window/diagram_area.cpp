/*
 * A scroll area that paints a diagram through its owning CTavrinView and hands mouse and key input
 * on to that view. Mouse buttons and modifiers are packed into MouseFlag bits, and Qt key codes
 * turned into virtual-key numbers, before they reach the view's handlers. The scroll bars are
 * fitted to the size given to SetDiagramSize and to the viewport, again at every resize; scrolling
 * moves no pixels and only repaints the viewport.
 */
#include "diagram_area.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include "network_edit_event.h"
#include "tavrin_view.h"

// The view is the parent, so the area is destroyed with it.
DiagramArea::DiagramArea(CTavrinView& view) : QAbstractScrollArea(&view), view_(view) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button reach the model too: they show where a line
    // drawn node by node would go.
    viewport()->setMouseTracking(true);
    // The view fills every pixel it paints, once.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
}

void DiagramArea::SetDiagramSize(Size size) {
    diagramSize_ = size;
    UpdateScrollBars();
}

Point DiagramArea::ScrollPosition() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

void DiagramArea::UpdateScrollBars() {
    const QSize page = viewport()->size();
    auto fit = [](QScrollBar* bar, int total, int pageSize) {
        // A diagram smaller than the viewport gets range 0 and cannot scroll; 1200 wide in an
        // 800-pixel viewport gives range 0 to 400, page step 800 and single step 80.
        bar->setRange(0, std::max(0, total - pageSize));
        bar->setPageStep(std::max(1, pageSize));
        bar->setSingleStep(std::max(1, pageSize / 10));
    };
    fit(horizontalScrollBar(), diagramSize_.cx, page.width());
    fit(verticalScrollBar(), diagramSize_.cy, page.height());
}

void DiagramArea::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // Only the damaged rectangle, in viewport coordinates, is passed to the view.
    view_.OnDraw(painter, event->rect());
}

void DiagramArea::mousePressEvent(QMouseEvent* event) {
    // Only a left press reaches the view; the right button acts on release.
    if (event->button() != Qt::LeftButton) return;
    // Clicking gives the area the focus, so the key releases that follow come here.
    setFocus(Qt::MouseFocusReason);
    view_.OnLButtonDown(MouseFlagsOf(event->buttons(), event->modifiers()), event->position().toPoint());
}

void DiagramArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    view_.OnLButtonDblClk(MouseFlagsOf(event->buttons(), event->modifiers()), event->position().toPoint());
}

void DiagramArea::mouseReleaseEvent(QMouseEvent* event) {
    const int flags = MouseFlagsOf(event->buttons(), event->modifiers());
    // The flags come from the buttons still held after the release, so the released button is not
    // among them.
    if (event->button() == Qt::LeftButton) view_.OnLButtonUp(flags, event->position().toPoint());
    if (event->button() == Qt::RightButton)
        view_.OnRButtonUp(flags, event->position().toPoint(), event->globalPosition().toPoint());
}

void DiagramArea::mouseMoveEvent(QMouseEvent* event) {
    view_.OnMouseMove(MouseFlagsOf(event->buttons(), event->modifiers()), event->position().toPoint());
}

void DiagramArea::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKeyOf(event->key());
    // Arrow presses are taken and dropped so the scroll area does not scroll by them; the view
    // sees arrows only on release. The test needs the four arrow codes to lie between Left and
    // Down.
    if (key >= VirtualKey::Left && key <= VirtualKey::Down) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void DiagramArea::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeated releases are skipped, so a key held down gives one OnKeyUp.
    if (event->isAutoRepeat()) return;
    view_.OnKeyUp(VirtualKeyOf(event->key()));
}

bool DiagramArea::viewportEvent(QEvent* event) {
    // Keys sent to the viewport itself are the area's.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::KeyPress) {
        // Key events on the viewport go through the area's own handlers, and returning true keeps
        // the viewport from handling them again.
        QAbstractScrollArea::event(event);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void DiagramArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The view paints at the new scroll position when the repaint comes.
void DiagramArea::scrollContentsBy(int, int) { viewport()->update(); }

int MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    // Buttons and modifiers become independent bits; a left drag with Shift held sets LeftButton
    // and Shift.
    int flags = 0;
    if (buttons & Qt::LeftButton) flags |= MouseFlag::LeftButton;
    if (buttons & Qt::RightButton) flags |= MouseFlag::RightButton;
    if (buttons & Qt::MiddleButton) flags |= MouseFlag::MiddleButton;
    if (modifiers & Qt::ShiftModifier) flags |= MouseFlag::Shift;
    if (modifiers & Qt::ControlModifier) flags |= MouseFlag::Control;
    return flags;
}

int VirtualKeyOf(int qtKey) {
    static constexpr std::array<std::pair<int, int>, 16> kKeys{{
        {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},       {Qt::Key_Return, 13},  {Qt::Key_Enter, 13},
        {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},        {Qt::Key_Home, 36},     {Qt::Key_Left, VirtualKey::Left},
        {Qt::Key_Up, VirtualKey::Up}, {Qt::Key_Right, VirtualKey::Right}, {Qt::Key_Down, VirtualKey::Down},
        {Qt::Key_Insert, 45},     {Qt::Key_Delete, VirtualKey::Delete},
    }};
    // Letters and digits are their upper-case character codes.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
    // Function keys map in sequence from 112; F5 gives 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    for (const auto& [key, code] : kKeys) {
        if (key == qtKey) return code;
    }
    // Any key not listed gives 0.
    return 0;
}
