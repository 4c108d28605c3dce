#include "widest_texts.h"

#include <algorithm>

WidestTexts::WidestTexts(const QFont& font) : metrics_(font) { latin1_.fill(-1.0); }

qreal WidestTexts::AdvanceSum(const QString& text) {
    qreal sum = 0.0;
    for (QChar c : text) {
        if (c.unicode() >= latin1_.size()) {
            sum += metrics_.horizontalAdvance(c);
            continue;
        }
        qreal& advance = latin1_[c.unicode()];
        if (advance < 0.0) advance = metrics_.horizontalAdvance(c);
        sum += advance;
    }
    return sum;
}

void WidestTexts::Add(int column, const QString& text) {
    if (column < 0) return;
    const auto index = static_cast<std::size_t>(column);
    if (index >= candidates_.size()) candidates_.resize(index + 1);
    std::vector<Candidate>& kept = candidates_[index];
    const qreal advance = AdvanceSum(text);
    if (kept.size() < kKept) {
        kept.push_back({advance, text});
        return;
    }
    auto narrowest = std::ranges::min_element(kept, {}, &Candidate::advance);
    if (advance > narrowest->advance) *narrowest = {advance, text};
}

std::vector<QString> WidestTexts::Of(int column) const {
    std::vector<QString> texts;
    if (column < 0 || static_cast<std::size_t>(column) >= candidates_.size()) return texts;
    for (const Candidate& candidate : candidates_[static_cast<std::size_t>(column)]) texts.push_back(candidate.text);
    return texts;
}
