#include "orv_canvas_ui/src/widgets/cambio_animato.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

namespace orv::ui {

QColor mescolaColori(const QColor& da, const QColor& a, double t) {
  const float k = float(std::clamp(t, 0.0, 1.0));
  const auto at = [k](float x, float y) { return x + (y - x) * k; };
  return QColor::fromRgbF(at(da.redF(), a.redF()), at(da.greenF(), a.greenF()), at(da.blueF(), a.blueF()),
                          at(da.alphaF(), a.alphaF()));
}

CambioAnimato::CambioAnimato(QWidget* widget, int durataMs, bool acceso)
    : QObject(widget), widget_(widget), durataMs_(durataMs), acceso_(acceso), valore_(acceso ? 1.0 : 0.0) {}

bool CambioAnimato::inCorsa() const {
  return corsa_ && corsa_->state() == QAbstractAnimation::Running;
}

void CambioAnimato::vai(bool acceso) {
  if (acceso == acceso_) return;
  acceso_ = acceso;
  corri(valore_, acceso ? 1.0 : 0.0);
}

void CambioAnimato::parteDa(bool da, bool acceso) {
  acceso_ = acceso;
  valore_ = da ? 1.0 : 0.0;
  if (da != acceso) corri(valore_, acceso ? 1.0 : 0.0);
  widget_->update();
}

void CambioAnimato::corri(double da, double a) {
  if (!corsa_) {
    corsa_ = new QVariantAnimation(this);
    corsa_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(corsa_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      valore_ = v.toDouble();
      widget_->update();
    });
  }
  corsa_->stop();
  // Part of a change left to run takes its part of the time.
  corsa_->setDuration(std::max(1, int(durataMs_ * std::abs(a - da))));
  corsa_->setStartValue(da);
  corsa_->setEndValue(a);
  corsa_->start();
}

}  // namespace orv::ui
