#include "orv_design_core/src/photo/photo_adjustments.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orv_design_core/src/photo/tone_curve.h"
#include "platform/src/json/json.h"

namespace orv {

namespace {

// A number of the value, else the default.
double _d(const Json& object, const char* key, double fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  return jsonNumber(*it).value_or(fallback);
}

// A number clamped (as a double, before anything else), else the default.
double clamped(const Json& value, double lo, double hi, double fallback) {
  const std::optional<double> v = jsonNumber(value);
  return v ? std::clamp(*v, lo, hi) : fallback;
}

const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Three values, each clamped to -1..1 (a non-number is 0), from a list of exactly three.
std::optional<std::array<double, 3>> triple(const Json& value) {
  if (!value.is_array() || value.size() != 3) return std::nullopt;
  std::array<double, 3> out{};
  for (std::size_t i = 0; i < 3; ++i) out[i] = clamped(value[i], -1, 1, 0);
  return out;
}

bool small(double v) {
  return std::abs(v) < 0.0001;
}

}  // namespace

const ToneKnots& identityToneCurve() {
  static const ToneKnots curve{QPointF(0, 0), QPointF(255, 255)};
  return curve;
}

bool sameKnots(const ToneKnots& a, const ToneKnots& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const QPointF& p, const QPointF& q) { return p.x() == q.x() && p.y() == q.y(); });
}

Json knotsToJson(const ToneKnots& knots) {
  Json out = Json::array();
  for (const QPointF& p : knots) out.push_back(Json::array({p.x(), p.y()}));
  return out;
}

ToneKnots knotsFromJson(const Json& value) {
  if (!value.is_array()) return identityToneCurve();
  ToneKnots knots;
  for (const Json& e : value) {
    if (!e.is_array() || e.size() != 2) continue;
    const auto x = jsonNumber(e[0]);
    const auto y = jsonNumber(e[1]);
    if (x && y) knots.emplace_back(*x, *y);
  }
  if (knots.size() < 2) return identityToneCurve();
  return ToneCurve::normalize(knots);
}

// ---- PhotoEditParams

namespace {

struct ParamKey {
  const char* key;
  double PhotoEditParams::*field;
};

constexpr ParamKey kParamKeys[] = {
    {"br", &PhotoEditParams::brightness}, {"co", &PhotoEditParams::contrast},
    {"sa", &PhotoEditParams::saturation}, {"ex", &PhotoEditParams::exposure},
    {"wa", &PhotoEditParams::warmth},     {"sh", &PhotoEditParams::sharpness},
    {"hi", &PhotoEditParams::highlights}, {"sd", &PhotoEditParams::shadows},
    {"vi", &PhotoEditParams::vignette},   {"bp", &PhotoEditParams::blackPoint},
};

}  // namespace

bool PhotoEditParams::isZero() const {
  return std::all_of(std::begin(kParamKeys), std::end(kParamKeys),
                     [this](const ParamKey& k) { return this->*k.field == 0; });
}

Json PhotoEditParams::toJson() const {
  Json out = Json::object();
  for (const ParamKey& k : kParamKeys)
    if (this->*k.field != 0) out[k.key] = this->*k.field;
  return out;
}

PhotoEditParams PhotoEditParams::fromJson(const Json& value) {
  PhotoEditParams p;
  if (!value.is_object()) return p;
  for (const ParamKey& k : kParamKeys) p.*k.field = _d(value, k.key, 0);
  return p;
}

// ---- ToneLevels, MonoMix, HueShift, ToneBalance

bool ToneLevels::isIdentity() const {
  return inputBlack == 0 && inputWhite == 255 && gamma == 1 && outputBlack == 0 && outputWhite == 255;
}

Json ToneLevels::toJson() const {
  return Json{{"ib", inputBlack}, {"iw", inputWhite}, {"g", gamma}, {"ob", outputBlack}, {"ow", outputWhite}};
}

ToneLevels ToneLevels::fromJson(const Json& value) {
  ToneLevels l;
  if (!value.is_object()) return l;
  return ToneLevels{_d(value, "ib", l.inputBlack), _d(value, "iw", l.inputWhite), _d(value, "g", l.gamma),
                    _d(value, "ob", l.outputBlack), _d(value, "ow", l.outputWhite)};
}

Json MonoMix::toJson() const {
  return Json{{"r", r}, {"g", g}, {"b", b}};
}

MonoMix MonoMix::fromJson(const Json& value) {
  MonoMix m;
  if (!value.is_object()) return m;
  return MonoMix{_d(value, "r", m.r), _d(value, "g", m.g), _d(value, "b", m.b)};
}

bool HueShift::isZero() const {
  return small(hue) && small(sat) && small(lum);
}

Json HueShift::toJson() const {
  return Json::array({hue, sat, lum});
}

HueShift HueShift::fromJson(const Json& value) {
  const auto t = triple(value);
  return t ? HueShift{(*t)[0], (*t)[1], (*t)[2]} : HueShift{};
}

