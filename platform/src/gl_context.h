#pragma once

// An OpenGL 3.3 core context made current on an off-screen surface: GPU work without
// a window, drawing into framebuffer objects (engine tests, off-screen renders).

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QString>
#include <memory>

namespace orv {

class OffscreenGlContext {
 public:
  // The format every GPU path of the studio asks for.
  static QSurfaceFormat requiredFormat();

  // Creates the context on the calling thread (the user-interface thread, as Qt
  // requires for the surface) and makes it current. Nothing when the system cannot
  // give OpenGL 3.3 core; `error` then says why.
  static std::unique_ptr<OffscreenGlContext> create(QString* error = nullptr);

  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  bool makeCurrent();
  void doneCurrent();

  QOpenGLContext& context() { return *context_; }
  QOpenGLExtraFunctions& gl() { return *context_->extraFunctions(); }
  // The format the system actually gave.
  QSurfaceFormat format() const { return context_->format(); }

 private:
  OffscreenGlContext() = default;

  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<QOpenGLContext> context_;
};

}  // namespace orv
