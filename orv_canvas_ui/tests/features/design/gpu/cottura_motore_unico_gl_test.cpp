#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/gpu/cottura_delle_anteprime.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/geometria_di_cottura.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"
#include "orv_design_core/src/text/text_element.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_document_api.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/logger.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// Passes every call on to the bake's private host, keeping a copy; a scripted method
// answers an error instead from its n-th call on.
class Ascolto : public metal::BinaryMessenger {
 public:
  explicit Ascolto(std::shared_ptr<NativoMotoreUnico> host) : host_(std::move(host)) {}
  metal::ChannelReply send(const std::string& channel, const metal::MethodCall& call) override {
    calls.push_back(call);
    if (call.method == guasto && ++volte_ >= daVolta) return metal::ChannelReply::error("boom", "guasto");
    return host_->send(channel, call);
  }
  std::vector<std::string> tratti() const {
    std::vector<std::string> out;
    for (const metal::MethodCall& c : calls)
      if (c.method == "strokeReplayBatch" || c.method == "beginStroke" || c.method == "endStroke")
        out.push_back(c.method);
    return out;
  }
  std::vector<std::size_t> trattiPerBlob() const {
    std::vector<std::size_t> out;
    for (const metal::MethodCall& c : calls)
      if (c.method == "strokeReplayBatch")
        out.push_back(leggiBlobRigioco(c.arguments.at("blob").get_binary())->size());
    return out;
  }
  bool chiuso() const {
    return std::any_of(calls.begin(), calls.end(), [](const auto& c) { return c.method == "disposeCanvas"; });
  }

  std::vector<metal::MethodCall> calls;
  std::string guasto;
  int daVolta = 1;

 private:
  std::shared_ptr<NativoMotoreUnico> host_;
  int volte_ = 0;
};

DrawStrokePtr tratto(std::vector<QPointF> punti, quint32 colore, double larghezza, bool gomma = false,
                     std::optional<QString> brush = std::nullopt) {
  auto s = std::make_shared<DrawStroke>();
  for (QPointF p : punti) s->points.push_back(StrokePoint(p));
  s->color = colore;
  s->width = larghezza;
  s->smoothness = 0;
  s->penSpeedOpacity = false;
  s->isEraser = gomma;
  s->brushId = std::move(brush);
  return s;
}

DesignLayerPtr livello(QString id, std::vector<DrawStrokePtr> strokes) {
  auto l = std::make_shared<DesignLayer>();
  l->id = std::move(id);
  l->strokes = std::move(strokes);
  return l;
}

// A, B plain; C a shaped eraser, which no blob carries; D plain.
std::vector<DrawStrokePtr> abcd() {
  return {tratto({{10, 10}, {150, 60}}, 0xFF2040C0, 9), tratto({{20, 90}, {170, 20}}, 0xC0E02020, 5),
          tratto({{30, 30}, {160, 80}}, 0, 6, true, QStringLiteral("stamp.pencil6b")),
          tratto({{100, 5}, {100, 110}}, 0xFF10A040, 7)};
}

class CotturaMotoreUnicoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    if (!ContestoGpu::instance()) GTEST_SKIP() << "no OpenGL 3.3";
  }

  CanaleDiCottura ascolta() {
    return [this](std::shared_ptr<NativoMotoreUnico> host) {
      ascolto = std::make_shared<Ascolto>(std::move(host));
      ascolto->guasto = guasto;
      ascolto->daVolta = daVolta;
      return ascolto;
    };
  }

  std::optional<InchiostroCotto> cuoci(metal::MetalCanvasGeometryPtr g, std::vector<DesignLayerPtr> layers) {
    auto task = cuociInchiostroNellaGeometria(std::move(g), std::move(layers),
                                              QStringLiteral("vector.classic"), {}, 0, ascolta());
    return QCoro::waitFor(std::move(task));
  }

  InProcessEngine engine;
  std::shared_ptr<Ascolto> ascolto;
  std::string guasto;
  int daVolta = 1;
};

TEST_F(CotturaMotoreUnicoTest, RunsOfBatchableStrokesGoInOneBlobEachAndTheRestLive) {
  const auto g = std::make_shared<const GeometriaDiCottura>(QSizeF(180, 120), 1.5);
  const auto baked = cuoci(g, {livello("L", abcd())});
  ASSERT_TRUE(baked);
  EXPECT_EQ(ascolto->tratti(),
            (std::vector<std::string>{"strokeReplayBatch", "beginStroke", "endStroke", "strokeReplayBatch"}));
  EXPECT_EQ(ascolto->trattiPerBlob(), (std::vector<std::size_t>{2, 1}));
  EXPECT_TRUE(ascolto->chiuso());
  const QImage& img = baked->cache.value("L");
  EXPECT_EQ(img.size(), QSize(270, 180));
  EXPECT_DOUBLE_EQ(baked->scale.value("L"), 1.5);
  EXPECT_EQ(baked->cursor.value("L"), (LayerRasterBakeCursor{0, 4, 0}));
  EXPECT_GT(qAlpha(img.pixel(150, 8)), 0);
}

