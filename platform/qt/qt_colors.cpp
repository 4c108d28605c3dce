/*
 * Converts colours between ColorRef and QColor, maps the system colour numbers onto palette roles,
 * and picks text colours by contrast. SystemQColor reads the role from the active group, or the
 * disabled group for GrayText, and GetSysColor turns the application palette's answer into a
 * ColorRef. ContrastRatio builds on RelativeLuminance, and TextColorOn and ReadableTextColor both
 * build on ContrastRatio.
 */
#include "qt_colors.h"

#include <cmath>

#include <QGuiApplication>

QColor ToQColor(ColorRef color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

ColorRef ToColorRef(const QColor& color) {
    // toRgb converts colours held in other specs, such as HSV, before their channels are read.
    QColor rgb = color.toRgb();
    return Rgb(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
               static_cast<std::uint8_t>(rgb.blue()));
}

QPalette::ColorRole PaletteRoleOf(SystemColor color) {
    switch (color) {
        case SystemColor::Window:
        case SystemColor::Background:
        case SystemColor::AppWorkspace:
            return QPalette::Base;
        case SystemColor::WindowText:
        case SystemColor::MenuText:
        case SystemColor::CaptionText:
        case SystemColor::GrayText:
            return QPalette::WindowText;
        case SystemColor::Highlight:
        case SystemColor::MenuHighlight:
        case SystemColor::ActiveCaption:
        case SystemColor::GradientActiveCaption:
        case SystemColor::HotLight:
            return QPalette::Highlight;
        case SystemColor::HighlightText:
            return QPalette::HighlightedText;
        case SystemColor::ButtonText:
        case SystemColor::InactiveCaptionText:
            return QPalette::ButtonText;
        case SystemColor::ButtonShadow:
        case SystemColor::WindowFrame:
            return QPalette::Dark;
        case SystemColor::DarkShadow3D:
            return QPalette::Shadow;
        case SystemColor::ButtonHighlight:
            return QPalette::Light;
        case SystemColor::Light3D:
            return QPalette::Midlight;
        case SystemColor::InfoText:
            return QPalette::ToolTipText;
        case SystemColor::InfoBackground:
            return QPalette::ToolTipBase;
        case SystemColor::ScrollBar:
        case SystemColor::Menu:
        case SystemColor::MenuBar:
        case SystemColor::ActiveBorder:
        case SystemColor::InactiveBorder:
        case SystemColor::InactiveCaption:
        case SystemColor::GradientInactiveCaption:
        case SystemColor::ButtonFace:
            // These colours, and any number outside the listed ones, fall through to
            // QPalette::Button.
            break;
    }
    return QPalette::Button;
}

QColor SystemQColor(SystemColor color, const QPalette& palette) {
    QPalette::ColorGroup group =
        color == SystemColor::GrayText ? QPalette::Disabled : QPalette::Active;
    return palette.color(group, PaletteRoleOf(color));
}

QColor SystemQColor(SystemColor color) { return SystemQColor(color, QGuiApplication::palette()); }

ColorRef GetSysColor(SystemColor color) { return ToColorRef(SystemQColor(color)); }

namespace {

// The light a colour gives off, 0 for black to 1 for white, from its
// gamma-encoded sRGB channels.
double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    auto linear = [](double channel) {
        // The sRGB decoding curve: a channel of 0.5 gives about 0.214.
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so white gives 1 and black gives 0.
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    // Adding 0.05 keeps black from giving a zero divisor: white on black gives 1.05 / 0.05 = 21.
    const double first = RelativeLuminance(a) + 0.05;
    const double second = RelativeLuminance(b) + 0.05;
    // The larger value is divided by the smaller, so the order of the arguments does not matter
    // and the ratio is at least 1.
    return first > second ? first / second : second / first;
}

QColor TextColorOn(const QColor& ground) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Ties go to black. On mid-grey (channels 0.5, luminance about 0.214), black gives about 5.28
    // and white about 3.98, so black is chosen.
    return ContrastRatio(black, ground) >= ContrastRatio(white, ground) ? black : white;
}

QColor ReadableTextColor(const QColor& wanted, const QColor& ground, const QColor& fallback) {
    // The test is at or above, so a contrast of exactly 3.0 keeps `wanted`.
    return ContrastRatio(wanted, ground) >= kReadableContrast ? wanted : fallback;
}
