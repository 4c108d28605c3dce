/*
 * Keeps, for each column, the four texts with the largest summed character advances, measuring
 * each Latin-1 character once and caching its advance. Add turns most texts away with one
 * comparison, and Keep maintains the set and its threshold.
 */
#include "widest_texts.h"

#include <algorithm>

WidestTexts::WidestTexts(const QFont& font) : metrics_(font) { latin1_.fill(-1.0); }

qreal WidestTexts::AdvanceSum(const QString& text) {
    qreal sum = 0.0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Characters beyond Latin-1 are not cached and are measured every time.
        if (code >= latin1_.size()) {
            sum += metrics_.horizontalAdvance(c);
            continue;
        }
        qreal& advance = latin1_[code];
        if (advance < 0.0) advance = metrics_.horizontalAdvance(c);
        sum += advance;
    }
    return sum;
}

void WidestTexts::Add(int column, const QString& text) {
    // Negative columns are ignored, and a new column index grows the vector with empty columns.
    if (column < 0) return;
    const auto index = static_cast<std::size_t>(column);
    if (index >= columns_.size()) columns_.resize(index + 1);
    Column& kept = columns_[index];
    const qreal advance = AdvanceSum(text);
    // Most texts of a long column are no wider than those kept: one
    // comparison turns them away.
    if (kept.kept.size() == kKept && advance <= kept.threshold) return;
    Keep(kept, advance, text);
}

void WidestTexts::Keep(Column& column, qreal advance, const QString& text) {
    // A text kept twice would be measured twice.
    for (const Candidate& candidate : column.kept) {
        if (candidate.advance == advance && candidate.text == text) return;
    }
    if (column.kept.size() < kKept) {
        column.kept.push_back({advance, text});
    } else {
        *std::ranges::min_element(column.kept, {}, &Candidate::advance) = {advance, text};
    }
    // Example: with kept advances 10, 20, 30 and 40, a text of 25 replaces the 10 and the
    // threshold becomes 20.
    if (column.kept.size() == kKept) column.threshold = std::ranges::min(column.kept, {}, &Candidate::advance).advance;
}

std::vector<QString> WidestTexts::Of(int column) const {
    std::vector<QString> texts;
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return texts;
    for (const Candidate& candidate : columns_[static_cast<std::size_t>(column)].kept) texts.push_back(candidate.text);
    return texts;
}