// The same strokes drawn through the live calls on the editor's engine.
TEST_F(CotturaMotoreUnicoTest, ABakedLayerEqualsTheLiveEnginesLayer) {
  const auto g = std::make_shared<const GeometriaDiCottura>(QSizeF(180, 120), 1.5);
  const DesignLayerPtr layer = livello("L", abcd());
  const auto baked = cuoci(g, {layer});
  ASSERT_TRUE(baked);

  metal::MetalCanvasController live;
  live.initialize(g->nativeWidth(), g->nativeHeight());
  metal::MetalCanvasDocumentApi api(live);
  metal::MetalLayerSyncEntry voce;
  voce.id = "L";
  api.layerSync("L", {voce});
  const RigiocoDeiTratti rigioco(g, QStringLiteral("vector.classic"), 0);
  for (const DrawStrokePtr& s : layer->strokes) {
    const bool needle = rigioco.applicaPennello(live, *s);
    rigioco.iniziaTratto(live, *s);
    for (const auto& pezzo : aPezziDa512(rigioco.campioni(*s, needle))) live.appendPointerSamples(pezzo);
    live.endStroke();
  }
  const auto pixels = api.layerPixels("L");
  live.dispose();
  ASSERT_TRUE(pixels);
  const QImage dalVivo =
      QImage(pixels->bgra.data(), pixels->width, pixels->height, QImage::Format_ARGB32_Premultiplied).copy();
  const QImage& cotto = baked->cache.value("L");
  ASSERT_EQ(cotto.size(), dalVivo.size());
  int d = 0;
  for (int y = 0; y < cotto.height(); ++y)
    for (int x = 0; x < cotto.width(); ++x) {
      const QRgb a = cotto.pixel(x, y), b = dalVivo.pixel(x, y);
      d = std::max({d, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
    }
  EXPECT_EQ(d, 0);
}

// A read for a small picture (a thumbnail): the layer's ink is halved on the engine while it
// stays at least the asked size, each texel the mean of the four under it, and the scale
// says how far it came down. Thin lines one texel wide every 8 become an even grey.
TEST_F(CotturaMotoreUnicoTest, AReadForASmallPictureHalvesTheInkOnTheEngineEachTexelTheMeanOfFour) {
  MotoreGpu motore;
  motore.layerSync("L", {GpuLayerEntry{.id = "L"}});
  QImage lines(1600, 1200, QImage::Format_ARGB32_Premultiplied);
  lines.fill(Qt::transparent);
  for (int y = 0; y < lines.height(); ++y)
    for (int x = 3; x < lines.width(); x += 8) lines.setPixel(x, y, 0xFFFF0000);
  const LivelloGpuPtr onEngine = motore.documento.livello("L");
  ASSERT_TRUE(onEngine);
  onEngine->sostituisciInchiostro(immagineDaQImage(lines));
  const std::vector<DesignLayerPtr> layers{livello("L", abcd())};

  const std::optional<InchiostroCotto> whole = inchiostroGiaSulMotore(motore, layers, 2.0);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->cache.value("L").size(), QSize(1600, 1200));
  EXPECT_DOUBLE_EQ(whole->scale.value("L"), 2.0);

  const std::optional<InchiostroCotto> small =
      inchiostroGiaSulMotore(motore, layers, 2.0, nullptr, QSize(100, 75));
  ASSERT_TRUE(small);
  const QImage& read = small->cache.value("L");
  ASSERT_EQ(read.size(), QSize(100, 75)) << "1600 halved four times: the asked size";
  EXPECT_DOUBLE_EQ(small->scale.value("L"), 0.125);
  EXPECT_EQ(small->cursor.value("L"), whole->cursor.value("L"));
  int lowest = 255, highest = 0;
  for (int y = 0; y < read.height(); ++y)
    for (int x = 0; x < read.width(); ++x) {
      lowest = std::min(lowest, qAlpha(read.pixel(x, y)));
      highest = std::max(highest, qAlpha(read.pixel(x, y)));
    }
  EXPECT_GE(lowest, 29) << "each texel the mean of a 16 x 16 block holding two lines: 255 / 8";
  EXPECT_LE(highest, 34);

  // Less than twice the asked size: read as it is.
  const std::optional<InchiostroCotto> near =
      inchiostroGiaSulMotore(motore, layers, 2.0, nullptr, QSize(900, 500));
  ASSERT_TRUE(near);
  EXPECT_EQ(near->cache.value("L").size(), QSize(1600, 1200));
}

TEST_F(CotturaMotoreUnicoTest, SizeLimitsRefuseBeforeOpeningAnything) {
  const std::vector<DesignLayerPtr> layers{
      livello("L", {tratto({{100, 100}, {3000, 2000}}, 0xFF000000, 20)})};
  auto grande = cuociInchiostroColMotoreUnico(QSizeF(4000, 3000), layers, {}, 0, 2);
  EXPECT_FALSE(QCoro::waitFor(std::move(grande)));
  auto lunga = cuociInchiostroColMotoreUnico(QSizeF(7000, 100), layers, {}, 0, 1);
  EXPECT_FALSE(QCoro::waitFor(std::move(lunga)));
  auto giusta = cuociInchiostroColMotoreUnico(QSizeF(4000, 3000), layers, {}, 0, 1);
  const auto baked = QCoro::waitFor(std::move(giusta));
  ASSERT_TRUE(baked);
  EXPECT_EQ(baked->cache.value("L").size(), QSize(4000, 3000));
}

TEST_F(CotturaMotoreUnicoTest, NothingToBakeOpensNoCanvasAndAFailedLayerDropsEverything) {
  const auto g = std::make_shared<const GeometriaDiCottura>(QSizeF(100, 80), 1);
  auto nascosto = livello("H", {tratto({{1, 1}, {50, 50}}, 0xFF000000, 4)});
  nascosto->visible = false;
  EXPECT_FALSE(cuoci(g, {nascosto, livello("vuoto", {})}));
  EXPECT_FALSE(ascolto);

  const std::vector<DesignLayerPtr> tre{livello("a", {tratto({{1, 1}, {50, 50}}, 0xFF000000, 4)}),
                                        livello("b", {tratto({{5, 1}, {50, 70}}, 0xFF000000, 4)}),
                                        livello("c", {tratto({{9, 1}, {90, 50}}, 0xFF000000, 4)})};
  guasto = "strokeReplayBatch";
  daVolta = 2;
  std::vector<QString> log;
  Logger::instance().setSink([&](const QString& line) { log.push_back(line); });
  EXPECT_FALSE(cuoci(g, tre));
  Logger::instance().setSink({});
  EXPECT_TRUE(ascolto->chiuso());
  EXPECT_EQ(ascolto->trattiPerBlob().size(), 2u);
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log.back().startsWith("ZR Design: cottura col motore unico fallita: "))
      << log.back().toStdString();
}

