#pragma once

#include <array>

#include <QAbstractButton>
#include <QImage>
#include <QString>

// A button drawn from four faces: up, pressed, focused, disabled. They are
// cut side by side from one image, or drawn around a glyph when the image
// is an SVG (see button_faces.h), at the screen's pixels per point. The
// standard button colours (black, dark grey 0x808080, light grey 0xC0C0C0,
// white) are drawn in the palette's button colours, and follow them when
// the palette changes.
class CMappedBitmapButton : public QAbstractButton {
    Q_OBJECT

public:
    enum Face { Up = 0, Pressed = 1, Focused = 2, Disabled = 3 };

    explicit CMappedBitmapButton(QWidget* parent = nullptr);

    // Drops the faces it had; false when the image cannot be read.
    bool LoadBitmap(const QString& imagePath);
    // Loads and sizes the button to one face; on failure the button keeps
    // its size.
    bool AutoLoad(const QString& imagePath);

    bool HasFaces() const { return !faces_[0].isNull(); }
    // In points.
    QSize FaceSize() const { return faces_[0].deviceIndependentSize().toSize(); }
    // The face a paint shows now.
    Face CurrentFace() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool MakeFaces();
    bool DrawsAroundGlyph() const { return imagePath_.endsWith(".svg", Qt::CaseInsensitive); }

    QString imagePath_;
    std::array<QImage, 4> faces_;
};
