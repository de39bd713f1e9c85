#include "orv_canvas_ui/src/features/design/ai/style_vision_rules.h"

#include <algorithm>

namespace orv::ui {

double styleAccuracyFor(qsizetype images) {
  if (images <= 0) return 0;
  return std::min(1.0, static_cast<double>(images) / 8.0);
}

QRgb styleAccuracyColor(double accuracy, QRgb primary) {
  if (accuracy >= 0.75) return 0xFF16A34A;
  if (accuracy >= 0.4) return primary;
  return 0xFFDC2626;
}

QString styleVisionFolderName(const QString& style) {
  if (style.isEmpty()) return QStringLiteral("_");
  QString name = style;
  for (QChar& c : name) {
    const char16_t u = c.unicode();
    const bool kept = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                      u == u'_' || u == u'-';
    if (!kept) c = QLatin1Char('_');
  }
  return name;
}

}  // namespace orv::ui
