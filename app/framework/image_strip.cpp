#include "image_strip.h"

#include <algorithm>

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>

#include "qt_colors.h"

namespace {

// Each cell is drawn at these sizes, so that an icon stays sharp on larger
// buttons and on screens with more pixels per point.
constexpr int kScales[] = {1, 2};

// The ink the bars' pictures are drawn in; their paper is white.
constexpr QRgb kInk = qRgb(0x22, 0x22, 0x22);
// The most the channels of a grey may differ by: the paper of the network
// picture is a grey with a hint of blue.
constexpr int kGreySpread = 32;
// How far a step moves a coloured part towards the text colour.
constexpr double kLighteningStep = 0.1;

std::vector<QIcon> CutStrip(QSvgRenderer& renderer) {
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.height() <= 0) return {};
    const int cell = size.height();
    const int count = size.width() / cell;
    std::vector<QIcon> icons(static_cast<size_t>(count));
    for (int scale : kScales) {
        QPixmap strip(size * scale);
        strip.fill(Qt::transparent);
        {
            QPainter painter(&strip);
            renderer.render(&painter);
        }
        for (int i = 0; i < count; ++i) {
            icons[static_cast<size_t>(i)].addPixmap(strip.copy(i * cell * scale, 0, cell * scale, cell * scale));
        }
    }
    return icons;
}

QColor Mix(const QColor& from, const QColor& to, double share) {
    auto channel = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(channel(from.redF(), to.redF())),
                            static_cast<float>(channel(from.greenF(), to.greenF())),
                            static_cast<float>(channel(from.blueF(), to.blueF())));
}

// A colour of a picture drawn for a light ground, as it is drawn on a dark
// one: a grey takes its place on the ramp from text to button colour that
// the ink and the paper mark out; a colour keeps its hue, lightened until
// it reads.
QColor OnDarkGround(const QColor& drawn, const QColor& text, const QColor& face) {
    const int spread = std::max({drawn.red(), drawn.green(), drawn.blue()}) -
                       std::min({drawn.red(), drawn.green(), drawn.blue()});
    if (spread <= kGreySpread) {
        const double paperShare = (qGray(drawn.rgb()) - qGray(kInk)) / static_cast<double>(0xFF - qGray(kInk));
        return Mix(text, face, std::clamp(paperShare, 0.0, 1.0));
    }
    QColor shown = drawn;
    for (double share = kLighteningStep; ContrastRatio(shown, face) < kReadableContrast && share <= 1.0;
         share += kLighteningStep) {
        shown = Mix(drawn, text, share);
    }
    return shown;
}

// The colours are swapped in the SVG itself, before it is drawn, so that
// antialiased edges blend the colours shown.
QByteArray WithColorsOnDarkGround(const QByteArray& svg, const QColor& text, const QColor& face) {
    static const QRegularExpression kColor("#(?:[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})\\b");
    const QString source = QString::fromUtf8(svg);
    QString mapped;
    qsizetype done = 0;
    for (auto match = kColor.globalMatch(source); match.hasNext();) {
        const QRegularExpressionMatch color = match.next();
        mapped += source.mid(done, color.capturedStart() - done);
        mapped += OnDarkGround(QColor(color.captured()), text, face).name();
        done = color.capturedEnd();
    }
    return (mapped + source.mid(done)).toUtf8();
}

}  // namespace

std::vector<QIcon> LoadImageStrip(const QString& path) {
    Q_INIT_RESOURCE(shell_images);
    QSvgRenderer renderer(path);
    return CutStrip(renderer);
}

std::vector<QIcon> LoadImageStrip(const QString& path, const QPalette& palette) {
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
    if (ContrastRatio(QColor(kInk), face) >= kReadableContrast) return LoadImageStrip(path);
    Q_INIT_RESOURCE(shell_images);
    QFile picture(path);
    if (!picture.open(QIODevice::ReadOnly)) return {};
    QSvgRenderer renderer(WithColorsOnDarkGround(picture.readAll(), text, face));
    return CutStrip(renderer);
}
