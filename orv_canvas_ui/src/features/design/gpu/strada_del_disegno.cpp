#include "orv_canvas_ui/src/features/design/gpu/strada_del_disegno.h"

#include <QOpenGLContext>

#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "platform/src/gl_context.h"

namespace orv::ui {

namespace {

// Why the engine's context did not start: what the system gives when asked for it.
QString motivoDelRifiuto() {
  QOpenGLContext prova;
  prova.setFormat(OffscreenGlContext::requiredFormat());
  if (!prova.create()) return QStringLiteral("the system made no OpenGL context");
  const QSurfaceFormat f = prova.format();
  return QStringLiteral("the system gives OpenGL %1.%2%3, not 3.3 core")
      .arg(f.majorVersion())
      .arg(f.minorVersion())
      .arg(f.profile() == QSurfaceFormat::CoreProfile ? QStringLiteral(" core") : QString());
}

}  // namespace

AvvioDelMotore avviaIlContestoDelMotore() {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c) return {false, motivoDelRifiuto()};
  const auto* nome = reinterpret_cast<const char*>(c->gl().glGetString(GL_RENDERER));
  return {true, nome ? QString::fromLatin1(nome) : QStringLiteral("unnamed renderer")};
}

StradaDelDisegno scegliLaStrada(const QString& scelta, const std::function<AvvioDelMotore()>& avvia) {
  if (scelta == QLatin1String("0"))
    return {false, QStringLiteral("the editor draws with the CPU painter (ZR_DESIGN_VISTA_MOTORE=0)")};
  const AvvioDelMotore avvio = avvia();
  if (avvio.acceso)
    return {true, QStringLiteral("the editor draws with the GPU engine (%1)").arg(avvio.dettaglio)};
  return {false, QStringLiteral("the GPU engine could not start (%1): the editor draws with the CPU painter")
                     .arg(avvio.dettaglio.isEmpty() ? QStringLiteral("no reason given") : avvio.dettaglio)};
}

}  // namespace orv::ui
