#include "zr_design/src/core/legal/documento_legale.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(DocumentoLegale, EachDocumentInTheScreensLanguage) {
  EXPECT_EQ(indirizzoDocumentoLegale(DocumentoLegale::privacy, "en"),
            QUrl("https://velmora.design/en/legal/privacy"));
  EXPECT_EQ(indirizzoDocumentoLegale(DocumentoLegale::termini, ""),
            QUrl("https://velmora.design/it/legal/terms"));
}

}  // namespace
}  // namespace zr
