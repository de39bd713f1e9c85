#include <gtest/gtest.h>

#include <set>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_canvas_ui/src/features/mannequin/tocchi_sulla_vista.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/src/gpu/corpo/pelle_con_tratti.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;
using Controller = ManichinoUvPaintController;

// The built-in body in a 600 × 800 view, painted through the process's engine host.
class UvPaintSulCorpo : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
    accendiMotoreUnico();
    ASSERT_TRUE(caricaIlCorpoDelBundle(modello));
    modello.misuraRiquadro(QSizeF(600, 800));
    c = nuovo();
  }
  void TearDown() override {
    c.reset();
    modello.dispose();
    metal::MetalCanvasController::usaNativoInterno(nullptr);
  }
  std::unique_ptr<Controller> nuovo() {
    auto controller = std::make_unique<Controller>(nativa, frames);
    controller->usaMotore = true;
    controller->tocchi = tocchi;
    return controller;
  }
  // A line across the body at the view height y, from the first point on the skin to the last.
  std::vector<QPointF> attraverso(double y) {
    std::vector<float> riga;
    for (int x = 0; x < 600; x += 2) riga.insert(riga.end(), {float(x), float(y)});
    waitTask(tocchi->prepara());
    const std::vector<float> uv = tocchi->mappa(riga);
    int primo = -1, ultimo = -1;
    for (int i = 0; i < 300; ++i)
      if (uv[i * 3 + 2] >= 0.5f) {
        if (primo < 0) primo = i;
        ultimo = i;
      }
    std::vector<QPointF> punti;
    for (int i = primo; i <= ultimo && primo >= 0; i += 2) punti.emplace_back(2.0 * i, y);
    return punti;
  }
  DrawStrokePtr dipingi(Controller& k, const std::vector<QPointF>& punti, double larghezza = 12) {
    waitTask(k.beginViewStroke(std::nullopt, 0xFF1E40AF, false, punti.front(), larghezza, 600));
    for (const QPointF& p : punti) {
      k.addViewSample(p, 0.8);
      frames.flushMicrotasks();
    }
    return waitTask(k.endViewStroke());
  }
  static GpuLayerPixels pixel(MotoreGpu& m) {
    const std::optional<GpuLayerPixels> p = m.layerPixels(m.documento.attivo);
    return p ? *p : GpuLayerPixels{};
  }
  static int inchiostrati(const GpuLayerPixels& p) {
    int n = 0;
    for (std::size_t i = 3; i < p.bgra.size(); i += 4) n += p.bgra[i] > 0;
    return n;
  }
  static int diversi(const GpuLayerPixels& a, const GpuLayerPixels& b) {
    if (a.bgra.size() != b.bgra.size()) return -1;
    int n = 0;
    for (std::size_t i = 3; i < a.bgra.size(); i += 4) n += std::abs(int(a.bgra[i]) - int(b.bgra[i])) > 8;
    return n;
  }

  ManualTimerService timers;
  MagliaInterna modello{timers};
  std::shared_ptr<TocchiSullaVista> tocchi = std::make_shared<TocchiSullaVista>(modello);
  StencilUsdzController nativa;
  ManualFrameScheduler frames;
  std::unique_ptr<Controller> c;
};