bool ToneBalance::isZero() const {
  return small(r) && small(g) && small(b);
}

Json ToneBalance::toJson() const {
  return Json::array({r, g, b});
}

ToneBalance ToneBalance::fromJson(const Json& value) {
  const auto t = triple(value);
  return t ? ToneBalance{(*t)[0], (*t)[1], (*t)[2]} : ToneBalance{};
}

// ---- PhotoFilters

bool PhotoFilters::tinteOn() const {
  return std::any_of(tinte.begin(), tinte.end(), [](const HueShift& s) { return !s.isZero(); });
}

bool PhotoFilters::globaleOn() const {
  return std::abs(tonalita) > 0.01 || colora;
}

bool PhotoFilters::coloreOn() const {
  return globaleOn() || neutriOn() || tinteOn() || bilanciamentoOn() || posterizza >= 2 || soglia.has_value();
}

bool PhotoFilters::isIdentity() const {
  return !(rumore > 0.001) && !(nitidezza > 0.001) && !coloreOn();
}

PhotoFilters PhotoFilters::withTinta(HueRange range, const HueShift& shift) const {
  PhotoFilters out = *this;
  out.tinte[std::size_t(range)] = shift;
  return out;
}

Json PhotoFilters::toJson() const {
  Json out = Json::object();
  if (rumore > 0.001) out["nr"] = rumore;
  if (nitidezza > 0.001) out["us"] = Json::array({nitidezza, raggio, sogliaNitidezza});
  if (tinteOn()) {
    Json hs = Json::array();
    for (const HueShift& s : tinte) hs.push_back(s.toJson());
    out["hs"] = std::move(hs);
  }
  if (bilanciamentoOn())
    out["cb"] = Json::array({ombre.toJson(), medi.toJson(), luci.toJson(), mantieniLuminosita});
  if (posterizza > 1) out["po"] = posterizza;
  if (soglia) out["th"] = *soglia;
  if (globaleOn()) out["tg"] = Json::array({tonalita, colora ? 1 : 0, forzaColora});
  if (neutriOn()) out["nt"] = neutri.toJson();
  return out;
}

PhotoFilters PhotoFilters::fromJson(const Json& value) {
  PhotoFilters f;
  if (!value.is_object()) return f;
  if (const Json* nr = member(value, "nr")) f.rumore = clamped(*nr, 0, 1, 0);
  if (const Json* us = member(value, "us"); us && us->is_array() && us->size() == 3) {
    f.nitidezza = clamped((*us)[0], 0, 3, 0);
    f.raggio = clamped((*us)[1], 0.5, 20, 2);
    f.sogliaNitidezza = clamped((*us)[2], 0, 64, 0);
  }
  if (const Json* hs = member(value, "hs"); hs && hs->is_array() && hs->size() == kHueRanges)
    for (std::size_t i = 0; i < kHueRanges; ++i) f.tinte[i] = HueShift::fromJson((*hs)[i]);
  if (const Json* cb = member(value, "cb"); cb && cb->is_array() && cb->size() == 4) {
    f.ombre = ToneBalance::fromJson((*cb)[0]);
    f.medi = ToneBalance::fromJson((*cb)[1]);
    f.luci = ToneBalance::fromJson((*cb)[2]);
    f.mantieniLuminosita = (*cb)[3].is_boolean() ? (*cb)[3].get<bool>() : true;
  }
  // Clamped as a double first, so no stored number converts out of range.
  if (const Json* po = member(value, "po"))
    if (const auto v = jsonNumber(*po)) f.posterizza = int(std::clamp(std::trunc(*v), 0.0, 8.0));
  if (const Json* th = member(value, "th"))
    if (const auto v = jsonNumber(*th)) f.soglia = std::clamp(*v, 0.0, 1.0);
  if (const Json* tg = member(value, "tg"); tg && tg->is_array() && tg->size() == 3) {
    f.tonalita = clamped((*tg)[0], -180, 180, 0);
    // A JSON true is not a number: only 1 and 1.0 colourise.
    f.colora = jsonNumber((*tg)[1]) == 1.0;
    f.forzaColora = clamped((*tg)[2], 0, 1, 0.3);
  }
  if (const Json* nt = member(value, "nt")) f.neutri = HueShift::fromJson(*nt);
  return f;
}

// ---- PhotoAdjustments

const PhotoAdjustments& PhotoAdjustments::identity() {
  static const PhotoAdjustments all{};
  return all;
}

bool PhotoAdjustments::lutIsIdentity() const {
  return !mono && levels.isIdentity() && ToneCurve::isIdentity(master) && ToneCurve::isIdentity(red) &&
         ToneCurve::isIdentity(green) && ToneCurve::isIdentity(blue);
}

bool PhotoAdjustments::isIdentity() const {
  return params.isZero() && lutIsIdentity() && filters.isIdentity();
}

