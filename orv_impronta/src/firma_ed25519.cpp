#include "orv_impronta/src/firma_ed25519.h"

#include <sodium.h>

#include <stdexcept>

namespace orv::impronta {
namespace {

void assicuraSodium() {
  static const bool pronto = sodium_init() >= 0;
  if (!pronto) throw std::runtime_error("libsodium non inizializzata");
}

const unsigned char* bytes(const QByteArray& data) {
  return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytes(QByteArray& data) {
  return reinterpret_cast<unsigned char*>(data.data());
}

}  // namespace

QByteArray FirmaEd25519::semeCasuale() {
  assicuraSodium();
  QByteArray seme(kSeme, '\0');
  randombytes_buf(bytes(seme), kSeme);
  return seme;
}

CoppiaEd25519 FirmaEd25519::daSeme(const QByteArray& seme) {
  assicuraSodium();
  if (seme.size() != kSeme) throw std::invalid_argument("seme Ed25519 di lunghezza errata");
  CoppiaEd25519 coppia{QByteArray(crypto_sign_PUBLICKEYBYTES, '\0'),
                       QByteArray(crypto_sign_SECRETKEYBYTES, '\0')};
  crypto_sign_seed_keypair(bytes(coppia.pubblica), bytes(coppia.segreta), bytes(seme));
  return coppia;
}

QByteArray FirmaEd25519::firma(const CoppiaEd25519& coppia, const QByteArray& messaggio) {
  QByteArray out(crypto_sign_BYTES, '\0');
  crypto_sign_detached(bytes(out), nullptr, bytes(messaggio),
                       static_cast<unsigned long long>(messaggio.size()), bytes(coppia.segreta));
  return out;
}

bool FirmaEd25519::verifica(const QByteArray& pubblica, const QByteArray& messaggio,
                            const QByteArray& firma) {
  assicuraSodium();
  if (pubblica.size() != kPubblica || firma.size() != kFirma) return false;
  return crypto_sign_verify_detached(bytes(firma), bytes(messaggio),
                                     static_cast<unsigned long long>(messaggio.size()), bytes(pubblica)) == 0;
}

}  // namespace orv::impronta
