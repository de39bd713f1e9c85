#pragma once

// What the learning section's tests share: the accent blue its plates are given, and a
// table of one language made current for a test, the one before restored afterwards.

#include <QLatin1String>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/json/json.h"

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

}  // namespace orv::ui
