/*
 * Keeps a preview's page, spread and zoom as plain numbers and applies each command to them, with
 * no window involved. A command changes currentPage_, pagesShown_ or zoom_, and the caller then
 * reads the Can tests, PagesOnShow and ScrollBar to redraw. SetZoom puts pagesShown_ to 1 when
 * zoomed and back to zoomedOutPages_ otherwise, which moves LastStartPage and SpreadLimit with it.
 */
#include "preview_state.h"

#include <algorithm>

namespace {

// Past these the page numbers do not fit the scroll bar's old 16-bit
// range, and the bar is hidden.
constexpr int kScrollablePages = 0x8000;
constexpr int kScrollableSpan = 0x7FFF;

}  // namespace

bool PreviewState::skipNextWheelStep_ = false;

// The initialisers read earlier members, so they rely on the declaration order: lastPage_ before
// currentPage_, mostPages_ before pagesShown_.
PreviewState::PreviewState(int firstPage, int lastPage, int currentPage, int& defaultPages, int mostPages,
                           int openingPages)
    : firstPage_(firstPage),
      lastPage_(std::max(lastPage, firstPage)),
      currentPage_(std::clamp(currentPage, firstPage_, lastPage_)),
      defaultPages_(defaultPages),
      mostPages_(std::clamp(mostPages, 1, kMostPages)),
      pagesShown_(std::clamp(openingPages != 0 ? openingPages : defaultPages, 1, mostPages_)),
      zoomedOutPages_(pagesShown_) {}

int PreviewState::PagesOnShow() const { return std::min(pagesShown_, lastPage_ - currentPage_ + 1); }

bool PreviewState::CanTogglePages() const {
    return !Zoomed() && mostPages_ != 1 && (lastPage_ >= 2 || pagesShown_ >= 2);
}

void PreviewState::NextPage() {
    if (CanGoNext()) ++currentPage_;
}

void PreviewState::PreviousPage() {
    if (CanGoPrevious()) --currentPage_;
}

void PreviewState::GoToPage(int page) { currentPage_ = std::clamp(page, firstPage_, lastPage_); }

void PreviewState::TogglePages() {
    if (!CanTogglePages()) return;
    // Flips 1 and 2; defaultPages_ is the caller's int, so the next preview opens with this
    // spread.
    pagesShown_ = 3 - pagesShown_;
    defaultPages_ = pagesShown_;
    zoomedOutPages_ = pagesShown_;
    AdjustCurrentPage();
}

void PreviewState::ZoomIn() {
    if (zoom_ == PreviewZoom::Out) {
        SetZoom(PreviewZoom::Middle);
    } else if (zoom_ == PreviewZoom::Middle) {
        SetZoom(PreviewZoom::In);
    }
}

void PreviewState::ZoomOut() {
    // Only when leaving Middle for Out: one page is shown then, so with two places SpreadLimit is
    // 2, and page 5 becomes 4 before SetZoom brings the zoomed-out spread back.
    if (currentPage_ > SpreadLimit() && currentPage_ > 1 && zoom_ == PreviewZoom::Middle) --currentPage_;
    if (zoom_ == PreviewZoom::In) {
        SetZoom(PreviewZoom::Middle);
    } else if (zoom_ == PreviewZoom::Middle) {
        SetZoom(PreviewZoom::Out);
    }
}

void PreviewState::ClickPage(int place) {
    if (place < 0 || place >= PagesOnShow()) return;
    currentPage_ += place;
    // The enum's values 0 to 2 make the +1 step; In wraps to Out.
    SetZoom(zoom_ == PreviewZoom::In ? PreviewZoom::Out : static_cast<PreviewZoom>(static_cast<int>(zoom_) + 1));
    if (!Zoomed()) AdjustCurrentPage();
}

int PreviewState::Wheel(int delta) {
    if (Zoomed()) return delta;
    if (skipNextWheelStep_) {
        skipNextWheelStep_ = false;
        return 0;
    }
    if (delta > 0 && currentPage_ > 1) {
        --currentPage_;
    } else if (delta < 0 && currentPage_ < LastStartPage()) {
        ++currentPage_;
    }
    // The next unzoomed step, in any preview, is swallowed, so one page turns per two steps.
    skipNextWheelStep_ = true;
    return 0;
}

PageScrollBar PreviewState::ScrollBar() const {
    PageScrollBar bar;
    if (lastPage_ >= kScrollablePages || lastPage_ - firstPage_ > kScrollableSpan) return bar;
    bar.shown = true;
    bar.minimum = firstPage_;
    // max keeps the range from inverting when the document has fewer pages than the spread.
    bar.maximum = std::max(firstPage_, LastStartPage());
    bar.value = currentPage_;
    return bar;
}

void PreviewState::AdjustCurrentPage() {
    if (currentPage_ > SpreadLimit() && currentPage_ > 1) --currentPage_;
}

void PreviewState::SetZoom(PreviewZoom zoom) {
    zoom_ = zoom;
    // Zoomed, one page fills the window; zoomed out, the spread comes back.
    pagesShown_ = Zoomed() ? 1 : zoomedOutPages_;
}
