/*
 * Checks conversions between the program's colour types and Qt colours. It covers the packed
 * colour reference, system colours read from a palette, and the choice of a text colour readable
 * on a given ground by contrast ratio.
 */
#include <gtest/gtest.h>

#include "qt_colors.h"

namespace {

TEST(QtColors, ColorRefKeepsRedInTheLowestByte) {
    EXPECT_EQ(ToQColor(Rgb(10, 20, 30)), QColor(10, 20, 30));
    // 10, 20, 30 pack as 0x1E140A, with red in bits 0–7 and blue in bits 16–23. Alpha is dropped.
    EXPECT_EQ(ToColorRef(QColor(10, 20, 30)), ColorRef{0x1E140A});
    EXPECT_EQ(ToColorRef(QColor(10, 20, 30, 40)), ColorRef{0x1E140A});
}

TEST(QtColors, SystemColoursComeFromThePalette) {
    struct Case {
        SystemColor color;
        QPalette::ColorRole role;
    };
    const Case cases[] = {
        {SystemColor::ButtonFace, QPalette::Button},      {SystemColor::ButtonText, QPalette::ButtonText},
        {SystemColor::ButtonShadow, QPalette::Dark},      {SystemColor::ButtonHighlight, QPalette::Light},
        {SystemColor::Light3D, QPalette::Midlight},       {SystemColor::DarkShadow3D, QPalette::Shadow},
        {SystemColor::Window, QPalette::Base},            {SystemColor::WindowText, QPalette::WindowText},
        {SystemColor::Highlight, QPalette::Highlight},    {SystemColor::HighlightText, QPalette::HighlightedText},
        {SystemColor::InfoBackground, QPalette::ToolTipBase},
    };
    QPalette palette;
    int shade = 0;
    // Each role gets its own red shade, from 20 to 220, so mapping a colour to the wrong role
    // shows up as a mismatch.
    for (const Case& c : cases) palette.setColor(QPalette::Active, c.role, QColor(shade += 20, 1, 2));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));

    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.color));
        EXPECT_EQ(PaletteRoleOf(c.color), c.role);
        EXPECT_EQ(SystemQColor(c.color, palette), palette.color(QPalette::Active, c.role));
    }
    // Gray text comes from the disabled window-text colour, not from the active group.
    EXPECT_EQ(SystemQColor(SystemColor::GrayText, palette), QColor(128, 128, 128));
}

TEST(QtColors, TextTakesTheColourThatReadsOnItsGround) {
    // Black and white give the maximum ratio of 21 in either order, and equal colours give 1.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(53, 53, 53), QColor(53, 53, 53)), 1.0, 1e-9);
    struct Case {
        QColor ground;
        QColor text;
    };
    const Case cases[] = {
        {Qt::white, Qt::black},          {QColor(255, 255, 224), Qt::black}, {Qt::yellow, Qt::black},
        {QColor(192, 192, 192), Qt::black}, {Qt::black, Qt::white},         {QColor(53, 53, 53), Qt::white},
        {QColor(0, 0, 139), Qt::white},  {QColor(0x38, 0x8E, 0x8E), Qt::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground.name().toStdString());
        EXPECT_EQ(TextColorOn(c.ground), c.text);
    }
    // Black labels on a dark list give way; red ones still read there.
    const QColor darkBase(42, 42, 42);
    // The first colour is kept when it reads on the ground. Otherwise the third colour is
    // returned.
    EXPECT_EQ(ReadableTextColor(Qt::black, darkBase, Qt::white), QColor(Qt::white));
    EXPECT_EQ(ReadableTextColor(Qt::red, darkBase, Qt::white), QColor(Qt::red));
    EXPECT_EQ(ReadableTextColor(Qt::black, Qt::white, Qt::white), QColor(Qt::black));
}

}  // namespace
