#include "orv_canvas_ui/src/services/file_della_maglia.h"

#include <gtest/gtest.h>

#include <QFile>
#include <stdexcept>

#include "platform/src/files/path_text.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

TEST(FileDellaMaglia, NamesBesideAMesh) {
  EXPECT_EQ(FileDellaMaglia::fileDellaZona("/a/b.c/mesh"), "/a/b.c/mesh-zona.glb");
  EXPECT_EQ(FileDellaMaglia::fileDellaZona("/a/scan.glb"), "/a/scan-zona.glb");
  EXPECT_EQ(FileDellaMaglia::glbParteAccanto(QStringLiteral("/a/b.c/mesh")), std::nullopt);
  EXPECT_EQ(FileDellaMaglia::glbParteAccanto(QStringLiteral("/a/scan.usdz")), "/a/scan-parte.glb");
  EXPECT_EQ(FileDellaMaglia::glbParteAccanto(QString()), std::nullopt);
  EXPECT_EQ(FileDellaMaglia::glbParteAccanto(std::nullopt), std::nullopt);
  const struct {
    std::optional<QString> path;
    std::vector<QString> usati;
    std::optional<QString> atteso;
  } casi[] = {
      {QStringLiteral("/s/scan.USDZ"), {}, QStringLiteral("/s/scan.glb")},
      {QStringLiteral("/s/scan.USDZ"), {QStringLiteral("/s/scan.glb")}, std::nullopt},
      {QStringLiteral("/s/scan.USDZ"), {QStringLiteral("/s/scan-zona.glb")}, std::nullopt},
      {QStringLiteral("/s/scan.USDZ"), {QStringLiteral("/s/altro.glb")}, QStringLiteral("/s/scan.glb")},
      {QStringLiteral("/s/Body.GLB"), {}, QStringLiteral("/s/Body.GLB")},
      {QStringLiteral("/s/scan"), {}, std::nullopt},
      {QString(), {}, std::nullopt},
      {std::nullopt, {}, std::nullopt},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(FileDellaMaglia::scansioneDelManichinoDaPortare(c.path, c.usati), c.atteso)
        << c.path.value_or("-").toStdString();
  }
}

TEST(FileDellaMaglia, InMemoryAndOnDisk) {
  const QString memoria = QStringLiteral("memoria:/orv_canvas_scan3d/ai_mesh_j1.glb");
  EXPECT_FALSE(FileDellaMaglia::esisteSubito(memoria));
  try {
    orv::testing::waitTask(FileDellaMaglia::leggi(memoria));
    ADD_FAILURE() << "read a path the map does not hold";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), "non e' in memoria: " + memoria);
  }
  orv::testing::waitTask(FileDellaMaglia::scrivi(memoria, "glTF uno"));
  orv::testing::waitTask(FileDellaMaglia::scrivi(memoria, "glTF due"));
  EXPECT_EQ(orv::testing::waitTask(FileDellaMaglia::leggi(memoria)), "glTF due");
  EXPECT_TRUE(orv::testing::waitTask(FileDellaMaglia::esiste(memoria)));
  FileDellaMaglia::dimentica(memoria);

  orv::testing::TempDir dir;
  const QString file = qPath(dir / "mesh.glb");
  EXPECT_FALSE(orv::testing::waitTask(FileDellaMaglia::esiste(file)));
  orv::testing::waitTask(FileDellaMaglia::scrivi(file, "glTF disco"));
  EXPECT_TRUE(FileDellaMaglia::esisteSubito(file));
  EXPECT_EQ(orv::testing::waitTask(FileDellaMaglia::leggi(file)), "glTF disco");
  // Written through a temporary file renamed over the old one, never in place: a second
  // name of the old file keeps the old bytes, and nothing is left beside them.
  std::filesystem::create_hard_link(dir / "mesh.glb", dir / "altro_nome.glb");
  orv::testing::waitTask(FileDellaMaglia::scrivi(file, "glTF nuovo"));
  EXPECT_EQ(orv::testing::waitTask(FileDellaMaglia::leggi(file)), "glTF nuovo");
  EXPECT_EQ(orv::testing::waitTask(FileDellaMaglia::leggi(qPath(dir / "altro_nome.glb"))), "glTF disco");
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
      2);
  EXPECT_THROW(orv::testing::waitTask(FileDellaMaglia::leggi(qPath(dir / "manca.glb"))), std::runtime_error);
  EXPECT_THROW(orv::testing::waitTask(FileDellaMaglia::scrivi(qPath(dir / "no" / "cartella.glb"), "x")),
               std::runtime_error);
}

}  // namespace
}  // namespace orv::ui