TEST_F(CotturaMotoreUnicoTest, AWindowBakesOnlyWhatTouchesIt) {
  const auto finestra = FinestraGpu::make(QRectF(0, 0, 60, 40), 1, 1);
  const auto baked = cuoci(finestra, {livello("L", {tratto({{5, 5}, {50, 30}}, 0xFF000000, 4),
                                                    tratto({{150, 100}, {170, 120}}, 0xFF000000, 4)})});
  ASSERT_TRUE(baked);
  EXPECT_EQ(ascolto->trattiPerBlob(), (std::vector<std::size_t>{1}));
  EXPECT_DOUBLE_EQ(baked->scale.value("L"), finestra->scalaNativa());
}

// A project picture's layers bake on the engine at the export scale, kept within 1 and the
// live canvas's scale at a pixel ratio of 2, in the maps the preview renderer paints from.
TEST_F(CotturaMotoreUnicoTest, AProjectPictureBakesOnTheEngineAtItsExportScaleWithinTheLiveOne) {
  const QSizeF foglio(200, 120);
  auto testi = livello(QStringLiteral("testi"), {});
  testi->texts.push_back(std::make_shared<TextElement>());
  const std::vector<DesignLayerPtr> layers{
      livello(QStringLiteral("a"), {tratto({{10, 10}, {150, 60}}, 0xFF2040C0, 9)}), testi};
  const double viva = scalaDellaTelaViva(foglio, 2);
  for (const auto& [esportata, attesa] : {std::pair{0.5, 1.0}, {2.0, 2.0}, {8.0, viva}}) {
    const std::optional<PortfolioProjectPreview::RasterCaches> cotto =
        QCoro::waitFor(cuociPerLAnteprima(foglio, layers, {}, 0, esportata));
    ASSERT_TRUE(cotto) << esportata;
    EXPECT_EQ(cotto->cache.size(), 1u) << "a layer of texts alone is not baked";
    EXPECT_DOUBLE_EQ(cotto->scale.at(QStringLiteral("a")), attesa) << esportata;
    const QImage& ink = cotto->cache.at(QStringLiteral("a"));
    EXPECT_EQ(ink.size(), QSize(qRound(foglio.width() * attesa), qRound(foglio.height() * attesa)))
        << esportata;
    EXPECT_GT(qAlpha(ink.pixel(int(80 * attesa), int(35 * attesa))), 200)
        << esportata << ": the stroke's middle";
    EXPECT_EQ(cotto->cursor.at(QStringLiteral("a")), (LayerRasterBakeCursor{0, 1, 0})) << esportata;
  }
}

}  // namespace
}  // namespace orv::ui
