#include "orv_design_core/src/brushes/needle_tuning_table.h"

#include <cmath>

#include "platform/src/base/number_text.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

QString text(const std::string& s) {
  return QString::fromStdString(s);
}

// A number in its own form: integers as integers, reals in shortest form.
QString numberText(const Json& x) {
  if (x.is_number_integer()) return text(x.dump());
  return doubleText(x.get<double>());
}

std::optional<QString> sectionProblem(const Json& json, const char* sectionKey) {
  const QString S = QLatin1String(sectionKey);
  auto section = json.find(sectionKey);
  if (section == json.end() || section->is_null()) return std::nullopt;
  if (!section->is_object()) return S + QStringLiteral(" non è un oggetto");
  for (auto level = section->begin(); level != section->end(); ++level) {
    const QString L = text(level.key());
    if (!NeedleTuningTable::_livelli().contains(L))
      return S + QStringLiteral(": ago o famiglia sconosciuta «") + L + QStringLiteral("»");
    if (!level->is_object()) return S + "." + L + QStringLiteral(" non è un oggetto");
    for (auto param = level->begin(); param != level->end(); ++param) {
      const std::string& K = param.key();
      const QString where = S + "." + L + "." + text(K);
      const Json& X = *param;
      bool known = false;
      for (const auto& f : NeedleStrokeLiveTuning::numericFields()) {
        if (K != f.key) continue;
        known = true;
        if (!X.is_number() || !std::isfinite(X.get<double>()))
          return where + QStringLiteral(" non è un numero");
        const double v = X.get<double>();
        if (v < f.lower || v > f.upper)
          return where + "=" + numberText(X) + QStringLiteral(" fuori da ") + doubleText(f.lower) +
                 QChar(0x2013) + doubleText(f.upper);
      }
      for (const auto& f : NeedleStrokeLiveTuning::flagFields()) {
        if (K != f.key) continue;
        known = true;
        if (!X.is_boolean()) return where + QStringLiteral(" non è vero/falso");
      }
      if (!known)
        return S + "." + L + QStringLiteral(": parametro sconosciuto «") + text(K) + QStringLiteral("»");
    }
  }
  return std::nullopt;
}

}  // namespace

const QStringList& NeedleTuningTable::_livelli() {
  static const QStringList levels = [] {
    QStringList l = {"base", "rl", "rs", "rm", "mg", "f"};
    for (TattooNeedlePreset p : allNeedlePresets()) l << presetName(p);
    return l;
  }();
  return levels;
}

QString NeedleTuningTable::familyLevel(NeedleFamily f) {
  return familyDisplayCode(f).toLower();
}

std::optional<QString> NeedleTuningTable::problem(const Json& json) {
  if (!json.is_object()) return QStringLiteral("non è un oggetto");
  auto type = json.find("type");
  if (type == json.end() || !type->is_string() || type->get<std::string>() != kType)
    return QStringLiteral("type diverso da zr_design_aghi_taratura");
  auto name = json.find("name");
  if (name == json.end() || !name->is_string()) return QStringLiteral("name mancante");
  const qsizetype length = text(name->get<std::string>()).size();
  if (length == 0 || length > kMaxNameLength) return QStringLiteral("name mancante");
  if (auto p = sectionProblem(json, "penna")) return p;
  if (auto p = sectionProblem(json, "simulazione")) return p;
  return std::nullopt;
}

std::optional<NeedleTuningTable> NeedleTuningTable::fromJson(const Json& json) {
  if (problem(json)) return std::nullopt;
  NeedleTuningTable t;
  t.name_ = text(json["name"].get<std::string>());
  auto section = json.find("simulazione");
  if (section == json.end() || section->is_null()) return t;
  for (auto level = section->begin(); level != section->end(); ++level) {
    Json params = Json::object();
    for (auto param = level->begin(); param != level->end(); ++param)
      params[param.key()] = param->is_boolean() ? *param : Json(param->get<double>());
    (*t.simulazione_)[level.key()] = std::move(params);
  }
  return t;
}

bool NeedleTuningTable::touches(TattooNeedlePreset preset) const {
  return simulazione_->contains("base") ||
         simulazione_->contains(familyLevel(family(preset)).toStdString()) ||
         simulazione_->contains(presetName(preset).toStdString());
}

std::optional<NeedleStrokeLiveTuning> NeedleTuningTable::resolve(const NeedleStrokeLiveTuning& tuning,
                                                                 TattooNeedlePreset preset) const {
  if (!touches(preset)) return std::nullopt;
  Json merged = tuning.toJson();
  for (const QString& level : {QStringLiteral("base"), familyLevel(family(preset)), presetName(preset)}) {
    auto it = simulazione_->find(level.toStdString());
    if (it == simulazione_->end()) continue;
    for (auto param = it->begin(); param != it->end(); ++param) merged[param.key()] = *param;
  }
  return NeedleStrokeLiveTuning::fromJson(merged);
}

}  // namespace orv
