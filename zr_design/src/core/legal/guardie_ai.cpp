#include "zr_design/src/core/legal/guardie_ai.h"

#include <qcoro/qcorofuture.h>

#include <QRegularExpression>
#include <QUrl>

#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace zr {
namespace {

std::shared_ptr<orv::Preferences>& preferenze() {
  static std::shared_ptr<orv::Preferences> prefs;
  return prefs;
}

std::optional<bool>& rispostaEta() {
  static std::optional<bool> answer;
  return answer;
}

// The open question of the notifier, or a new one published in it.
std::shared_ptr<DomandaInSospeso> domandaDi(DomandaPendente& pendente) {
  if (pendente.value()) return pendente.value();
  auto domanda = std::make_shared<DomandaInSospeso>();
  pendente.setValue(domanda);
  return domanda;
}

// Takes the open question off the notifier and ends it, when it was still open.
void chiudi(DomandaPendente& pendente, int esito) {
  std::shared_ptr<DomandaInSospeso> domanda = pendente.value();
  pendente.setValue(nullptr);
  if (domanda) domanda->completa(esito);
}

orv::HttpFailure rifiuto(const char* code) {
  return orv::HttpFailure(orv::HttpFailureKind::cancel, QString::fromLatin1(code));
}

void logEta(const QString& message, const std::exception& error) {
  orv::logLine(u"[eta] ", message + QString::fromUtf8(error.what()));
}

class IntercettoreAvviso final : public orv::HttpInterceptor {
 public:
  explicit IntercettoreAvviso(orv::HttpSession& session) : session_(session) {}
  QCoro::Task<> onRequest(orv::HttpRequest& request) override {
    if (!AvvisoFornitori::coperta(request.method, session_.urlFor(request))) co_return;
    auto chiesto = AvvisoFornitori::chiedi();
    const bool ok = co_await std::move(chiesto);
    if (!ok) throw rifiuto(AvvisoFornitori::kRifiutato);
  }

 private:
  orv::HttpSession& session_;
};

class IntercettoreEta final : public orv::HttpInterceptor {
 public:
  explicit IntercettoreEta(orv::HttpSession& session) : session_(session) {}
  QCoro::Task<> onRequest(orv::HttpRequest& request) override {
    const QString address = session_.urlFor(request);
    if (!AvvisoFornitori::coperta(request.method, address)) co_return;
    auto verificato = EtaDichiarata::verifica(session_, address);
    const EtaDichiarata::Verdetto verdetto = co_await std::move(verificato);
    if (verdetto == EtaDichiarata::Verdetto::passa) co_return;
    if (verdetto == EtaDichiarata::Verdetto::sotto14) EtaDichiarata::bloccato().setValue(true);
    throw rifiuto(EtaDichiarata::kMinima14);
  }
  void onError(const orv::HttpRequest&, const orv::HttpFailure& failure) override {
    if (!failure.reply() || failure.reply()->statusCode != 403) return;
    const std::optional<orv::Json> body = failure.replyJsonObject();
    if (body && body->value("error", orv::Json()) == EtaDichiarata::kMinima14)
      EtaDichiarata::impostaDalServer();
  }

 private:
  orv::HttpSession& session_;
};

}  // namespace

DomandaInSospeso::DomandaInSospeso() {
  promessa_.start();
  futuro_ = promessa_.future();
}

bool DomandaInSospeso::completa(int esito) {
  if (completata_) return false;
  completata_ = true;
  promessa_.addResult(esito);
  promessa_.finish();
  return true;
}

QCoro::Task<int> DomandaInSospeso::attendi(std::shared_ptr<DomandaInSospeso> domanda) {
  QFuture<int> futuro = domanda->futuro_;
  if (!futuro.isFinished()) co_await qCoro(futuro).waitForFinished();
  co_return futuro.result();
}

bool AvvisoFornitori::coperta(const QByteArray& method, const QString& address) {
  if (method.toUpper() != "POST") return false;
  static const QRegularExpression rotte(
      QStringLiteral("/canvas/v1/tools/[^/]+$|/canvas/v1/jobs$|/canvas/v1/mesh/[^/]+$"));
  return rotte.match(QUrl(address).path()).hasMatch();
}

void AvvisoFornitori::usaPreferenze(std::shared_ptr<orv::Preferences> prefs) {
  preferenze() = std::move(prefs);
}

