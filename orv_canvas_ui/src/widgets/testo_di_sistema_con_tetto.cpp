#include "orv_canvas_ui/src/widgets/testo_di_sistema_con_tetto.h"

#include <QApplication>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {
constexpr double kTetto = 1.3;
}  // namespace

double scalaTestoConTetto(std::optional<double> systemScale) {
  if (!systemScale || !std::isfinite(*systemScale) || *systemScale <= 0) return 1.0;
  return std::min(*systemScale, kTetto);
}

std::optional<double> scalaTestoDiSistema() {
#ifdef Q_OS_WIN
  const QSettings accessibility(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Accessibility"),
                                QSettings::NativeFormat);
  bool ok = false;
  const int percent = accessibility.value(QStringLiteral("TextScaleFactor")).toInt(&ok);
  if (ok && percent > 0) return percent / 100.0;
#endif
  return std::nullopt;
}

TestoDiSistemaConTetto::TestoDiSistemaConTetto(QWidget* child, std::optional<double> systemScale,
                                               QWidget* parent)
    : QWidget(parent), fattore_(scalaTestoConTetto(systemScale)), child_(child) {
  setObjectName(QStringLiteral("testo_di_sistema_con_tetto"));
  if (fattore_ != 1.0) {
    QFont scaled = QApplication::font();
    if (scaled.pointSizeF() > 0) {
      scaled.setPointSizeF(scaled.pointSizeF() * fattore_);
    } else if (scaled.pixelSize() > 0) {
      scaled.setPixelSize(int(std::lround(scaled.pixelSize() * fattore_)));
    }
    setFont(scaled);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_) layout->addWidget(child_);
}

}  // namespace orv::ui
