#include "orv_canvas_ui/src/features/design/screen/images/design_screen_immagini_del_grigio.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"

namespace orv::ui {
namespace {

// A free canvas at (3000, 3000) holding one image; the editor's mother sheet at (3200, 3200)
// is at (200, 200) on it.
std::optional<ImmaginiDelGrigio> overlayWithImageAt(QRectF rect, bool freeCanvas = true) {
  DesignScreenState state{DesignScreenServices{}};
  CanvasStateAccessors a(state);
  auto sheets = std::make_shared<std::vector<DesignCanvasSheetPtr>>(a._canvasSheets()->items());
  auto free = std::make_shared<DesignCanvasSheet>();
  free->freeCanvas = freeCanvas;
  free->sceneOrigin = QPointF(3000, 3000);
  free->frameSize = QSizeF(2000, 2000);
  auto image = std::make_shared<ImageElement>();
  image->position = rect.topLeft();
  image->size = rect.size();
  free->layers->items().front()->images.push_back(image);
  sheets->push_back(free);
  a._canvasSheets(sheets);
  return DesignScreenImmaginiDelGrigio(state)._immaginiDelGrigioSuiFogli();
}

TEST(DesignScreenImmaginiDelGrigio, OnlyImagesOverlappingAMotherSheetAreDrawnOverIt) {
  const struct {
    const char* name;
    QRectF image;
    bool freeCanvas;
    bool overlay;
  } cases[] = {
      {"touches the sheet's left edge", QRectF(100, 300, 100, 50), true, false},
      {"overlaps by one unit", QRectF(101, 300, 100, 50), true, true},
      {"far away", QRectF(1500, 1500, 10, 10), true, false},
      {"no free canvas", QRectF(101, 300, 100, 50), false, false},
  };
  for (const auto& c : cases) {
    const auto overlay = overlayWithImageAt(c.image, c.freeCanvas);
    EXPECT_EQ(overlay.has_value(), c.overlay) << c.name;
    if (!overlay) continue;
    ASSERT_EQ(overlay->fogli.size(), 1u);
    EXPECT_EQ(overlay->fogli.front().topLeft(), QPointF(200, 200));
    ASSERT_EQ(overlay->layers.size(), 1u);
    EXPECT_TRUE(overlay->layers.front()->strokes.empty());
    EXPECT_EQ(overlay->layers.front()->images.size(), 1u);
  }
}

}  // namespace
}  // namespace orv::ui
