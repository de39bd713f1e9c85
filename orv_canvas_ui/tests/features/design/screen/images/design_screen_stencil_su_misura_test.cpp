#include "orv_canvas_ui/src/features/design/screen/images/design_screen_stencil_su_misura.h"

#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/features/design/workspace/stencil_versioni.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// One sheet `paintWidth` paint pixels and 210 mm wide, holding a selected 420 x 630 image
// whose left half is red and right half blue.
struct OnSizeEditor : testing::StrokeEditor {
  explicit OnSizeEditor(double paintWidth = 840) {
    DesignCanvasSheetPtr sheet = (*a._canvasSheets())[0];
    sheet->frameSize = QSizeF(paintWidth, paintWidth * 297 / 210);
    sheet->docWidthMm = 210;
    sheet->docHeightMm = 297;
    state._docWidthMm = 210;
    state._docHeightMm = 297;
    image = std::make_shared<ImageElement>();
    QImage pixels(42, 63, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::blue);
    for (int y = 0; y < 63; ++y)
      for (int x = 0; x < 21; ++x) pixels.setPixel(x, y, qRgb(255, 0, 0));
    image->image = pixels;
    image->size = QSizeF(420, 630);
    layer()->images.push_back(image);
    a._selectedImageId(image->id);
  }
  std::optional<StencilToSizeSource> source() {
    return orv::testing::waitTask(DesignScreenStencilSuMisura(state)._stencilSuMisuraSorgente());
  }
  ImageElementPtr image;
};

TEST(DesignScreenStencilSuMisura, TheSourceIsTheSelectedImageAtItsSizeInCentimetres) {
  OnSizeEditor e;
  std::optional<StencilToSizeSource> plain = e.source();
  ASSERT_TRUE(plain);
  EXPECT_NEAR(plain->cm.width(), 10.5, 1e-9);
  EXPECT_NEAR(plain->cm.height(), 15.75, 1e-9);
  EXPECT_EQ(plain->immagine.pixel(0, 0), qRgb(255, 0, 0));

  e.image->flipX = true;
  e.image->rotation = 0.7;
  std::optional<StencilToSizeSource> flipped = e.source();
  ASSERT_TRUE(flipped);
  EXPECT_EQ(flipped->immagine.size(), QSize(42, 63)) << "the rotation is left out";
  EXPECT_EQ(flipped->immagine.pixel(0, 0), qRgb(0, 0, 255)) << "mirrored left to right";
  EXPECT_EQ(flipped->immagine.pixel(41, 0), qRgb(255, 0, 0));

  e.image->artoStesoCm = QSizeF(30, 12);
  EXPECT_EQ(e.source()->cm, QSizeF(30, 12)) << "a flattened limb keeps its own size";

  e.a._selectedImageId(std::nullopt);
  EXPECT_FALSE(e.source());
}

TEST(DesignScreenStencilSuMisura, ASheetWithoutAScaleGivesNoSource) {
  OnSizeEditor e;
  (*e.a._canvasSheets())[0]->docWidthMm = 5;
  e.state._docWidthMm = 5;
  EXPECT_FALSE(e.source());
}

TEST(DesignScreenStencilSuMisura, FromThePhotoTheSourceIsThePhotoWhoseStencilVersionIsSelected) {
  OnSizeEditor e;
  const auto fromPhoto = [&] {
    return orv::testing::waitTask(DesignScreenStencilSuMisura(e.state)._stencilSuMisuraSorgente(true));
  };
  EXPECT_EQ(fromPhoto()->immagine.pixel(0, 0), qRgb(255, 0, 0)) << "no photo: the image itself";
  auto photo = std::make_shared<ImageElement>();
  QImage grey(20, 30, QImage::Format_ARGB32_Premultiplied);
  grey.fill(QColor(128, 128, 128));
  photo->image = grey;
  photo->size = QSizeF(200, 300);
  e.layer()->groupId = gruppoVersioniDi(photo->id);
  auto below = std::make_shared<DesignLayer>();
  below->images.push_back(photo);
  e.a._docLayers()->insert(0, below);
  const std::optional<StencilToSizeSource> source = fromPhoto();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->immagine.pixel(0, 0), qRgb(128, 128, 128));
  EXPECT_NEAR(source->cm.width(), 5, 1e-9);
  EXPECT_EQ(e.source()->immagine.pixel(0, 0), qRgb(255, 0, 0)) << "the plain source stays the version";
}

// A body picture under the selected design: only a measured, unturned, unflipped body that
// the unrotated design overlaps by more than an edge is the one the girths are taken on.
TEST(DesignScreenStencilSuMisura, TheBodyUnderTheDesignIsAMeasuredUprightBodyItOverlaps) {
  const struct {
    const char* name;
    QPointF bodyAt;
    double designRotation;
    bool bodyFlipped;
    double cmPerUnit;
    DesignLayerKind kind;
    bool found;
  } cases[] = {
      {"overlapping", {300, 300}, 0, false, 1.5, DesignLayerKind::corpo3d, true},
      {"edges touching", {420, 0}, 0, false, 1.5, DesignLayerKind::corpo3d, false},
      {"design rotated", {300, 300}, 0.1, false, 1.5, DesignLayerKind::corpo3d, false},
      {"body flipped", {300, 300}, 0, true, 1.5, DesignLayerKind::corpo3d, false},
      {"body not measured", {300, 300}, 0, false, 0, DesignLayerKind::corpo3d, false},
      {"not a body layer", {300, 300}, 0, false, 1.5, DesignLayerKind::draft, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OnSizeEditor e;
    auto body = std::make_shared<ImageElement>();
    body->position = c.bodyAt;
    body->size = QSizeF(400, 800);
    body->flipX = c.bodyFlipped;
    auto record = std::make_shared<Corpo3d>();
    record->cmPerUnita = c.cmPerUnit;
    record->pxPerUnita = 40;
    body->corpo3d = record;
    auto layer = std::make_shared<DesignLayer>();
    layer->layerKind = c.kind;
    layer->images.push_back(body);
    e.a._docLayers()->insert(0, layer);
    e.image->rotation = c.designRotation;
    const ImageElementPtr found = DesignScreenStencilSuMisura(e.state)._corpoSottoIlDisegno(*e.image);
    EXPECT_EQ(found == body, c.found);
    // These bodies name no mesh file: nothing is measured.
    EXPECT_FALSE(orv::testing::waitTask(DesignScreenStencilSuMisura(e.state)._stencilSuMisuraGiriDalCorpo()));
  }
}

TEST(DesignScreenStencilSuMisura, FlipsTurnThePictureAboutItsMiddle) {
  QImage corner(4, 2, QImage::Format_ARGB32_Premultiplied);
  corner.fill(Qt::white);
  corner.setPixel(0, 0, qRgb(0, 0, 0));
  EXPECT_EQ(conIRibaltamenti(corner, true, true).pixel(3, 1), qRgb(0, 0, 0));
  EXPECT_EQ(conIRibaltamenti(corner, false, true).pixel(0, 1), qRgb(0, 0, 0));
  EXPECT_EQ(conIRibaltamenti(corner, false, false).pixel(0, 0), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace orv::ui
