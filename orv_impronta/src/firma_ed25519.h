#pragma once

// Ed25519 keys made from a 32-byte seed, signatures, and seeds from the system's secure
// random source (libsodium).

#include <QByteArray>

namespace orv::impronta {

struct CoppiaEd25519 {
  QByteArray pubblica;  // 32 bytes
  QByteArray segreta;   // 64 bytes: the seed and the public key
};

class FirmaEd25519 {
 public:
  static constexpr int kSeme = 32;
  static constexpr int kPubblica = 32;
  static constexpr int kFirma = 64;

  static QByteArray semeCasuale();
  // Throws std::invalid_argument unless the seed has 32 bytes.
  static CoppiaEd25519 daSeme(const QByteArray& seme);
  static QByteArray firma(const CoppiaEd25519& coppia, const QByteArray& messaggio);
  static bool verifica(const QByteArray& pubblica, const QByteArray& messaggio, const QByteArray& firma);
};

}  // namespace orv::impronta
