#pragma once

// What the learning section's tests share: the accent blue its plates are given, a table of
// one language made current for a test, the one before restored afterwards, and a
// language's own table as the sources hold it.

#include <QLatin1String>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {

inline constexpr std::uint32_t kBluDiProva = 0xFF2563EB;

struct LinguaDiProva {
  std::shared_ptr<const S> prima = S::current();
  LinguaDiProva(const char* codice, Json tabella) {
    S::makeCurrent(std::make_shared<S>(QLatin1String(codice), std::move(tabella), std::vector<Json>{}));
  }
  ~LinguaDiProva() { S::makeCurrent(prima); }
  LinguaDiProva(const LinguaDiProva&) = delete;
  LinguaDiProva& operator=(const LinguaDiProva&) = delete;
};

// The table of that language ("it", "en") in the sources, without the tables behind it; none
// when it is missing or not JSON.
inline std::optional<Json> tabellaNeiSorgenti(const char* lingua) {
  return parseJson(
      orv::testing::readFileBytes(orv::testing::sourceDir() / "assets/packages/orv_canvas_ui/assets/i18n" /
                                  (std::string(lingua) + ".json")));
}

}  // namespace orv::ui
