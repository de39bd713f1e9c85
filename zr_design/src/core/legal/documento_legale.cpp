#include "zr_design/src/core/legal/documento_legale.h"

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/url_launcher.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"

// Where the legal documents are published: a build setting, like the back end's root.
#ifndef ZR_LEGAL_DOCUMENTS_BASE_URL
#define ZR_LEGAL_DOCUMENTS_BASE_URL "https://velmora.design"
#endif

namespace zr {

namespace {

QUrl pagina(const char* documento, const QString& lang) {
  const QString language = lang == QLatin1String("es") ? QString() : QStringLiteral("en/");
  return QUrl(QStringLiteral(ZR_LEGAL_DOCUMENTS_BASE_URL "/%1/%2").arg(QLatin1String(documento), language));
}

}  // namespace

QUrl termsOfServiceUrlFor(const QString& lang) {
  return pagina("terms", lang);
}

QUrl privacyPolicyUrlFor(const QString& lang) {
  return pagina("privacy", lang);
}

QUrl indirizzoDocumentoLegale(DocumentoLegale documento, const QString& lang) {
  return documento == DocumentoLegale::privacy ? privacyPolicyUrlFor(lang) : termsOfServiceUrlFor(lang);
}

void apriDocumentoLegale(const QWidget* context, DocumentoLegale documento) {
  const auto strings = AppLocalizationsScope::of(context);
  if (orv::UrlLauncher::open(indirizzoDocumentoLegale(documento, strings->lang()))) return;
  orv::ui::mostraAvviso(context, strings->auth(QStringLiteral("cannot_open_legal")),
                        orv::ui::AvvisoOpzioni::diErrore());
}

}  // namespace zr
