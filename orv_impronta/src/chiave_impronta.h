#pragma once

// One remembered account: the device's Ed25519 key for a studio account, kept as its seed
// with the key id the back end gave it, and the stored text form of the list of them.

#include <QString>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::impronta {

struct ChiaveImpronta {
  QString keyId;
  QString seme;  // the 32-byte seed, standard Base64
  QString email;
  QString studioId;
  QString nome;
  QString tipo = QStringLiteral("studio");
  qint64 usatoAt = 0;  // milliseconds since the epoch

  bool operator==(const ChiaveImpronta&) const = default;

  Json toJson() const;
  // Both sides compared in lower case.
  bool stessoAccount(const QString& studioId, const QString& email) const;

  // {"v":2,"account":[...]}, compact, the records in the list's order.
  static QString inTesto(const std::vector<ChiaveImpronta>& records);
  // The valid records of a stored text; also reads a bare array and a single record.
  static std::vector<ChiaveImpronta> daTesto(const std::optional<QString>& text);
  static std::optional<ChiaveImpronta> daMappa(const Json& value);
};

// The text a sign-in challenge is signed as: "orv-impronta/v1", the key id and the
// challenge, one a line, no final line feed.
QByteArray testoFirmato(const QString& keyId, const QString& sfida);

}  // namespace orv::impronta
