#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"

#include <QRegularExpression>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

const QRegularExpression& nomeDiSerie() {
  static const QRegularExpression re(QStringLiteral("^Layer (\\d+)$"));
  return re;
}

const QRegularExpression& estensione() {
  static const QRegularExpression re(QStringLiteral("\\.[A-Za-z0-9]{1,5}$"));
  return re;
}

const QRegularExpression& nomeDiMacchina() {
  static const QRegularExpression re(
      QStringLiteral(
          "^(?:[\\d_\\-\\s]+|(?:img|pxl|dsc|dcim|image|photo|screenshot|scaled)[\\d_\\-\\s.]*.*\\d.*|"
          "[0-9a-f\\-]{16,})$"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

}  // namespace

QString nomeLivelloMostrato(const QString& name) {
  const QString copy = QStringLiteral(" copy");
  const std::shared_ptr<const S> strings = S::current();
  if (name.endsWith(copy) && name.size() > copy.size()) {
    return nomeLivelloMostrato(name.chopped(copy.size())) + QLatin1Char(' ') +
           strings->t(QStringLiteral("design.layer_copy_word"));
  }
  if (name == QStringLiteral("Testo")) return strings->t(QStringLiteral("workspace.unified_cat_text"));
  const QRegularExpressionMatch serie = nomeDiSerie().match(name);
  if (serie.hasMatch())
    return strings->t(QStringLiteral("design.layer_word")) + QLatin1Char(' ') + serie.captured(1);
  return name;
}

QString nomeLivelloDaFoto(const QString& fileName) {
  QString name = fileName.trimmed();
  name.replace(estensione(), QString());
  name = name.trimmed();
  if (!name.isEmpty() && !nomeDiMacchina().match(name).hasMatch()) return name;
  return S::current()->t(QStringLiteral("design.image"));
}

}  // namespace orv::ui
