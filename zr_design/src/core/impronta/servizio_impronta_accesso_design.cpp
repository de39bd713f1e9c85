#include "zr_design/src/core/impronta/servizio_impronta_accesso_design.h"

#include <QTextBoundaryFinder>

#include "platform/src/secure_store.h"
#include "zr_design/src/core/api/api_client_provider.h"
#include "zr_design/src/core/i18n/canvas_i18n.h"
#include "zr_design/src/core/impronta/archivio_portachiavi_design.h"
#include "zr_design/src/core/impronta/porta_impronta_design.h"

namespace zr {

using orv::impronta::ServizioImprontaAccesso;

const orv::Provider<std::shared_ptr<ServizioImprontaAccesso>> servizioImprontaAccessoDesignProvider(
    [](orv::ProviderRef& ref) {
      static orv::SystemClock clock;
      auto porta = std::make_shared<PortaImprontaDesign>(ref.read(apiClientProvider));
      auto archivio = std::make_shared<ArchivioPortachiaviDesign>(ref.read(orv::secureStoreProvider));
      return std::make_shared<ServizioImprontaAccesso>(std::move(porta), std::move(archivio), clock);
    });

QString TestiAccountRicordati::togliConferma(const QString& nome) const {
  return s->t(QStringLiteral("impronta.account_togli_conferma"), {{QStringLiteral("nome"), nome}});
}

QString TestiAccountRicordati::tipo(const QString& value) const {
  if (value == QLatin1String("negozio")) return s->t(QStringLiteral("impronta.tipo_negozio"));
  if (value == QLatin1String("scuola")) return s->t(QStringLiteral("impronta.tipo_scuola"));
  if (value == QLatin1String("artista")) return s->t(QStringLiteral("impronta.tipo_artista"));
  return s->t(QStringLiteral("impronta.tipo_studio"));
}

TestiAccountRicordati testiAccountRicordatiDesign(const CanvasI18n& s) {
  return {s.t(QStringLiteral("impronta.account_titolo")),  s.t(QStringLiteral("impronta.account_togli")),
          s.t(QStringLiteral("impronta.account_annulla")), s.t(QStringLiteral("impronta.account_togli_si")),
          s.t(QStringLiteral("impronta.account_oppure")),  &s};
}

QString nomeAccount(const orv::impronta::ChiaveImpronta& record) {
  const QString nome = record.nome.trimmed();
  return nome.isEmpty() ? record.studioId : nome;
}

QString inizialeAccount(const orv::impronta::ChiaveImpronta& record) {
  const QString nome = nomeAccount(record);
  if (nome.isEmpty()) return QStringLiteral("?");
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, nome);
  const qsizetype end = graphemes.toNextBoundary();
  return nome.left(end > 0 ? end : 1).toUpper();
}

}  // namespace zr
