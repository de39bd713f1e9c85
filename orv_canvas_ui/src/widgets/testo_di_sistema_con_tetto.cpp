#include "orv_canvas_ui/src/widgets/testo_di_sistema_con_tetto.h"

#include <QApplication>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/src/desktop_text_scale.h"

namespace orv::ui {

namespace {
constexpr double kTetto = 1.3;
}  // namespace

double scalaTestoConTetto(std::optional<double> systemScale) {
  if (!systemScale || !std::isfinite(*systemScale) || *systemScale <= 0) return 1.0;
  return std::min(*systemScale, kTetto);
}

std::optional<double> scalaTestoDiSistema() {
  const std::optional<DesktopTextScale> scale = desktopTextScale();
  return scale ? std::optional<double>(scale->factor) : std::nullopt;
}

double scalaTestoGiaSulloSchermo() {
  const std::optional<DesktopTextScale> scale = desktopTextScale();
  return scale && scale->onScreen > 0 ? scale->onScreen : 1.0;
}

TestoDiSistemaConTetto::TestoDiSistemaConTetto(QWidget* child, std::optional<double> systemScale,
                                               double giaSulloSchermo, QWidget* parent)
    : QWidget(parent),
      fattore_(scalaTestoConTetto(systemScale) / (giaSulloSchermo > 0 ? giaSulloSchermo : 1.0)),
      child_(child) {
  setObjectName(QStringLiteral("testo_di_sistema_con_tetto"));
  if (std::abs(fattore_ - 1.0) > 1e-9) {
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
