// The hand stencil in the editor on the GPU: opened on the selected photo, created as
// layers lying over it, filed as a stencil version, and the layer cap's own notice.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_operazioni.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/stencil_mano_record.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_gruppi.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_tela_grande.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

QImage photoOf(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x * 255 / size.width(), 90, 200));
  return image;
}

struct StencilEditor : testing::StrokeEditor {
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  ImageElementPtr photo = std::make_shared<ImageElement>();

  explicit StencilEditor(QSize pixels = QSize(64, 48)) : StrokeEditor(true) {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    PhotoGpu::_ricomincia();
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(1));
    a._tool(DrawTool::select);
    photo->position = QPointF(30, 40);
    photo->size = QSizeF(120, 60);
    photo->rotation = 0.3;
    photo->flipX = true;
    photo->image = photoOf(pixels);
    layer(0)->images.push_back(photo);
    a._selectedImageId(photo->id);
    host.setChild(screen);
    host.resize(600, 500);
    host.show();
    state._screenWidget = screen;
  }
  ~StencilEditor() { DesignScreenFotoPro(state)._stencilManoChiudi(); }
  DesignScreenFotoPro pro() { return DesignScreenFotoPro(state); }
  StencilManoSession& session() { return state._stencilManoSession; }
  std::vector<ImageElementPtr> newImages() {
    std::vector<ImageElementPtr> out;
    for (std::size_t i = 0; i < a._docLayers()->length(); ++i)
      for (const ImageElementPtr& image : (*a._docLayers())[i]->images)
        if (image != photo) out.push_back(image);
    return out;
  }
  QString text(const char* key) const { return S::current()->t(QLatin1String(key)); }
};

TEST(HandStencilInTheEditor, OneTapRealismMakesOneLayerOverThePhotoFiledAsItsVersion) {
  StencilEditor e;
  orv::testing::waitTask(e.pro()._stencilManoSemplice(QStringLiteral("realismo"), 1.4));
  ASSERT_TRUE(PhotoGpu::stencilReady());
  EXPECT_EQ(e.session().modo, StencilModo::realismo);
  EXPECT_EQ(e.session().params.dettagli, 1) << "the detail is clamped to 0..1";
  EXPECT_FALSE(e.session().aperta) << "a create closes the tool";
  const std::vector<ImageElementPtr> made = e.newImages();
  ASSERT_EQ(made.size(), 1u);
  const ImageElementPtr stencil = made[0];
  EXPECT_EQ(stencil->position, e.photo->position);
  EXPECT_EQ(stencil->size, e.photo->size);
  EXPECT_EQ(stencil->rotation, e.photo->rotation);
  EXPECT_TRUE(stencil->flipX);
  EXPECT_EQ(stencil->image->size(), e.photo->image->size());
  EXPECT_EQ(DesignScreenGruppi(e.state)._fotoDellaVersione(*stencil), e.photo)
      << "filed as the photo's version";
  EXPECT_EQ(e.a._selectedImageId(), stencil->id);
  EXPECT_EQ(e.host.testo(), e.text("design.stencil_mano_creato"));

  // The version selected reopens the tool on its photo.
  orv::testing::waitTask(e.pro()._stencilManoApri());
  EXPECT_EQ(e.session().immagineId, e.photo->id);
}

TEST(HandStencilInTheEditor, ColoursGiveOneMapLayerAndNoVersion) {
  StencilEditor e;
  orv::testing::waitTask(e.pro()._stencilManoApri());
  ASSERT_TRUE(e.session().aperta);
  EXPECT_TRUE(e.state._pixelPreview->imageFor(e.photo->id)) << "the preview stands in the photo's place";
  scegliModo(e.session(), StencilModo::colori);
  orv::testing::waitTask(e.pro()._stencilManoCrea());
  const std::vector<ImageElementPtr> made = e.newImages();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(DesignScreenGruppi(e.state)._fotoDellaVersione(*made[0]), nullptr);
  bool named = false;
  for (std::size_t i = 0; i < e.a._docLayers()->length(); ++i)
    named |= (*e.a._docLayers())[i]->name == e.text("design.stencil_mano_layer_colori");
  EXPECT_TRUE(named);
  EXPECT_FALSE(e.state._pixelPreview->targetId()) << "the preview goes with the tool";
}

TEST(HandStencilInTheEditor, SplitLinesAndShadowsGiveTwoLayersAndNoVersion) {
  StencilEditor e;
  orv::testing::waitTask(e.pro()._stencilManoApri());
  StencilManualeParams params = e.session().params;
  params.linee = params.ombre = true;
  setParams(e.session(), params);
  setSepara(e.session(), true);
  orv::testing::waitTask(e.pro()._stencilManoCrea());
  const std::vector<ImageElementPtr> made = e.newImages();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(DesignScreenGruppi(e.state)._fotoDellaVersione(*made[0]), nullptr);
  EXPECT_EQ(e.a._selectedImageId(), made.back()->id) << "the last one is selected";
}

TEST(HandStencilInTheEditor, ABigPhotoIsDrawnOnAReducedCopyAndASmallOneAsItIs) {
  StencilEditor big(QSize(10000, 5000));
  orv::testing::waitTask(big.pro()._stencilManoApri());
  EXPECT_NEAR(editorSideRecord<StencilManoRecord>(big.state)->scala, 0.256, 1e-12);
  orv::testing::waitTask(big.pro()._stencilManoCrea());
  const std::vector<ImageElementPtr> made = big.newImages();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->image->size(), QSize(8192, 4096)) << "drawn at 0.8192";
  EXPECT_EQ(made[0]->size, big.photo->size) << "the layer takes the element's size";

  StencilEditor small(QSize(2000, 1000));
  orv::testing::waitTask(small.pro()._stencilManoApri());
  const std::shared_ptr<StencilManoRecord> r = editorSideRecord<StencilManoRecord>(small.state);
  EXPECT_EQ(r->scala, 1);
  ASSERT_TRUE(r->sorgente);
  EXPECT_EQ(r->sorgente->size(), QSize(2000, 1000));
}

TEST(HandStencilInTheEditor, AtTheLayerCapTheCapsNoticeStandsAndNoSuccessIsClaimed) {
  StencilEditor e;
  const int cap = DesignScreenTelaGrande(e.state)._livelliPossibiliAdesso();
  e.a._docLayers()->addAll(testing::numberedLayers(cap));
  orv::testing::waitTask(e.pro()._stencilManoApri());
  orv::testing::waitTask(e.pro()._stencilManoCrea());
  EXPECT_TRUE(e.newImages().empty());
  EXPECT_EQ(e.host.testo(), e.text("design.layer_cap_export_quality"));
}

TEST(HandStencilInTheEditor, WithoutAPhotoItSaysSo) {
  StencilEditor e;
  e.a._selectedImageId(std::nullopt);
  orv::testing::waitTask(e.pro()._stencilManoApri());
  EXPECT_FALSE(e.session().aperta);
  EXPECT_EQ(e.host.testo(), e.text("design.stencil_mano_serve_immagine"));
}

}  // namespace
}  // namespace orv::ui
