#include "orv_design_core/src/colore/anteprima_sfumatura_painter.h"

#include <QLineF>
#include <algorithm>

namespace orv {

namespace {

constexpr quint32 kBlu = 0xFF2563EB;
constexpr double kTratto = 8;
constexpr double kPassoTratti = 16;

}  // namespace

AnteprimaSfumaturaPainter::AnteprimaSfumaturaPainter(QPointF primo, QPointF secondo, quint32 colorePrimo,
                                                     quint32 coloreSecondo, bool radiale,
                                                     VersoLoSchermo versoLoSchermo,
                                                     std::optional<QPainterPath> clip)
    : primo_(primo),
      secondo_(secondo),
      colorePrimo_(colorePrimo),
      coloreSecondo_(coloreSecondo),
      radiale_(radiale),
      versoLoSchermo_(std::move(versoLoSchermo)),
      clip_(std::move(clip)) {}

void AnteprimaSfumaturaPainter::paint(Canvas& canvas, QSizeF size) const {
  const QPointF a = versoLoSchermo_ ? versoLoSchermo_(primo_) : primo_;
  const QPointF b = versoLoSchermo_ ? versoLoSchermo_(secondo_) : secondo_;
  const double lunghezza = QLineF(a, b).length();

  {
    CanvasAutoRestore restore(canvas);
    canvas.save();
    if (clip_) canvas.clipPath(*clip_, true);
    CanvasGradient g;
    g.kind = radiale_ ? CanvasGradient::Kind::radial : CanvasGradient::Kind::linear;
    g.p0 = a;
    g.p1 = b;
    g.radius = std::max(1.0, lunghezza);
    g.stops = {{0.0, colorePrimo_}, {1.0, coloreSecondo_}};
    CanvasPaint paint;
    paint.gradient = g;
    canvas.drawRect(QRectF(QPointF(0, 0), size), paint);
  }

  const CanvasPaint guida = CanvasPaint::stroke(kBlu, 2, Qt::FlatCap);
  for (double e = 0; e < lunghezza; e += kPassoTratti) {
    const QPointF da = a + (b - a) * (e / lunghezza);
    const QPointF a2 = a + (b - a) * (std::min(e + kTratto, lunghezza) / lunghezza);
    canvas.drawLine(da, a2, guida);
  }

  for (const auto& [punto, colore] : {std::pair{a, colorePrimo_}, std::pair{b, coloreSecondo_}}) {
    canvas.drawCircle(punto, 11, CanvasPaint::fill(0xFFFFFFFF));
    canvas.drawCircle(punto, 8, CanvasPaint::fill(colore | 0xFF000000u));
    canvas.drawCircle(punto, 11, CanvasPaint::stroke(kBlu, 2, Qt::FlatCap));
  }
}

}  // namespace orv
