#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

#include <gtest/gtest.h>

#include <QVector4D>

#include <cstdint>
#include <vector>

#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"

namespace orv {
namespace {

// An image of one premultiplied colour, of a size no other test uses.
GpuImage unColore(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 37 * 23; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return immagineDaRgbaPremoltiplicato(rgba.data(), 37, 23);
}

TEST(ContestoGpu, ASpareTextureIsTakenAgainUntilTheSparesAreLetGoAndImagesAfterThatStillHoldTheirPixels) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c) GTEST_SKIP() << "no OpenGL 3.3";
  EXPECT_EQ(ContestoGpu::seAvviato(), c);
  GLuint first = 0;
  {
    const GpuImage red = unColore(200, 20, 20);
    first = red->id();
  }
  const GLuint taken = c->prendiTexture(37, 23);
  EXPECT_EQ(taken, first) << "the released texture waits in the pool";
  c->rendiTexture(taken, 37, 23);

  c->liberaLeRiserve();
  EXPECT_FALSE(c->gl().glIsTexture(first)) << "the spare was deleted";
  const GpuImage green = unColore(20, 180, 40);
  const QImage read = comeQImage(green);
  ASSERT_EQ(read.size(), QSize(37, 23));
  EXPECT_EQ(read.pixel(0, 0), qRgb(20, 180, 40));
  EXPECT_EQ(read.pixel(36, 22), qRgb(20, 180, 40));
}

// A linked program keeps no stage attached (the driver would hold each stage's compiled form
// as long as it lives) and draws as it would with them; a source that does not compile
// gives none, every time it is asked.
TEST(ContestoGpu, AProgramLetsItsStagesGoOnceLinkedAndStillDraws) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c) GTEST_SKIP() << "no OpenGL 3.3";
  const QByteArray verde =
      "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = vec4(0.2, 0.6, 0.4, 1.0); }\n";
  for (const bool timbri : {false, true}) {
    SCOPED_TRACE(timbri ? "stamp program" : "plain program");
    const QString chiave = timbri ? QStringLiteral("prova timbri verde") : QStringLiteral("prova verde");
    QOpenGLShaderProgram* p = timbri ? c->programmaDeiTimbri(chiave, verde) : c->programma(chiave, verde);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(timbri ? c->programmaDeiTimbri(chiave, verde) : c->programma(chiave, verde), p)
        << "compiled once";
    EXPECT_TRUE(p->shaders().isEmpty());
    GLint attaccati = -1;
    c->gl().glGetProgramiv(p->programId(), GL_ATTACHED_SHADERS, &attaccati);
    EXPECT_EQ(attaccati, 0);
    EXPECT_TRUE(p->isLinked());
  }
  QOpenGLShaderProgram* p = c->programma(QStringLiteral("prova verde"), verde);
  const GpuImage img = immagineDa(11, 5, [&](TelaGpu& t) {
    t.usaProgramma(*p, OpGpu::source);
    t.quad(QRectF(0, 0, 11, 5));
  });
  const QImage read = comeQImage(img);
  ASSERT_EQ(read.size(), QSize(11, 5));
  for (const QPoint at : {QPoint(0, 0), QPoint(10, 4), QPoint(5, 2)})
    EXPECT_EQ(read.pixel(at), qRgb(51, 153, 102)) << at.x() << "," << at.y();

  const QByteArray rotto = "#version 330 core\nvoid main() { non_compila; }\n";
  EXPECT_EQ(c->programma(QStringLiteral("prova rotta"), rotto), nullptr);
  EXPECT_EQ(c->programma(QStringLiteral("prova rotta"), rotto), nullptr);
}

// A program asked again from the same sources, as at a later start, comes from the cache of
// linked programs where the driver keeps one, and draws what the first one drew, its
// uniforms found by name alike.
TEST(ContestoGpu, AProgramFromTheSameSourcesAgainDrawsTheSamePixels) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c) GTEST_SKIP() << "no OpenGL 3.3";
  const QByteArray sfumato =
      "#version 330 core\nin vec2 vUnit;\nuniform vec4 uColore;\nout vec4 fragColor;\n"
      "void main() { fragColor = vec4(vUnit.x, vUnit.y * uColore.g, uColore.b, 1.0); }\n";
  std::vector<QImage> disegni;
  for (const QString& chiave : {QStringLiteral("prova sfumato"), QStringLiteral("prova sfumato di nuovo")}) {
    QOpenGLShaderProgram* p = c->programma(chiave, sfumato);
    ASSERT_NE(p, nullptr) << chiave.toStdString();
    disegni.push_back(comeQImage(immagineDa(29, 17, [&](TelaGpu& t) {
      t.usaProgramma(*p, OpGpu::source);
      p->setUniformValue("uColore", QVector4D(0, 0.5f, 0.25f, 1));
      t.quad(QRectF(0, 0, 29, 17));
    })));
  }
  ASSERT_EQ(disegni[0].size(), QSize(29, 17));
  EXPECT_EQ(disegni[0], disegni[1]);
  EXPECT_NE(disegni[0].pixel(0, 0), disegni[0].pixel(28, 16)) << "a gradient, not one colour";
  EXPECT_EQ(qBlue(disegni[1].pixel(14, 8)), 64);
}

}  // namespace
}  // namespace orv
