#include "orv_impronta/src/firma_ed25519.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orv::impronta {
namespace {

TEST(FirmaEd25519Test, SeedGivesTheSameKeysAndSignaturesVerify) {
  const QByteArray seme = FirmaEd25519::semeCasuale();
  ASSERT_EQ(seme.size(), 32);
  EXPECT_NE(seme, FirmaEd25519::semeCasuale());
  const CoppiaEd25519 coppia = FirmaEd25519::daSeme(seme);
  EXPECT_EQ(coppia.pubblica, FirmaEd25519::daSeme(seme).pubblica);
  const QByteArray firma = FirmaEd25519::firma(coppia, "messaggio");
  ASSERT_EQ(firma.size(), 64);
  EXPECT_TRUE(FirmaEd25519::verifica(coppia.pubblica, "messaggio", firma));
  EXPECT_FALSE(FirmaEd25519::verifica(coppia.pubblica, "messaggiO", firma));
  EXPECT_FALSE(
      FirmaEd25519::verifica(FirmaEd25519::daSeme(FirmaEd25519::semeCasuale()).pubblica, "messaggio", firma));
}

// RFC 8032, section 7.1, test 1: the empty message.
TEST(FirmaEd25519Test, MatchesTheStandardVector) {
  const QByteArray seme =
      QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
  const CoppiaEd25519 coppia = FirmaEd25519::daSeme(seme);
  EXPECT_EQ(coppia.pubblica.toHex(),
            QByteArray("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"));
  EXPECT_EQ(FirmaEd25519::firma(coppia, QByteArray()).toHex(),
            QByteArray("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
                       "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"));
}

TEST(FirmaEd25519Test, RefusesASeedOfTheWrongSize) {
  EXPECT_THROW(FirmaEd25519::daSeme(QByteArray(31, 'a')), std::invalid_argument);
  EXPECT_FALSE(FirmaEd25519::verifica(QByteArray(31, 'a'), "m", QByteArray(64, 'b')));
}

}  // namespace
}  // namespace orv::impronta
