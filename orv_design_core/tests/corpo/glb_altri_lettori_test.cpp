// Our GLB files as other readers see them: the Khronos validator, and assimp (which reads
// v as 1 - v), and assimp's own GLB export as we read it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <fstream>

#include "orv_design_core/src/corpo/glb_maglia.h"
#include "platform/src/files/path_text.h"
#include "platform/testing/test_support.h"

#if ORV_HAVE_ASSIMP
#include <assimp/scene.h>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#endif

namespace orv {
namespace {

const QString kMannequin =
    QStringLiteral("assets/packages/orv_canvas_ui/assets/mannequin/meshy_human_body_neutral.glb");

QByteArray leggiFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

QByteArray pngDiProva() {
  QImage i(4, 2, QImage::Format_ARGB32);
  i.fill(0xFFE0B8A0);
  QByteArray out;
  QBuffer b(&out);
  b.open(QIODevice::WriteOnly);
  i.save(&b, "PNG");
  return out;
}

// A strip of two quads with normals, uvs and a texture.
MagliaGlbPtr striscia() {
  return MagliaGlb::crea({0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0},
                         {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1},
                         {0, 0.25f, 0.5f, 0.25f, 1, 0.25f, 0, 0.75f, 0.5f, 0.75f, 1, 0.75f},
                         {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4}, pngDiProva(), QStringLiteral("image/png"),
                         true);
}

// Exit code of the validator over the files, its output in `testo`.
int valida(const QStringList& file, QString& testo) {
  QProcess p;
  const QString script = qPath(orv::testing::sourceDir() / "tools" / "gltf_check" / "gltf_check.js");
  p.start(QStringLiteral("node"), QStringList{script} + file);
  if (!p.waitForFinished(60000)) return -1;
  testo = QString::fromUtf8(p.readAll());
  return p.exitCode();
}

TEST(GlbAltriLettori, TheValidatorPassesOurFilesAndTheShippedBody) {
  ASSERT_TRUE(std::filesystem::exists(orv::testing::sourceDir() / "tools" / "gltf_check" / "node_modules"))
      << "the validator is installed by scripts/setup-deps (npm ci in tools/gltf_check)";
  orv::testing::TempDir dir;
  const std::filesystem::path nostro = dir / "striscia.glb";
  std::ofstream(nostro, std::ios::binary) << scriviMagliaGlb(*striscia()).toStdString();
  QString testo;
  EXPECT_EQ(valida({qPath(nostro), qPath(orv::testing::sourceDir() / fsPath(kMannequin))}, testo), 0)
      << testo.toStdString();
  // Without normals the writer keeps its count-0 NORMAL, which the validator refuses.
  const std::filesystem::path senza = dir / "senza_normali.glb";
  std::ofstream(senza, std::ios::binary)
      << scriviMagliaGlb(*MagliaGlb::crea(*striscia()->positions, {}, {}, *striscia()->indices))
             .toStdString();
  EXPECT_EQ(valida({qPath(senza)}, testo), 1) << testo.toStdString();
}

#if ORV_HAVE_ASSIMP

TEST(GlbAltriLettori, AssimpReadsWhatWeWriteAndWeReadWhatItExports) {
  const MagliaGlbPtr m = striscia();
  const QByteArray nostro = scriviMagliaGlb(*m);
  Assimp::Importer importer;
  const aiScene* scena =
      importer.ReadFileFromMemory(nostro.constData(), std::size_t(nostro.size()), 0, "glb");
  ASSERT_NE(scena, nullptr) << importer.GetErrorString();
  ASSERT_EQ(scena->mNumMeshes, 1u);
  const aiMesh* a = scena->mMeshes[0];
  ASSERT_EQ(a->mNumVertices, m->vertexCount());
  for (unsigned i = 0; i < a->mNumVertices; ++i) {
    EXPECT_EQ(a->mVertices[i].x, (*m->positions)[3 * i]);
    EXPECT_EQ(a->mVertices[i].y, (*m->positions)[3 * i + 1]);
    EXPECT_EQ(a->mTextureCoords[0][i].x, (*m->uvs)[2 * i]);
    EXPECT_EQ(a->mTextureCoords[0][i].y, 1 - (*m->uvs)[2 * i + 1]);
  }
  std::vector<std::int32_t> indici;
  for (unsigned f = 0; f < a->mNumFaces; ++f) {
    for (unsigned k = 0; k < a->mFaces[f].mNumIndices; ++k)
      indici.push_back(std::int32_t(a->mFaces[f].mIndices[k]));
  }
  EXPECT_EQ(indici, *m->indices);
  ASSERT_EQ(scena->mNumTextures, 1u);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(scena->mTextures[0]->pcData),
                       int(scena->mTextures[0]->mWidth)),
            *m->textureBytes);

  Assimp::Exporter exporter;
  const aiExportDataBlob* blob = exporter.ExportToBlob(scena, "glb2");
  ASSERT_NE(blob, nullptr) << exporter.GetErrorString();
  const MagliaGlbPtr letta =
      leggiMagliaGlb(QByteArray(static_cast<const char*>(blob->data), int(blob->size)));
  EXPECT_EQ(*letta->positions, *m->positions);
  EXPECT_EQ(*letta->indices, *m->indices);
  EXPECT_EQ(*letta->uvs, *m->uvs);
  EXPECT_EQ(letta->textureBytes, m->textureBytes);
}

TEST(GlbAltriLettori, TheShippedBodyAsBothReadersSeeIt) {
  const QByteArray bytes = leggiFile(orv::testing::sourceDir() / fsPath(kMannequin));
  const MagliaGlbPtr m = leggiMagliaGlb(bytes);
  ASSERT_TRUE(m->haOssa());
  EXPECT_EQ(m->ossa->size(), 17u);
  EXPECT_TRUE(m->haTessitura());
  EXPECT_EQ(QImage::fromData(*m->textureBytes).size(), QSize(2048, 2048));
  EXPECT_NEAR(m->scatola().lato, 1.7, 0.05);
  for (std::size_t v = 0; v < m->vertexCount(); ++v) {
    float somma = 0;
    for (std::size_t k = 0; k < 4; ++k) somma += (*m->ossaPesi)[4 * v + k];
    ASSERT_NEAR(somma, 1.0f, 1e-6f) << v;
  }
  Assimp::Importer importer;
  const aiScene* scena = importer.ReadFileFromMemory(bytes.constData(), std::size_t(bytes.size()), 0, "glb");
  ASSERT_NE(scena, nullptr) << importer.GetErrorString();
  ASSERT_EQ(scena->mNumMeshes, 1u);
  EXPECT_EQ(scena->mMeshes[0]->mNumBones, 17u);
  EXPECT_EQ(scena->mMeshes[0]->mNumVertices, m->vertexCount());
  EXPECT_EQ(scena->mNumTextures, 1u);
}

#else

TEST(GlbAltriLettori, AssimpIsMissing) {
  FAIL() << "assimp is installed by scripts/setup-deps (libassimp-dev)";
}

#endif

}  // namespace
}  // namespace orv
