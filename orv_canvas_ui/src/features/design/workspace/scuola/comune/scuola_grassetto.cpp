#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_grassetto.h"

#include <QStringList>

namespace orv::ui {

std::vector<PezzoGrassetto> testoConGrassetto(const QString& testo) {
  std::vector<PezzoGrassetto> pezzi;
  const QStringList parti = testo.split(QStringLiteral("**"), Qt::KeepEmptyParts);
  for (qsizetype i = 0; i < parti.size(); ++i) pezzi.push_back({parti[i], i % 2 == 1});
  return pezzi;
}

QString htmlConGrassetto(const QString& testo, int altezzaRiga) {
  QString html;
  for (const PezzoGrassetto& pezzo : testoConGrassetto(testo)) {
    const QString piano = pezzo.testo.toHtmlEscaped();
    html += pezzo.grassetto
                ? QStringLiteral("<span style=\"font-weight:800\">") + piano + QStringLiteral("</span>")
                : piano;
  }
  return QStringLiteral("<p style=\"line-height:%1%\">").arg(altezzaRiga) + html + QStringLiteral("</p>");
}

}  // namespace orv::ui