TEST_F(UvPaintSulCorpo, APenStrokeAcrossTheBodyPaintsTheSkinTheViewShowsEachPieceOnItsIsland) {
  const std::vector<QPointF> linea = attraverso(330);
  ASSERT_GT(linea.size(), 20u);
  const DrawStrokePtr t = dipingi(*c, linea);
  ASSERT_TRUE(t);
  ASSERT_FALSE(c->guasto());
  ASSERT_TRUE(c->motore());
  EXPECT_EQ(c->motoreTela.value(), c->motore()) << "the body view gets the engine";
  EXPECT_TRUE(PelleConTratti::haTratti(*c->motore()));

  // Clipped: a marker before every piece, with its island and the stroke's camera.
  std::set<int> isole;
  ASSERT_TRUE(Controller::eMarcatore(t->points.front()));
  for (const StrokePoint& p : t->points) {
    if (!Controller::eMarcatore(p)) continue;
    isole.insert(int(p.azimuth()));
    EXPECT_DOUBLE_EQ(p.pressure(), 0.05);
    ASSERT_TRUE(p.replayPressure());
    EXPECT_DOUBLE_EQ(*p.replayPressure(), modello.camera().yaw);
    EXPECT_DOUBLE_EQ(*p.replayTilt(), modello.camera().pitch);
  }
  EXPECT_GE(isole.size(), 2u) << "a line across the body crosses from one island to another";

  // Every inked texel lies on one of the stroke's islands.
  const GpuLayerPixels vivo = pixel(*c->motore());
  ASSERT_EQ(vivo.width, 2048);
  const int inchiostro = inchiostrati(vivo);
  EXPECT_GT(inchiostro, 2000);
  QPainterPath dentro;
  const auto atlante = tocchi->atlante();
  for (const int i : isole)
    if (const auto contorno = atlante->contorno(i)) dentro.addPath(*contorno);
  int fuori = 0;
  for (int y = 0; y < 2048; ++y)
    for (int x = 0; x < 2048; ++x)
      if (vivo.bgra[(std::size_t(y) * 2048 + x) * 4 + 3] > 0 && !dentro.contains(QPointF(x + 0.5, y + 0.5)))
        ++fuori;
  EXPECT_LT(fuori, inchiostro / 100) << "of " << inchiostro;

  // Undo clears it, redo paints it again as it was; so does a new canvas fed the records.
  ASSERT_TRUE(waitTask(c->annullaTratto()));
  EXPECT_EQ(inchiostrati(pixel(*c->motore())), 0);
  ASSERT_TRUE(waitTask(c->ripristinaTratto()));
  EXPECT_LT(diversi(vivo, pixel(*c->motore())), inchiostro / 50);

  const Json record = c->encodeStrokes();
  std::unique_ptr<Controller> altro = nuovo();
  altro->seedTruth(Controller::decodeStrokes(record), {}, Controller::decodePose(record));
  ASSERT_TRUE(waitTask(altro->ensureSession()));
  EXPECT_LT(diversi(vivo, pixel(*altro->motore())), inchiostro / 50);
}

// An undo starts from the newest kept canvas it can and paints again only the strokes after
// it, and gives the pixels a full repaint gives; a new stroke after an undo drops the stops
// past it.
TEST_F(UvPaintSulCorpo, UndoPaintsAgainOnlyTheStrokesAfterTheNewestKeptCanvas) {
  std::vector<GpuLayerPixels> dopo;  // the canvas after n strokes, n = 1..9
  for (int i = 0; i < 9; ++i) {
    const std::vector<QPointF> linea = attraverso(250 + 30 * i);
    ASSERT_GT(linea.size(), 10u) << i;
    ASSERT_TRUE(dipingi(*c, linea, 8)) << i;
    dopo.push_back(pixel(*c->motore()));
  }
  ASSERT_EQ(c->tratti().size(), 9u);
  EXPECT_EQ(c->tappeTenute(), 2u) << "after 4 and 8 strokes";

  ASSERT_TRUE(waitTask(c->annullaTratto()));
  EXPECT_EQ(c->trattiRidipinti(), 0u) << "8 strokes: the stop itself";
  EXPECT_LT(diversi(dopo[7], pixel(*c->motore())), 40);
  ASSERT_TRUE(waitTask(c->annullaTratto()));
  EXPECT_EQ(c->trattiRidipinti(), 3u) << "7 strokes: from the stop at 4";
  const GpuLayerPixels sette = pixel(*c->motore());
  EXPECT_LT(diversi(dopo[6], sette), 40);

  // The same seven strokes on a new canvas, painted from nothing.
  std::unique_ptr<Controller> altro = nuovo();
  altro->seedTruth(c->tratti(), {}, c->posePerTratto());
  ASSERT_TRUE(waitTask(altro->ensureSession()));
  EXPECT_LT(diversi(sette, pixel(*altro->motore())), 40);
  altro.reset();

  ASSERT_TRUE(waitTask(c->ripristinaTratto()));
  ASSERT_TRUE(waitTask(c->ripristinaTratto()));
  EXPECT_EQ(c->trattiRidipinti(), 1u) << "9 strokes again: from the stop at 8, good again";
  EXPECT_LT(diversi(dopo[8], pixel(*c->motore())), 40);
  ASSERT_TRUE(waitTask(c->annullaTratto()));
  ASSERT_TRUE(waitTask(c->annullaTratto()));
  ASSERT_TRUE(waitTask(c->annullaTratto()));  // 6 strokes
  ASSERT_TRUE(dipingi(*c, attraverso(300), 8));
  ASSERT_TRUE(dipingi(*c, attraverso(320), 8));  // 8 strokes, two of them new
  ASSERT_TRUE(waitTask(c->annullaTratto()));
  EXPECT_EQ(c->trattiRidipinti(), 3u) << "the old stop at 8 is gone, the new one is not yet needed";
  EXPECT_EQ(c->tratti().size(), 7u);
}

}  // namespace
}  // namespace orv::ui
