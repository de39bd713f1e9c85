#pragma once

// Loads both editor string tables for a language: the editor's S, then its CanvasI18n.

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class S;

QCoro::Task<> loadCanvasLocalization(QString code);

// Both editor tables of a language read on workers side by side from the moment this is
// made, so a start can read them while it does the steps before them; install puts them in
// place as loadCanvasLocalization does (S, then CanvasI18n), never earlier. Awaited once,
// while this lives.
class CanvasLocalizationRead {
 public:
  explicit CanvasLocalizationRead(QString code);
  ~CanvasLocalizationRead();
  CanvasLocalizationRead(const CanvasLocalizationRead&) = delete;
  CanvasLocalizationRead& operator=(const CanvasLocalizationRead&) = delete;

  QCoro::Task<> install();

 private:
  QCoro::Task<std::shared_ptr<const S>> strings_;
  QCoro::Task<Json> canvas_;
};

}  // namespace orv::ui