bool AvvisoFornitori::giaAccettato() {
  return preferenze() && preferenze()->getBool(QLatin1String(kPreferenza)).value_or(false);
}

QCoro::Task<bool> AvvisoFornitori::chiedi() {
  if (giaAccettato()) co_return true;
  auto attesa = DomandaInSospeso::attendi(domandaDi(inAttesa()));
  const int esito = co_await std::move(attesa);
  co_return esito == 1;
}

void AvvisoFornitori::rispondi(bool risposta) {
  if (risposta && preferenze()) (void)preferenze()->setBool(QLatin1String(kPreferenza), true);
  chiudi(inAttesa(), risposta ? 1 : 0);
}

DomandaPendente& AvvisoFornitori::inAttesa() {
  static DomandaPendente pendente;
  return pendente;
}

QString EtaDichiarata::indirizzo(const QString& address) {
  QUrl url(address);
  const QString path = url.path();
  const qsizetype api = path.indexOf(QLatin1String("/canvas/v1/"));
  url.setPath((api < 0 ? QString() : path.left(api)) + QStringLiteral("/canvas/v1/me/eta"));
  url.setQuery(QString());
  url.setFragment(QString());
  return url.toString();
}

QCoro::Task<bool> EtaDichiarata::controlla(orv::HttpSession& session, QString address) {
  auto verificato = verifica(session, std::move(address));
  const Verdetto verdetto = co_await std::move(verificato);
  co_return verdetto == Verdetto::passa;
}

QCoro::Task<EtaDichiarata::Verdetto> EtaDichiarata::verifica(orv::HttpSession& session, QString address) {
  if (rispostaEta()) co_return *rispostaEta() ? Verdetto::passa : Verdetto::sotto14;
  const QString route = indirizzo(address);
  orv::Json body;
  try {
    auto sent = session.send(orv::httpRequest("GET", route));
    const orv::HttpReply reply = co_await std::move(sent);
    body = reply.json().value_or(orv::Json());
  } catch (const std::exception& error) {
    logEta(QStringLiteral("domanda saltata, il server non risponde: "), error);
    co_return Verdetto::passa;
  }
  if (!body.is_object()) co_return Verdetto::passa;
  const auto known = body.find("almeno_14");
  if (known != body.end() && known->is_boolean()) {
    rispostaEta() = known->get<bool>();
    co_return *rispostaEta() ? Verdetto::passa : Verdetto::sotto14;
  }
  if (body.value("ok", orv::Json()) != true || known == body.end()) co_return Verdetto::passa;
  auto attesa = DomandaInSospeso::attendi(domandaDi(inAttesa()));
  const int esito = co_await std::move(attesa);
  // A question cut short by a sign-out is no answer: nothing is sent or kept.
  if (esito == annullata) co_return Verdetto::annullata;
  const bool answer = esito == si;
  try {
    const orv::Json sent{{"almeno_14", answer}};
    auto request = orv::httpRequest("POST", route, QByteArray::fromStdString(sent.dump()),
                                    {{"Content-Type", "application/json"}});
    auto posted = session.send(std::move(request));
    (void)co_await std::move(posted);
  } catch (const std::exception& error) {
    logEta(QStringLiteral("risposta non salvata sul server: "), error);
  }
  rispostaEta() = answer;
  co_return answer ? Verdetto::passa : Verdetto::sotto14;
}

void EtaDichiarata::rispondi(bool risposta) {
  chiudi(inAttesa(), risposta ? si : no);
}

void EtaDichiarata::impostaDalServer() {
  rispostaEta() = false;
  bloccato().setValue(true);
}

void EtaDichiarata::dimentica() {
  rispostaEta().reset();
  bloccato().setValue(false);
  chiudi(inAttesa(), annullata);
}

DomandaPendente& EtaDichiarata::inAttesa() {
  static DomandaPendente pendente;
  return pendente;
}

orv::ValueNotifier<bool>& EtaDichiarata::bloccato() {
  static orv::ValueNotifier<bool> blocked(false);
  return blocked;
}

std::optional<bool> EtaDichiarata::risposta() {
  return rispostaEta();
}

orv::HttpSession& conAvvisoFornitori(orv::HttpSession& session) {
  session.addInterceptor(std::make_shared<IntercettoreAvviso>(session));
  return session;
}

orv::HttpSession& conEtaDichiarata(orv::HttpSession& session) {
  session.addInterceptor(std::make_shared<IntercettoreEta>(session));
  return session;
}

}  // namespace zr
