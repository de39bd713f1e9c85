#include "orv_canvas_ui/src/features/portfolio/stores/titolo_recuperato.h"

#include <QDateTime>
#include <QRegularExpression>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

QString titoloRecuperato(const std::optional<QString>& clientName, std::int64_t micros) {
  if (clientName && !clientName->trimmed().isEmpty()) return clientName->trimmed();
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC).toLocalTime();
  const QDate date = local.date();
  const QTime time = local.time();
  return QStringLiteral("Progetto %1-%2-%3 %4:%5")
      .arg(date.year())
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(time.hour(), 2, 10, QLatin1Char('0'))
      .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString titoloDaMostrare(const std::optional<QString>& title) {
  static const QRegularExpression datoDaSolo(
      QStringLiteral("^Progetto (\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2})$"));
  const QString trimmed = title.value_or(QString()).trimmed();
  const QRegularExpressionMatch match = datoDaSolo.match(trimmed);
  if (!match.hasMatch()) return title.value_or(QString());
  const std::shared_ptr<const S> strings = S::current();
  if (!strings) return title.value_or(QString());
  const QString word = strings->t(QStringLiteral("portfolio.pag_parola_progetto")).trimmed();
  // A missing text comes back as its key.
  if (word.isEmpty() || word.contains(QLatin1Char('.'))) return title.value_or(QString());
  return word + QLatin1Char(' ') + match.captured(1);
}

}  // namespace orv::ui
