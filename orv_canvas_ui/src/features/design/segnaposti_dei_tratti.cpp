#include "orv_canvas_ui/src/features/design/segnaposti_dei_tratti.h"

#include <QRandomGenerator>
#include <cstring>
#include <unordered_map>

#include "orv_canvas_ui/src/features/design/orv_canvas_project_codec.h"
#include "orv_design_core/src/campioni_dal_vivo_json.h"

namespace orv::ui {

namespace {

// Two independent 64-bit mixes over the same words.
class Impronta {
 public:
  void add(quint64 word) {
    a_ = (a_ ^ word) * 0x100000001b3ull;
    b_ = (b_ + word + 0x9e3779b97f4a7c15ull) * 0xbf58476d1ce4e5b9ull;
    b_ ^= b_ >> 31;
  }
  void add(double value) {
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    add(bits);
  }
  void add(bool value) { add(quint64(value ? 0x5bd1e995u : 0x2545f491u)); }
  void add(const std::optional<double>& value) {
    add(value.has_value());
    if (value) add(*value);
  }
  void add(const std::optional<QString>& value) {
    add(value.has_value());
    if (!value) return;
    add(quint64(value->size()));
    for (QChar c : *value) add(quint64(c.unicode()));
  }
  void addPointer(const void* p) { add(quint64(reinterpret_cast<quintptr>(p))); }
  ImprontaTratto value() const { return {a_, b_}; }

 private:
  quint64 a_ = 0xcbf29ce484222325ull;
  quint64 b_ = 0x84222325cbf29ce4ull;
};

struct Scritto {
  std::weak_ptr<const DrawStroke> stroke;
  ImprontaTratto impronta;
  std::string text;
};

// Keyed by address, checked against the weak reference so that a new stroke at a reused
// address never finds an old entry.
std::unordered_map<const DrawStroke*, Scritto>& trattiGiaScritti() {
  static std::unordered_map<const DrawStroke*, Scritto> cache;
  return cache;
}

void dropDeadEntries() {
  auto& cache = trattiGiaScritti();
  for (auto it = cache.begin(); it != cache.end();) {
    it = it->second.stroke.expired() ? cache.erase(it) : std::next(it);
  }
}

std::string placeholderStart(int id) {
  return "\"\\u0001tratti:" + std::to_string(id) + ":";
}

}  // namespace

ImprontaTratto improntaDelTratto(const DrawStroke& s) {
  Impronta h;
  h.addPointer(s.points.data());
  h.add(quint64(s.points.size()));
  for (const StrokePoint& p : s.points) {
    h.add(p.position().x());
    h.add(p.position().y());
    h.add(p.pressure());
    h.add(p.tilt());
    h.add(p.azimuth());
    h.add(p.replayPressure());
    h.add(p.replayTilt());
  }
  h.add(quint64(s.color));
  h.add(s.width);
  h.add(s.isEraser);
  h.add(s.softEraser);
  h.add(s.penSpeedOpacity);
  h.add(s.pressureWidth);
  h.add(s.brushId);
  h.add(s.smoothness);
  h.add(s.widthScale);
  h.add(s.opacityScale);
  h.add(s.wetMix);
  h.add(s.isMeasureQuote);
  h.add(s.etichettaMisura);
  h.add(s.aghi ? std::optional<double>(*s.aghi) : std::nullopt);
  h.add(s.pelle);
  h.add(s.agoPx);
  h.add(quint64(s.seed));
  h.addPointer(s.vivo.get());
  if (s.vivo) {
    h.addPointer(s.vivo->campioni.data());
    h.add(quint64(s.vivo->campioni.size()));
  }
  return h.value();
}

const std::string& trattoInJson(const DrawStrokePtr& stroke) {
  auto& cache = trattiGiaScritti();
  const ImprontaTratto impronta = improntaDelTratto(*stroke);
  const auto it = cache.find(stroke.get());
  if (it != cache.end() && it->second.stroke.lock() == stroke && it->second.impronta == impronta) {
    return it->second.text;
  }
  std::string text = OrvCanvasProjectCodec::_encodeStrokeText(*stroke);
  if (cache.size() > 4096 && cache.size() % 4096 == 0) dropDeadEntries();
  Scritto& entry = cache[stroke.get()];
  entry = Scritto{stroke, impronta, std::move(text)};
  return entry.text;
}

SegnapostiDeiTratti::SegnapostiDeiTratti() : id_(int(QRandomGenerator::global()->bounded(1 << 30))) {
  dropDeadEntries();
}

std::string SegnapostiDeiTratti::metti(const std::vector<DrawStrokePtr>& strokes) {
  // The cached texts are spliced straight into the document text: no array of its own.
  std::vector<const std::string*> texts;
  texts.reserve(strokes.size());
  size_t length = 2;
  for (const DrawStrokePtr& stroke : strokes) {
    texts.push_back(&trattoInJson(stroke));
    length += texts.back()->size() + 1;
  }
  arrays_.push_back({std::move(texts), length});
  return "\x01tratti:" + std::to_string(id_) + ":" + std::to_string(arrays_.size() - 1) + "\x01";
}

std::string SegnapostiDeiTratti::incolla(const std::string& text) const {
  if (arrays_.empty()) return text;
  const std::string start = placeholderStart(id_);
  static const std::string end = "\\u0001\"";
  std::string out;
  size_t total = text.size();
  for (const Array& a : arrays_) total += a.length;
  out.reserve(total);
  size_t position = 0;
  size_t spliced = 0;
  while (true) {
    const size_t at = text.find(start, position);
    if (at == std::string::npos) {
      if (spliced != arrays_.size()) {
        throw ProjectEncodeError("tratti incollati " + std::to_string(spliced) + " su " +
                                 std::to_string(arrays_.size()));
      }
      out.append(text, position, std::string::npos);
      return out;
    }
    const size_t digits = at + start.size();
    const size_t close = text.find(end, digits);
    const auto broken = [&] {
      return ProjectEncodeError("segnaposto dei tratti rotto a " + std::to_string(at));
    };
    if (close == std::string::npos || close == digits || close - digits > 9) throw broken();
    size_t index = 0;
    for (size_t i = digits; i < close; ++i) {
      if (text[i] < '0' || text[i] > '9') throw broken();
      index = index * 10 + size_t(text[i] - '0');
    }
    if (index >= arrays_.size()) throw broken();
    out.append(text, position, at - position);
    out += '[';
    const std::vector<const std::string*>& texts = arrays_[index].texts;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i) out += ',';
      out += *texts[i];
    }
    out += ']';
    ++spliced;
    position = close + end.size();
  }
}

}  // namespace orv::ui
