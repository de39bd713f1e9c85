#include "zr_design/src/core/impronta/porta_impronta_design.h"

#include "orv_impronta/src/errore_impronta.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "zr_design/src/core/api/api_client.h"

namespace zr {
namespace {

using orv::impronta::ErroreImpronta;

QString textOf(const orv::Json& reply, const char* key) {
  const auto found = reply.find(key);
  if (found == reply.end() || !found->is_string()) return {};
  return QString::fromStdString(found->get<std::string>());
}

ErroreImpronta erroreDa(const orv::HttpFailure& failure) {
  if (const std::optional<orv::Json> body = failure.replyJsonObject()) {
    const auto error = body->find("error");
    if (error != body->end() && !error->is_null()) {
      return ErroreImpronta(error->is_string() ? QString::fromStdString(error->get<std::string>())
                                               : QString::fromStdString(error->dump()));
    }
  }
  const int status = failure.reply() ? failure.reply()->statusCode : 0;
  return ErroreImpronta(QStringLiteral("http_") + QString::number(status));
}

}  // namespace

QCoro::Task<orv::Json> PortaImprontaDesign::invia(QString operazione, orv::Json body, bool conSessione) {
  std::optional<ErroreImpronta> rifiuto;
  try {
    co_return co_await api_->postImpronta(std::move(operazione), std::move(body), conSessione);
  } catch (const orv::HttpFailure& failure) {
    rifiuto = erroreDa(failure);
  }
  throw *rifiuto;
}

QCoro::Task<QString> PortaImprontaDesign::registra(QString chiavePubblica) {
  orv::Json body = orv::Json::object();
  body["public_key"] = chiavePubblica;
  body["etichetta"] = kEtichetta;
  const orv::Json reply = co_await invia(QStringLiteral("registra"), std::move(body), true);
  const QString keyId = textOf(reply, "key_id");
  if (keyId.isEmpty()) throw ErroreImpronta(QStringLiteral("key_id_missing"));
  co_return keyId;
}

QCoro::Task<QString> PortaImprontaDesign::sfida(QString keyId) {
  orv::Json body = orv::Json::object();
  body["key_id"] = keyId;
  const orv::Json reply = co_await invia(QStringLiteral("sfida"), std::move(body), false);
  const QString sfida = textOf(reply, "sfida");
  if (sfida.isEmpty()) throw ErroreImpronta(QStringLiteral("sfida_missing"));
  co_return sfida;
}

QCoro::Task<orv::Json> PortaImprontaDesign::entra(QString keyId, QString sfida, QString firma) {
  orv::Json body = orv::Json::object();
  body["key_id"] = keyId;
  body["sfida"] = sfida;
  body["firma"] = firma;
  co_return co_await invia(QStringLiteral("entra"), std::move(body), false);
}

QCoro::Task<> PortaImprontaDesign::togli(QString keyId) {
  orv::Json body = orv::Json::object();
  body["key_id"] = keyId;
  co_await invia(QStringLiteral("togli"), std::move(body), true);
}

}  // namespace zr
