/*
 * Drawing tests for the network window's view. The first test stores the IEEE 14-bus case as a
 * document and opens it. It checks that each bus's bounding rectangle holds pixels other than the
 * background, then solves and checks that the area around each bar changes. The second test adds a
 * fake bus that records each area it is asked to draw, and checks that area for several partial
 * repaints. Both tests compare grabbed or rendered canvas pixels through the two helpers, which
 * clip the rectangle to the image before scanning.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "archive.h"
#include "archive_file.h"
#include "cdf_model.h"
#include "element_key.h"
#include "element_type.h"
#include "fake_element.h"
#include "network_view_fixture.h"
#include "power_system.h"
#include "qt_colors.h"

namespace {

using NetworkViewDrawing = NetworkViewTest;

// Returns true at the first pixel inside r, clipped to the image, that differs from background.
// Right and bottom are excluded, so an empty rectangle or one wholly off the image gives false.
bool HasOtherThan(const QImage& picture, const Rect& r, QColor background) {
    for (int y = std::max(0, r.top); y < std::min(picture.height(), r.bottom); ++y) {
        for (int x = std::max(0, r.left); x < std::min(picture.width(), r.right); ++x) {
            if (picture.pixelColor(x, y) != background) return true;
        }
    }
    return false;
}

// Only after's size clips the scan, so before must be at least as large; here both images are
// grabs of the same canvas.
bool Differs(const QImage& before, const QImage& after, const Rect& r) {
    for (int y = std::max(0, r.top); y < std::min(after.height(), r.bottom); ++y) {
        for (int x = std::max(0, r.left); x < std::min(after.width(), r.right); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) return true;
        }
    }
    return false;
}

TEST_F(NetworkViewDrawing, TheIeee14BusNetworkIsDrawnAndShowsItsResultsAfterASolve) {
    // The case drawn as a one-line diagram, stored as a document and opened
    // as the user would.
    CdfModel drawn(TEST_DATA_DIR "/case14.cdf");
    // The pixel checks below compare against this colour, so it has to differ from anything a bus
    // draws.
    drawn.model().SetBackgroundColor(Rgb(250, 250, 235));
    // Wide enough to hold all 14 buses; the canvas width assertion below depends on it.
    drawn.model().SetDiagramSize({3000, 400});
    Archive stored = Archive::ForStoring();
    drawn.model().SerializeModel(stored);
    const QString path = folder.filePath("ieee14.pf");
    SaveArchiveFile(stored, path.toStdString());

    ASSERT_TRUE(Start());
    Frame().resize(3100, 600);
    Frame().show();
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    // The document just opened owns the newest window.
    CChildFrame& window = *Windows().back();
    window.resize(3050, 500);
    auto& view = dynamic_cast<CTavrinView&>(window.View());
    IModel& model = *view.GetDocument()->GetModel();
    // The frame and window sizes above must leave at least 2800 pixels of canvas, or buses near
    // the right edge would fall outside the grab.
    ASSERT_GE(view.Canvas()->width(), 2800);

    const QColor background = ToQColor(model.GetBackgroundColor());
    const QImage before = view.Canvas()->grab().toImage();
    // The top-left corner is empty diagram, so it shows the background colour.
    EXPECT_EQ(before.pixelColor(0, 0), background);
    for (const auto& [number, bus] : drawn.Buses()) {
        // Keys survive storing and reopening, so each drawn bus's key finds its counterpart in the
        // opened model.
        IElement* shown = model.FindByKey(bus->GetKey());
        ASSERT_NE(shown, nullptr) << number;
        EXPECT_TRUE(HasOtherThan(before, shown->GetBoundingRect(), background)) << "bus " << number;
    }

    // No file path is passed in any of the three arguments; a return of 1 is what the tests take
    // as solved.
    ASSERT_EQ(model.RunSolver(nullptr, nullptr, nullptr), 1);
    const QImage after = view.Canvas()->grab().toImage();
    EXPECT_EQ(after.pixelColor(0, 0), background);
    // Every bus's voltage label, under its bar, shows the solution. The
    // starting voltage shows before; the slack's magnitude and angle are the
    // same after, its generation label beside the bar changes.
    for (const auto& [number, bus] : drawn.Buses()) {
        const Rect bar = model.FindByKey(bus->GetKey())->GetBoundingRect();
        // The bar is widened by 70 on each side and by 20 below; for example, a bar {100, 100,
        // 110, 140} gives {30, 100, 180, 160}.
        const Rect labels{bar.left - 70, bar.top, bar.right + 70, bar.bottom + 20};
        // The strip under the bar, from 20 left of it to 60 right of it, must hold drawing after
        // the solve.
        EXPECT_TRUE(HasOtherThan(after, Rect{bar.left - 20, bar.bottom, bar.right + 60, bar.bottom + 20},
                                 background))
            << "bus " << number;
        // A change anywhere in the wider area counts, so the label text may move within it.
        EXPECT_TRUE(Differs(before, after, labels)) << "bus " << number;
    }
}

// A repaint of part of the window draws only the elements meeting that
// part (grown by the margin every drawn area has), within the window.
TEST_F(NetworkViewDrawing, ARepaintVisitsOnlyWhatMeetsTheRepaintedPart) {
    CTavrinView& view = OpenNetwork(false);
    auto& model = dynamic_cast<PowerSystem&>(*view.GetDocument()->GetModel());
    // The fake bus records each area it is asked to draw. Its rectangle {100, 100, 110, 140} lies
    // outside the first two repaint areas.
    auto* bus = new FakeElement(ElementType::Bus, Category::Bus, model.NewKey(Category::Bus, false), {100, 100, 110, 140});
    ASSERT_TRUE(model.AddElement(bus));
    QWidget* canvas = view.Canvas();
    // Only the render target; its contents are never read.
    QImage image(canvas->size(), QImage::Format_RGB32);

    struct Case {
        QRect repainted;
        Rect asked;
    };
    // Each asked area is the repainted QRect, cut to the canvas and grown by 10 on every side,
    // written as left, top, right, bottom. For example, (30, 40, 20, 10) covers 30..50 by 40..50,
    // which gives {20, 30, 60, 60}. The second rectangle spans -50..30 by -50..20; cut to {0, 0,
    // 30, 20}, it gives {-10, -10, 40, 30}.
    const Case cases[] = {
        {QRect(30, 40, 20, 10), Rect{20, 30, 60, 60}},
        {QRect(-50, -50, 80, 70), Rect{-10, -10, 40, 30}},
        {canvas->rect(), Rect{-10, -10, canvas->width() + 10, canvas->height() + 10}},
    };
    for (const Case& c : cases) {
        // Cleared so that each case sees only the requests of its own render.
        bus->areasAsked.clear();
        canvas->render(&image, QPoint(), QRegion(c.repainted));
        // Each render records exactly one request, and that request carries the grown area.
        ASSERT_EQ(bus->areasAsked.size(), 1u);
        EXPECT_EQ(bus->areasAsked[0], c.asked);
    }
}

}  // namespace
