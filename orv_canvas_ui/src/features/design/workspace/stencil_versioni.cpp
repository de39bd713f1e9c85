#include "orv_canvas_ui/src/features/design/workspace/stencil_versioni.h"

#include <limits>

namespace orv::ui {

QString gruppoVersioniDi(const QString& sourceId) {
  return QString::fromLatin1(kStencilVersioniPrefix) + sourceId;
}

QString nomeVersioneStencil(std::int64_t numero, const QString& base) {
  return QStringLiteral("v%1 \u00B7 %2").arg(numero).arg(base);
}

std::int64_t numeroVersione(const QString& name) {
  if (!name.startsWith(QLatin1Char('v'))) return 0;
  std::int64_t value = 0;
  int digits = 0;
  for (int i = 1; i < name.size() && name[i] >= QLatin1Char('0') && name[i] <= QLatin1Char('9');
       ++i, ++digits) {
    const int digit = name[i].unicode() - '0';
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
      return std::numeric_limits<std::int64_t>::max();
    value = value * 10 + digit;
  }
  return digits ? value : 0;
}

}  // namespace orv::ui