const ToneKnots& PhotoAdjustments::curve(ToneChannel channel) const {
  switch (channel) {
    case ToneChannel::red:
      return red;
    case ToneChannel::green:
      return green;
    case ToneChannel::blue:
      return blue;
    case ToneChannel::master:
      break;
  }
  return master;
}

PhotoAdjustments PhotoAdjustments::withCurve(ToneChannel channel, ToneKnots knots) const {
  PhotoAdjustments out = *this;
  ToneKnots* curves[] = {&out.master, &out.red, &out.green, &out.blue};
  *curves[std::size_t(channel)] = std::move(knots);
  return out;
}

PhotoAdjustments PhotoAdjustments::scaledFor(double scale) const {
  if (scale >= 0.999 || !(filters.nitidezza > 0.001)) return *this;
  PhotoAdjustments out = *this;
  out.filters.raggio = std::max(filters.raggio * scale, 0.5);
  return out;
}

Json PhotoAdjustments::toJson() const {
  Json out = Json::object();
  out["p"] = params.toJson();
  out["cm"] = knotsToJson(master);
  out["cr"] = knotsToJson(red);
  out["cg"] = knotsToJson(green);
  out["cb"] = knotsToJson(blue);
  out["lv"] = levels.toJson();
  if (mono) out["bn"] = mono->toJson();
  if (!filters.isIdentity()) out["fx"] = filters.toJson();
  return out;
}

PhotoAdjustments PhotoAdjustments::fromJson(const Json& value) {
  PhotoAdjustments a;
  if (!value.is_object()) return a;
  if (const Json* p = member(value, "p"); p && p->is_object()) a.params = PhotoEditParams::fromJson(*p);
  if (const Json* c = member(value, "cm")) a.master = knotsFromJson(*c);
  if (const Json* c = member(value, "cr")) a.red = knotsFromJson(*c);
  if (const Json* c = member(value, "cg")) a.green = knotsFromJson(*c);
  if (const Json* c = member(value, "cb")) a.blue = knotsFromJson(*c);
  if (const Json* l = member(value, "lv"); l && l->is_object()) a.levels = ToneLevels::fromJson(*l);
  if (const Json* m = member(value, "bn"); m && m->is_object()) a.mono = MonoMix::fromJson(*m);
  if (const Json* f = member(value, "fx"); f && f->is_object()) a.filters = PhotoFilters::fromJson(*f);
  return a;
}

bool operator==(const PhotoAdjustments& a, const PhotoAdjustments& b) {
  return a.params == b.params && sameKnots(a.master, b.master) && sameKnots(a.red, b.red) &&
         sameKnots(a.green, b.green) && sameKnots(a.blue, b.blue) && a.levels == b.levels &&
         a.mono == b.mono && a.filters == b.filters;
}

// ---- hashing

HashMix& HashMix::add(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h_ ^= (v >> (8 * i)) & 0xff;
    h_ *= 0x100000001b3ull;
  }
  return *this;
}

HashMix& HashMix::add(double v) {
  const double n = v == 0 ? 0.0 : v;  // -0 hashes as 0
  std::uint64_t bits = 0;
  std::memcpy(&bits, &n, sizeof bits);
  return add(bits);
}

std::size_t hashOf(const PhotoEditParams& p) {
  HashMix h;
  for (const ParamKey& k : kParamKeys) h.add(p.*k.field);
  return h.value();
}

std::size_t hashOf(const PhotoFilters& f) {
  HashMix h;
  h.add(f.rumore).add(f.nitidezza).add(f.raggio).add(f.sogliaNitidezza);
  for (const HueShift& s : f.tinte) h.add(s.hue).add(s.sat).add(s.lum);
  for (const ToneBalance* t : {&f.ombre, &f.medi, &f.luci}) h.add(t->r).add(t->g).add(t->b);
  h.add(std::uint64_t(f.mantieniLuminosita)).add(std::uint64_t(std::int64_t(f.posterizza)));
  h.add(std::uint64_t(f.soglia.has_value())).add(f.soglia.value_or(0));
  h.add(f.tonalita).add(std::uint64_t(f.colora)).add(f.forzaColora);
  h.add(f.neutri.hue).add(f.neutri.sat).add(f.neutri.lum);
  return h.value();
}

std::size_t hashOf(const PhotoAdjustments& a) {
  HashMix h;
  h.add(std::uint64_t(hashOf(a.params)));
  for (const ToneKnots* c : {&a.master, &a.red, &a.green, &a.blue}) {
    h.add(std::uint64_t(c->size()));
    for (const QPointF& p : *c) h.add(p);
  }
  const ToneLevels& l = a.levels;
  h.add(l.inputBlack).add(l.inputWhite).add(l.gamma).add(l.outputBlack).add(l.outputWhite);
  h.add(std::uint64_t(a.mono.has_value()));
  if (a.mono) h.add(a.mono->r).add(a.mono->g).add(a.mono->b);
  h.add(std::uint64_t(hashOf(a.filters)));
  return h.value();
}

}  // namespace orv
