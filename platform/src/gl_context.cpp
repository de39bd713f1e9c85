#include "platform/src/gl_context.h"

namespace orv {

QSurfaceFormat OffscreenGlContext::requiredFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setAlphaBufferSize(8);
  return format;
}

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::create(QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return std::unique_ptr<OffscreenGlContext>();
  };
  std::unique_ptr<OffscreenGlContext> out(new OffscreenGlContext());
  out->context_ = std::make_unique<QOpenGLContext>();
  out->context_->setFormat(requiredFormat());
  if (!out->context_->create()) return fail(QStringLiteral("no OpenGL context could be created"));

  const QSurfaceFormat got = out->context_->format();
  if (got.renderableType() != QSurfaceFormat::OpenGL || got.version() < qMakePair(3, 3) ||
      got.profile() != QSurfaceFormat::CoreProfile) {
    return fail(QStringLiteral("OpenGL %1.%2 core is needed, the system gave %3.%4")
                    .arg(3)
                    .arg(3)
                    .arg(got.majorVersion())
                    .arg(got.minorVersion()));
  }

  out->surface_ = std::make_unique<QOffscreenSurface>();
  out->surface_->setFormat(got);
  out->surface_->create();
  if (!out->surface_->isValid()) return fail(QStringLiteral("no off-screen surface could be created"));
  if (!out->makeCurrent()) return fail(QStringLiteral("the OpenGL context could not be made current"));
  return out;
}

OffscreenGlContext::~OffscreenGlContext() {
  if (context_ && QOpenGLContext::currentContext() == context_.get()) context_->doneCurrent();
  context_.reset();
  surface_.reset();
}

bool OffscreenGlContext::makeCurrent() {
  return context_->makeCurrent(surface_.get());
}

void OffscreenGlContext::doneCurrent() {
  context_->doneCurrent();
}

}  // namespace orv
