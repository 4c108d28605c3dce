#pragma once

#include <array>
#include <vector>

#include <QFontMetricsF>
#include <QString>

// Picks out, as a list is filled, the few texts of each column that are
// widest in a font, so that only those need measuring exactly: shaping
// every cell of a large network's thousands of rows would cost more than
// filling them. Texts are compared by the sum of their characters'
// advances, which kerning and shaping change by far less than the gap to
// the widest few.
class WidestTexts {
public:
    explicit WidestTexts(const QFont& font);

    void Add(int column, const QString& text);
    // The widest texts of the column seen so far, each once, in no order.
    std::vector<QString> Of(int column) const;

private:
    struct Candidate {
        qreal advance;
        QString text;
    };
    struct Column {
        std::vector<Candidate> kept;
        // The advance a text must pass to be kept once `kept` is full:
        // the narrowest kept one's.
        qreal threshold = 0.0;
    };
    static constexpr std::size_t kKept = 4;

    qreal AdvanceSum(const QString& text);
    static void Keep(Column& column, qreal advance, const QString& text);

    QFontMetricsF metrics_;
    // Advances of the Latin-1 characters met, -1 until measured.
    std::array<qreal, 256> latin1_;
    // By column.
    std::vector<Column> columns_;
};
