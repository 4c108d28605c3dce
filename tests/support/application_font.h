#pragma once

#include <QApplication>
#include <QFont>

// The application's font for the life of a test, as a desktop set to a
// larger font would give it.
class ApplicationFont {
public:
    explicit ApplicationFont(int pointSize) {
        QFont font = saved_;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(saved_); }
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

private:
    QFont saved_ = QApplication::font();
};
