#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orv
