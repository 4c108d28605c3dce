#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFontMetricsF>

#include "widest_texts.h"

namespace {

qreal Widest(const std::vector<QString>& texts, const QFontMetricsF& metrics) {
    qreal widest = 0.0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Among a column of thousands, the few kept hold the widest text in the
// font, wherever it stands and whatever its length; columns are apart, and
// a text repeated down a column is kept (and so measured) once.
TEST(WidestTexts, KeepTheWidestOfEachColumnWhereverItStands) {
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    std::vector<QString> numbers;
    std::vector<QString> names;
    for (int i = 0; i < 3000; ++i) {
        numbers.push_back(QString::asprintf("%.3f", (i % 7 == 0 ? -1.0 : 1.0) * i * 0.37));
        names.push_back(QString("Bus %1").arg(i));
    }
    // Fewer characters than many names, but wider glyphs.
    names[1234] = "WWMMWW";
    WidestTexts widest(font);
    for (std::size_t row = 0; row < numbers.size(); ++row) {
        widest.Add(1, numbers[row]);
        widest.Add(3, names[row]);
        widest.Add(4, "Fixed");
    }
    EXPECT_EQ(Widest(widest.Of(1), metrics), Widest(numbers, metrics));
    EXPECT_EQ(Widest(widest.Of(3), metrics), Widest(names, metrics));
    EXPECT_LE(widest.Of(1).size(), 16u);
    EXPECT_TRUE(widest.Of(2).empty());
    EXPECT_EQ(widest.Of(4), std::vector<QString>{"Fixed"});
    EXPECT_TRUE(widest.Of(-1).empty());
}

}  // namespace
