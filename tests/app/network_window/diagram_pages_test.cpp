/*
 * Tests how a diagram is split into printed pages. The shorter side of the paper always spans 1000
 * units. The longer side follows the ratio of the printer's pixels. The diagram's width and
 * height, each divided by the page size and rounded up, give the columns and rows. Pages are
 * numbered from 1, running across a row and then down to the next row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "diagram_pages.h"

namespace {

TEST(DiagramPages, ADiagramTwoAndAHalfPagesWideAndOnePointTwoHighTakesSixPagesAcrossThenDown) {
    // 198 mm across is 1000 units; the longer side follows the pixels.
    const DiagramPages pages({{198, 297}, {2000, 3000}}, {2500, 1800});
    // 3000 / 2000 pixels scales the 1000-unit short side to 1500 on the long side.
    EXPECT_EQ(pages.PageSize(), (Size{1000, 1500}));
    EXPECT_EQ(pages.Extent(), 1000);
    // 2500 / 1000 rounds up to 3 columns, and 1800 / 1500 rounds up to 2 rows.
    EXPECT_EQ(pages.Columns(), 3);
    EXPECT_EQ(pages.Rows(), 2);
    ASSERT_EQ(pages.Count(), 6);
    const std::vector<Point> origins{{0, 0}, {1000, 0}, {2000, 0}, {0, 1500}, {1000, 1500}, {2000, 1500}};
    for (int page = 1; page <= pages.Count(); ++page) EXPECT_EQ(pages.Origin(page), origins[page - 1]) << page;
}

TEST(DiagramPages, PagesFollowThePapersShorterSideAndPixels) {
    struct Case {
        const char* what;
        PrinterPage printer;
        Size diagram;
        Size page;
        int columns;
        int rows;
    };
    // A4: 210 mm against 198 gives 1060 units across, and 1060 * 7016 / 4960 gives 1499 down, both
    // cut to whole units. A page with no size still takes 1 unit each way, so a 3 by 2 diagram
    // needs 3 by 2 pages. The largest diagram caps both columns and rows at kMostPages.
    const Case cases[] = {
        {"landscape", {{297, 198}, {3000, 2000}}, {2500, 1800}, {1500, 1000}, 2, 2},
        {"an exact fit", {{198, 297}, {2000, 3000}}, {2000, 1500}, {1000, 1500}, 2, 1},
        {"one unit more", {{198, 297}, {2000, 3000}}, {2001, 1501}, {1000, 1500}, 3, 2},
        {"A4 at 600 dpi", {{210, 297}, {4960, 7016}}, {110, 110}, {1060, 1499}, 1, 1},
        {"a square page", {{198, 198}, {500, 500}}, {1000, 1000}, {1000, 1000}, 1, 1},
        {"a page of no size", {{0, 0}, {0, 0}}, {3, 2}, {1, 1}, 3, 2},
        {"a diagram past every page number", {{198, 297}, {2000, 3000}}, {2000000000, 2000000000}, {1000, 1500},
         DiagramPages::kMostPages, DiagramPages::kMostPages},
    };
    for (const Case& c : cases) {
        const DiagramPages pages(c.printer, c.diagram);
        EXPECT_EQ(pages.PageSize(), c.page) << c.what;
        EXPECT_EQ(pages.Extent(), std::min(c.page.cx, c.page.cy)) << c.what;
        EXPECT_EQ(pages.Columns(), c.columns) << c.what;
        EXPECT_EQ(pages.Rows(), c.rows) << c.what;
        // The product is formed in long long, so capped columns times rows cannot overflow int
        // before the cap is applied.
        EXPECT_EQ(pages.Count(), std::min(static_cast<long long>(c.columns) * c.rows, 1LL * DiagramPages::kMostPages))
            << c.what;
    }
}

}  // namespace
