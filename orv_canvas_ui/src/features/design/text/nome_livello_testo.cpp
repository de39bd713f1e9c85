#include "orv_canvas_ui/src/features/design/text/nome_livello_testo.h"

#include <QRegularExpression>
#include <QStringList>

#include "orv_design_core/src/text/text_element.h"

namespace orv::ui {
namespace {

constexpr int kMaxChars = 24;
const QString kEllipsis = QStringLiteral("…");

int charCount(const QString& s) {
  return static_cast<int>(caratteriDelTesto(s).size());
}

}  // namespace

QString NomeLivelloTesto::dalTesto(const QString& text) {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  const QStringList words = text.trimmed().split(spaces, Qt::SkipEmptyParts);
  QString joined;
  for (const QString& word : words) {
    const QString next = joined.isEmpty() ? word : joined + QLatin1Char(' ') + word;
    if (charCount(next) <= kMaxChars) {
      joined = next;
      continue;
    }
    if (!joined.isEmpty()) return joined + kEllipsis;
    QString head;
    const std::vector<QString> chars = caratteriDelTesto(word);
    for (int i = 0; i < kMaxChars - 1; ++i) head += chars[static_cast<size_t>(i)];
    return head + kEllipsis;
  }
  return joined;
}

std::optional<QString> NomeLivelloTesto::nomeNuovo(const QString& current, const QSet<QString>& defaults,
                                                   const QString& text,
                                                   const std::optional<QString>& previous) {
  if (!defaults.contains(current) && !(previous && current == dalTesto(*previous))) return std::nullopt;
  const QString name = dalTesto(text);
  if (name.isEmpty() || name == current) return std::nullopt;
  return name;
}

}  // namespace orv::ui
