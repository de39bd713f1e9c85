#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_extract.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

// Mesh data of separate triangles, three uv corners each.
StencilMeshData triangoli(const std::vector<std::array<float, 6>>& uv, std::int64_t w = 0,
                          std::int64_t h = 0) {
  std::vector<float> uvs;
  std::vector<std::int32_t> idx;
  for (const auto& t : uv) {
    for (int k = 0; k < 3; ++k) idx.push_back(std::int32_t(idx.size()));
    uvs.insert(uvs.end(), t.begin(), t.end());
  }
  return {listaMaglia(std::vector<float>(uvs.size() / 2 * 3)),
          listaMaglia(std::vector<float>{}),
          listaMaglia(std::move(uvs)),
          listaMaglia(std::move(idx)),
          w,
          h};
}

QImage immagine(const UvLayoutImage& l) {
  return QImage::fromData(l.png, "PNG");
}

ReteDisegnata rete(const StencilMeshData& dati) {
  QImage i(64, 64, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&i);
  return disegnaReteUv(p, dati, 64, 64);
}

TEST(ManichinoUvExtract, TheLayoutIsAsLargeAsTheSkinUpTo2048AndWhiteWithoutOne) {
  const StencilMeshData uno = triangoli({{0.1f, 0.1f, 0.3f, 0.1f, 0.1f, 0.3f}});
  struct Caso {
    std::int64_t w, h;
    QSize atteso;
  };
  for (const Caso& c :
       {Caso{0, 0, {2048, 2048}}, Caso{1024, 2048, {1024, 2048}}, Caso{4096, 4096, {2048, 2048}}}) {
    StencilMeshData d = uno;
    d.texWidth = c.w;
    d.texHeight = c.h;
    const auto l = disegnaSviluppoUv(d, std::nullopt);
    ASSERT_TRUE(l);
    EXPECT_EQ(QSize(l->width, l->height), c.atteso);
    const QImage i = immagine(*l);
    EXPECT_EQ(i.size(), c.atteso);
    EXPECT_EQ(i.pixel(c.atteso.width() - 1, c.atteso.height() - 1), 0xFFFFFFFFu) << "white without a skin";
    // The wire: black at 35 % along the edge v = 0.1.
    const QRgb filo = i.pixel(int(0.2 * c.atteso.width()), int(0.1 * c.atteso.height()));
    EXPECT_LT(qRed(filo), 230);
  }
  EXPECT_EQ(misuraDelloSviluppoMm({{}, 1024, 2048}), QSizeF(300, 600));
  // A skin is stretched under the wire; undecodable PNG bytes leave white.
  QImage rossa(8, 8, QImage::Format_ARGB32);
  rossa.fill(0xFFFF0000);
  EXPECT_EQ(immagine(*disegnaSviluppoUv(uno, std::nullopt, rossa)).pixel(2000, 2000), 0xFFFF0000u);
  EXPECT_EQ(immagine(*disegnaSviluppoUv(uno, pngDiProva(4, 4, 0xFF00FF00))).pixel(2000, 2000), 0xFF00FF00u);
  EXPECT_EQ(immagine(*disegnaSviluppoUv(uno, QByteArray("nope"))).pixel(2000, 2000), 0xFFFFFFFFu);
}

TEST(ManichinoUvExtract, TheWireSkipsSeamEdgesThinsBigMeshesAndDrawsInBatches) {
  // 0.1 → 0.4 (squared 0.09) is a seam; 0.1 → 0.3 (0.04) is drawn.
  EXPECT_EQ(rete(triangoli({{0.1f, 0.5f, 0.4f, 0.5f, 0.1f, 0.5f}})).segmenti, 1);
  EXPECT_EQ(rete(triangoli({{0.1f, 0.5f, 0.3f, 0.5f, 0.1f, 0.5f}})).segmenti, 3);
  // 200000 triangles: every third one, in batches of 4096.
  std::vector<std::array<float, 6>> molti(200000, {0.1f, 0.1f, 0.2f, 0.1f, 0.1f, 0.2f});
  const ReteDisegnata r = rete(triangoli(molti));
  EXPECT_EQ(r.segmenti, 66667 * 3);
  EXPECT_EQ(r.disegni, (66667 * 3 + 4095) / 4096);
  // A triangle naming a vertex outside the list is skipped; too few numbers draw nothing.
  StencilMeshData storto =
      triangoli({{0.1f, 0.1f, 0.2f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.2f, 0.1f, 0.1f, 0.2f}});
  std::vector<std::int32_t> idx = *storto.indices;
  idx[4] = 99;
  storto.indices = listaMaglia(std::move(idx));
  EXPECT_EQ(rete(storto).segmenti, 3);
  EXPECT_EQ(rete(triangoli({})).disegni, 0);

  QImage i(64, 64, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&i);
  for (const int n : {4096, 4097}) {
    GruppoSegmenti g(p, 64, 64);
    for (int k = 0; k < n; ++k) g.lato(0.1, 0.1, 0.2, 0.2);
    g.svuota();
    EXPECT_EQ(g.fatto().disegni, n == 4096 ? 1 : 2) << n;
  }
}

TEST(ManichinoUvExtract, TheBodysLayoutNeedsAReadyBodyAndTheNativePathAnswersNone) {
  ManualTimerService timers;
  MagliaInterna corpo(timers);
  EXPECT_FALSE(sviluppoUvDelCorpo(corpo, nullptr)) << "no mesh";
  ASSERT_TRUE(waitTask(corpo.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/t.glb")));
  const auto l = sviluppoUvDelCorpo(corpo, nullptr);
  ASSERT_TRUE(l);
  EXPECT_EQ(QSize(l->width, l->height), corpo.misuraPelle().value_or(QSize(2048, 2048)));
  corpo.dispose();
  StencilUsdzController nativa;
  EXPECT_FALSE(waitTask(buildUvLayoutImage(nativa)));
}

}  // namespace
}  // namespace orv::ui
