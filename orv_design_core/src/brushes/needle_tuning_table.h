#pragma once

// A needle tuning file the maker publishes: overrides of the live tuning for all needles
// ("base"), for a family or for one preset, validated before use.

#include <QString>
#include <QStringList>
#include <optional>

#include "orv_design_core/src/brushes/needle_stroke_live_tuning.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

class NeedleTuningTable {
 public:
  static constexpr const char* kType = "zr_design_aghi_taratura";
  static constexpr int kMaxNameLength = 40;

  // The first problem of the document as a message for the artist, or none when valid.
  static std::optional<QString> problem(const Json& json);
  static std::optional<NeedleTuningTable> fromJson(const Json& json);

  // "base", the family levels "rl", "rs", "rm", "mg", "f", then every preset name.
  static const QStringList& _livelli();
  // The level of a preset's family ("f" for the flat single row).
  static QString familyLevel(NeedleFamily family);

  bool touches(TattooNeedlePreset preset) const;
  // The tuning with base, family and preset levels laid over it, in that order.
  std::optional<NeedleStrokeLiveTuning> resolve(const NeedleStrokeLiveTuning& tuning,
                                                TattooNeedlePreset preset) const;

  const QString& name() const { return name_; }
  // Level name to parameter object; numbers held as reals.
  const Json& simulazione() const { return *simulazione_; }

 private:
  QString name_;
  JsonBox simulazione_ = JsonBox::object();
};

}  // namespace orv
