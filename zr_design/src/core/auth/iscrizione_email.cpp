#include "zr_design/src/core/auth/iscrizione_email.h"

#include <QRandomGenerator>

namespace zr {

bool emailPlausibile(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.count(QLatin1Char('@')) != 1 || trimmed.startsWith(QLatin1Char('@'))) return false;
  if (trimmed.contains(QLatin1Char(' '))) return false;
  const QString domain = trimmed.mid(trimmed.indexOf(QLatin1Char('@')) + 1);
  return domain.contains(QLatin1Char('.')) && !domain.startsWith(QLatin1Char('.')) &&
         !domain.endsWith(QLatin1Char('.'));
}

QString studioIdDaNome(const QString& name) {
  QString slug;
  for (const QChar c : name.trimmed().toLower()) {
    const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                      (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
    const QChar next = kept ? c : QLatin1Char('-');
    if (next == QLatin1Char('-') && slug.endsWith(QLatin1Char('-'))) continue;
    slug.append(next);
  }
  if (slug.startsWith(QLatin1Char('-'))) slug.remove(0, 1);
  if (slug.endsWith(QLatin1Char('-'))) slug.chop(1);
  return slug.left(40);
}

QString studioIdConCoda(const QString& name) {
  static const QString kHex = QStringLiteral("0123456789abcdef");
  QString base = studioIdDaNome(name);
  if (base.isEmpty()) base = QStringLiteral("artist");
  QString tail;
  for (int i = 0; i < 4; ++i) tail.append(kHex.at(int(QRandomGenerator::system()->bounded(16))));
  return base.left(35) + QLatin1Char('-') + tail;
}

std::optional<int> giorniPerConfermare(const std::optional<QDateTime>& deadline, const QDateTime& now) {
  if (!deadline) return std::nullopt;
  const qint64 leftMs = now.msecsTo(*deadline);
  if (leftMs < 0) return 0;
  const qint64 minutes = leftMs / 60'000;
  return int((minutes + 1439) / 1440);
}

}  // namespace zr
