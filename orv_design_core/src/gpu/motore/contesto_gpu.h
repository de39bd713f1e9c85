#pragma once

// The engine's one OpenGL 3.3 core context, on an off-screen surface and sharing the
// application's global share context when there is one, with what every engine drawing needs: the unit quad,
// the two samplers, compiled programs by key and a pool of spare textures; and the quads of
// stamps drawn many at once, one instance per stamp.

#include <QByteArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace orv {

class ContestoGpu {
 public:
  // The process's engine context, made current; none when the system gives no OpenGL 3.3.
  static ContestoGpu* instance();
  // The context when it was made already (asking makes none), made current.
  static ContestoGpu* seAvviato();

  void rendiCorrente();
  QOpenGLFunctions_3_3_Core& gl() { return *gl_; }
  int maxTextureSize() const { return maxTexture_; }
  // The threads a software rasteriser draws with (it shares a draw among them by squares of
  // the target); 0 on a graphics card.
  int filiDelRasterizzatore() const { return filiDelRasterizzatore_; }
  // Another count than the driver's (0 draws every region whole): for comparing pictures.
  void impostaFiliDelRasterizzatore(int fili) { filiDelRasterizzatore_ = fili; }

  // A program of the shared vertex stage and this fragment source, compiled once per key;
  // none when it does not compile.
  QOpenGLShaderProgram* programma(const QString& chiave, const QByteArray& frammento);
  GLuint quad() const { return vao_; }

  // A program of the stamp vertex stage and this fragment source, compiled once per key; none
  // when it does not compile. Its quads are drawn with quadiDeiTimbri.
  QOpenGLShaderProgram* programmaDeiTimbri(const QString& chiave, const QByteArray& frammento);
  // Draws n instances of the unit quad with the bound stamp program, each instance
  // kFloatPerTimbro floats of istanze: its rectangle (left, top, right, bottom) then its 32
  // values. The plain quad is bound again afterwards.
  void quadiDeiTimbri(const float* istanze, int n);
  static constexpr int kFloatPerTimbro = 36;
  GLuint campionatore(bool bilineare) const { return bilineare ? linear_ : nearest_; }
  GLuint fbo() const { return fbo_; }

  // An RGBA8 texture of this size, from the pool when one is spare.
  GLuint prendiTexture(int w, int h);
  void rendiTexture(GLuint id, int w, int h);
  // Deletes the spare textures: nobody holds them, and a software driver's textures are the
  // process's own memory.
  void liberaLeRiserve();
  // At least `bytes` bytes of CPU memory, kept from one caller to the next: a picture made on
  // the CPU and handed over at once is drawn in memory already mapped, not in a fresh block
  // the system maps page by page. Valid until the next call.
  std::uint8_t* memoriaCpu(std::size_t bytes);

 private:
  ContestoGpu() = default;
  bool avvia();

  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<QOpenGLContext> context_;
  QOpenGLFunctions_3_3_Core* gl_ = nullptr;
  int maxTexture_ = 0;
  int filiDelRasterizzatore_ = 0;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint vaoTimbri_ = 0;
  GLuint vboTimbri_ = 0;
  GLuint linear_ = 0;
  GLuint nearest_ = 0;
  GLuint fbo_ = 0;
  std::map<QString, std::unique_ptr<QOpenGLShaderProgram>> programmi_;
  std::map<QString, std::unique_ptr<QOpenGLShaderProgram>> programmiDeiTimbri_;
  std::multimap<std::pair<int, int>, GLuint> spare_;
  std::size_t spareBytes_ = 0;
  std::vector<std::uint8_t> memoriaCpu_;
};

// The vertex stage every engine program shares: it hands the fragment stage vUnit (0..1
// across the quad) and vLocal, the position in the drawing's own coordinates before the
// canvas transform, which stamp programs compare with their centre uniforms.
extern const char* const kVertexStageGpu;

// The vertex stage of stamp programs: per instance a stamp's rectangle in the drawing's own
// coordinates and its 32 values, handed flat to the fragment stage as vF[8], four to a vector.
extern const char* const kVertexStageTimbri;

}  // namespace orv
