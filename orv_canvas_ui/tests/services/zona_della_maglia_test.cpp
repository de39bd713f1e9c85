#include "orv_canvas_ui/src/services/zona_della_maglia.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "platform/src/files/path_text.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

// A tape along y with sections at the given heights.
GeometriaMetro metroSu(std::vector<double> altezze) {
  GeometriaMetro g;
  for (double h : altezze) g.sezioni.push_back(SezioneMetro{h, 1, 1, {}});
  return g;
}

// Two stacked quads: y 0..1 and 1..2.
MagliaGlbPtr dueQuadri() {
  return MagliaGlb::crea({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 2, 0, 0, 2, 0}, {}, {},
                         {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5});
}

TEST(ZonaDellaMaglia, AnInMemoryZoneIsWrittenBesideItsSourceAndTheWholeLimbWritesNothing) {
  const QString x = QStringLiteral("memoria:/x.glb");
  const GeometriaMetro metro = metroSu({0, 1, 2});
  EXPECT_EQ(waitTask(tagliaEScriviLaZona(dueQuadri(), metro, 0, 2, x)), x);
  EXPECT_FALSE(FileDellaMaglia::esisteSubito(QStringLiteral("memoria:/x-zona.glb")));
  EXPECT_EQ(waitTask(tagliaEScriviLaZona(dueQuadri(), metro, 1, 1, x)), std::nullopt);
  const auto zona = waitTask(tagliaEScriviLaZona(dueQuadri(), metro, 0, 1, x));
  ASSERT_EQ(zona, QStringLiteral("memoria:/x-zona.glb"));
  EXPECT_TRUE(waitTask(FileDellaMaglia::esiste(*zona)));
  EXPECT_EQ(leggiMagliaGlb(waitTask(FileDellaMaglia::leggi(*zona)))->triangleCount(), 2u);
  EXPECT_FALSE(FileDellaMaglia::esisteSubito(x));
  FileDellaMaglia::dimentica(*zona);
}

TEST(ZonaDellaMaglia, ACutOfTheBuiltInBodyIsWrittenAndReadBackAndALaterCutNeverOverwritesIt) {
  orv::testing::TempDir dir;
  const QByteArray corpo = glbDelCorpoDelBundle();
  ASSERT_FALSE(corpo.isEmpty());
  const QString scan = qPath(dir / "scan.glb");
  waitTask(FileDellaMaglia::scrivi(scan, corpo));
  const MagliaGlbPtr maglia = leggiMagliaGlb(waitTask(FileDellaMaglia::leggi(scan)));
  const ScatolaMaglia box = maglia->scatola();
  std::vector<double> altezze;
  for (int i = 0; i < 5; ++i) altezze.push_back(box.centroY - box.lato / 2 + box.lato * (i + 0.5) / 5);
  GeometriaMetro metro = metroSu(altezze);
  metro.asse.origine = {0, 0, 0};

  const auto prima = waitTask(tagliaEScriviLaZona(maglia, metro, 1, 3, scan));
  ASSERT_EQ(prima, qPath(dir / "scan-zona.glb"));
  const QByteArray bytePrima = waitTask(FileDellaMaglia::leggi(*prima));
  const MagliaGlbPtr riletta = leggiMagliaGlb(bytePrima);
  EXPECT_GT(riletta->triangleCount(), 0u);
  EXPECT_LT(riletta->triangleCount(), maglia->triangleCount());
  for (std::size_t i = 1; i < riletta->positions->size(); i += 3) {
    EXPECT_GE((*riletta->positions)[i], altezze[1] - 1e-4);
    EXPECT_LE((*riletta->positions)[i], altezze[3] + 1e-4);
  }
  // The same cut again reuses its file; another cut goes to "-zona-2.glb" and leaves the
  // first (which a body of another project may show) as it was.
  EXPECT_EQ(waitTask(tagliaEScriviLaZona(maglia, metro, 3, 1, scan)), prima);
  const auto seconda = waitTask(tagliaEScriviLaZona(maglia, metro, 0, 2, scan));
  EXPECT_EQ(seconda, qPath(dir / "scan-zona-2.glb"));
  EXPECT_EQ(waitTask(FileDellaMaglia::leggi(*prima)), bytePrima);
  EXPECT_EQ(waitTask(tagliaEScriviLaZona(maglia, metro, 2, 4, scan)), qPath(dir / "scan-zona-3.glb"));
  EXPECT_EQ(waitTask(FileDellaMaglia::leggi(scan)), corpo);
  // A body layer showing a numbered cut counts as the scan's cut too.
  EXPECT_EQ(FileDellaMaglia::scansioneDelManichinoDaPortare(scan, {*seconda}), std::nullopt);
  // A write that fails answers none.
  EXPECT_EQ(waitTask(tagliaEScriviLaZona(maglia, metro, 1, 3, qPath(dir / "manca" / "s.glb"))), std::nullopt);
}

TEST(ZonaDellaMaglia, NumberedZoneNames) {
  EXPECT_EQ(FileDellaMaglia::fileDellaZona("/a/scan.glb", 2), "/a/scan-zona-2.glb");
  EXPECT_EQ(FileDellaMaglia::fileDellaZona("/a/mesh", 7), "/a/mesh-zona-7.glb");
  const struct {
    const char* file;
    bool zona;
  } casi[] = {{"/a/scan-zona.glb", true},    {"/a/scan-zona-2.glb", true}, {"/a/scan-zona-12.glb", true},
              {"/a/scan-zona-1.glb", false}, {"/a/scan-zona-.glb", false}, {"/a/scan-zona-02.glb", false},
              {"/a/scan-zona-x.glb", false}, {"/a/scan.glb", false},       {"/a/scanx-zona-2.glb", false}};
  for (const auto& c : casi)
    EXPECT_EQ(FileDellaMaglia::eZonaDi(QString::fromUtf8(c.file), QStringLiteral("/a/scan.glb")), c.zona)
        << c.file;
}

}  // namespace
}  // namespace orv::ui
