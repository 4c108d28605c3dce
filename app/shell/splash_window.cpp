/*
 * Draws the program's picture once into a pixmap at the screen's pixel ratio, then paints that
 * pixmap on every paint event. The constructor sizes the window to the picture, centres it, starts
 * a single-shot timer that hides it, and shows and paints it at once. HideSplashScreen stops the
 * timer, closes the window and updates the owner. Closing deletes the widget, and the destructor
 * then calls `gone`.
 */
#include "splash_window.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

CSplashWnd::CSplashWnd(QWidget* owner, std::function<void()> gone)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      owner_(owner),
      gone_(std::move(gone)),
      picture_(Picture(devicePixelRatioF())) {
    // Because of this attribute, the close() in HideSplashScreen deletes the widget, which runs
    // the destructor and so the `gone` callback.
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    // The size is in logical pixels: at a ratio of 2 the pixmap is 840x440 device pixels, but the
    // window is 420x220.
    setFixedSize(picture_.deviceIndependentSize().toSize());
    // Falls back to the primary screen when there is no owner or the owner is on no screen.
    QScreen* screen = owner != nullptr && owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) move(screen->geometry().center() - rect().center());
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { HideSplashScreen(); });
    timer_.start(kDisplayMilliseconds);
    show();
    // repaint() paints at once, without waiting for the event loop, so the picture shows while
    // start-up is still busy.
    repaint();
}

CSplashWnd::~CSplashWnd() {
    if (gone_) gone_();
}

void CSplashWnd::HideSplashScreen() {
    // Stopping the timer keeps a pending timeout from hiding the splash a second time before
    // deletion takes effect.
    timer_.stop();
    hide();
    close();
    if (owner_ != nullptr) owner_->update();
}

QPixmap CSplashWnd::Picture(qreal pixelRatio) {
    const QSize size(420, 220);
    // The size is scaled to device pixels; setting the ratio afterwards lets every coordinate
    // below stay logical.
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0.0, QColor(20, 60, 120));
    ground.setColorAt(1.0, QColor(10, 25, 55));
    painter.fillRect(QRect(QPoint(0, 0), size), ground);
    painter.setPen(QPen(QColor(250, 200, 60), 3));
    // A one-line diagram's motif: two buses joined by a line.
    painter.drawLine(40, 60, 40, 160);
    painter.drawLine(110, 60, 110, 160);
    painter.drawLine(40, 110, 110, 110);
    painter.setPen(Qt::white);
    QFont title("Liberation Sans");
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(140, 60, 270, 50), Qt::AlignLeft | Qt::AlignVCenter, "Quellmark");
    QFont version("Liberation Sans");
    version.setPixelSize(16);
    painter.setFont(version);
    painter.drawText(QRect(140, 115, 270, 30), Qt::AlignLeft | Qt::AlignVCenter, "Version 1.8.5");
    return picture;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}
