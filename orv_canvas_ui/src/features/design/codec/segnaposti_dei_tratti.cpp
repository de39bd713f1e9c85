#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"

#include <QRandomGenerator>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/json/json.h"
#include "platform/src/prefetch.h"

namespace orv::ui {

namespace {

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::uint64_t bitsOf(const std::optional<double>& value) {
  return value ? bitsOf(*value) : 0x7ff4000000000001ull;  // a NaN no arithmetic makes
}

std::array<std::uint64_t, 14> wordsOf(const DrawStroke& s) {
  const std::uint64_t flags =
      std::uint64_t(s.isEraser) | std::uint64_t(s.softEraser) << 1 | std::uint64_t(s.penSpeedOpacity) << 2 |
      std::uint64_t(s.pressureWidth) << 3 | std::uint64_t(s.isMeasureQuote) << 4 |
      std::uint64_t(s.dentroLaLinea) << 5 | std::uint64_t(s.aghi.has_value()) << 6 |
      std::uint64_t(s.zona.has_value()) << 7 | std::uint64_t(s.regolazioni.has_value()) << 8;
  return {std::uint64_t(s.color),
          bitsOf(s.width.valore()),
          flags,
          bitsOf(s.smoothness.valore()),
          bitsOf(s.widthScale.valore()),
          bitsOf(s.opacityScale.valore()),
          bitsOf(s.wetMix.valore()),
          std::uint64_t(s.seed),
          std::uint64_t(std::int64_t(s.aghi.value_or(0))),
          bitsOf(s.pelle.valore()),
          bitsOf(s.agoPx.valore()),
          0,
          0,
          0};
}

std::string zonaText(const DrawStroke& s) {
  return s.zona ? dumpJson(s.zona->toJson()) : std::string();
}

std::string regolazioniText(const DrawStroke& s) {
  return s.regolazioni ? dumpJson(s.regolazioni->toJson()) : std::string();
}

const std::string kEnd = "\\u0001\"";

// How many strokes ahead the check asks for their memory: they lie far apart, each after
// its samples, and a large document's check would otherwise wait on each one in turn.
constexpr size_t kAvanti = 6;

}  // namespace

// An array remembered from the last save that held it, its stroke texts pointing into
// that save's document; and that document with the text it was spliced from.
struct SegnapostiDeiTratti::Ricordato {
  QByteArray document;
  std::vector<Proprietario> owners;
  std::vector<Tratto> strokes;
  std::uint64_t generation = 0;
  // The count of stroke changes at which every stroke was last found as remembered here;
  // raised by a later save that found them all so again (under the memory's lock).
  mutable std::atomic<std::uint64_t> cambiamenti{0};
  size_t length = 2;
  std::optional<std::set<QString>> brushIds;
};

size_t SegnapostiDeiTratti::Array::size() const {
  return intero ? seen->strokes.size() : texts.size();
}

std::string_view SegnapostiDeiTratti::Array::text(size_t k) const {
  return intero ? seen->strokes[k].text : texts[k];
}

namespace {

// Whether the owners are those of the strokes, in order; reads the two lists only.
bool sameOwners(const std::vector<std::weak_ptr<const DrawStroke>>& owners,
                const std::vector<DrawStrokePtr>& strokes) {
  if (owners.size() != strokes.size()) return false;
  for (size_t i = 0; i < owners.size(); ++i) {
    if (owners[i].owner_before(strokes[i]) || strokes[i].owner_before(owners[i])) return false;
  }
  return true;
}

}  // namespace

struct SegnapostiDeiTratti::Memoria {
  std::mutex mutex;
  int id = int(QRandomGenerator::global()->bounded(1 << 30));
  std::uint64_t generation = 0;
  std::unordered_map<std::string, std::shared_ptr<const Ricordato>> arrays;
  std::string lastText;
  std::vector<std::string> lastNames;
  QByteArray lastDocument;
  // The document saved before the last, whose memory the next document reuses once
  // nobody else holds it: a fresh buffer of a large document costs more in page faults
  // than copying into it.
  QByteArray spare;
};

SegnapostiDeiTratti::Memoria& SegnapostiDeiTratti::memoria() {
  static Memoria memoria;
  return memoria;
}

SegnapostiDeiTratti::Campi SegnapostiDeiTratti::Campi::of(const DrawStroke& s) {
  return Campi{wordsOf(s), s.brushId, s.etichettaMisura, s.vivo, zonaText(s), regolazioniText(s)};
}

bool SegnapostiDeiTratti::Campi::same(const DrawStroke& s) const {
  return words == wordsOf(s) && brushId == s.brushId && etichettaMisura == s.etichettaMisura &&
         vivo == s.vivo && (!s.zona || zona == zonaText(s)) &&
         (!s.regolazioni || regolazioni == regolazioniText(s));
}

SegnapostiDeiTratti::SegnapostiDeiTratti() : id_(memoria().id) {}

void SegnapostiDeiTratti::dimenticaTutto() {
  Memoria& m = memoria();
  const std::lock_guard lock(m.mutex);
  m.arrays.clear();
  m.lastText.clear();
  m.lastText.shrink_to_fit();
  m.lastNames.clear();
  m.lastDocument = QByteArray();
  m.spare = QByteArray();
}

std::string SegnapostiDeiTratti::_metti(const std::vector<DrawStrokePtr>& strokes, const std::string& name,
                                        std::set<QString>* brushIds) {
  Array array;
  if (!name.empty()) {
    // A name met twice in one document keeps each array apart.
    array.name = name;
    for (int n = 2; !names_.insert(array.name).second; ++n) array.name = name + '#' + std::to_string(n);
  }
  {
    Memoria& m = memoria();
    const std::lock_guard lock(m.mutex);
    if (const auto it = m.arrays.find(array.name); !array.name.empty() && it != m.arrays.end()) {
      array.seen = it->second;
      array.generation = array.seen->generation;
    }
  }
  // Read before any stroke: a change made from here on is counted past it.
  array.cambiamenti = cambiamentiDeiTratti();
  if (brushIds) array.brushIds.emplace();
  const Ricordato* seen = array.seen.get();
  if (seen && seen->cambiamenti.load() == array.cambiamenti && (!brushIds || seen->brushIds) &&
      sameOwners(seen->owners, strokes)) {
    // No stroke anywhere changed since this array was remembered, and it holds the same
    // strokes: their texts are those remembered, and no stroke needs reading.
    array.intero = true;
    array.unchanged = true;
    array.length = seen->length;
    if (brushIds) {
      array.brushIds = seen->brushIds;
      brushIds->insert(seen->brushIds->begin(), seen->brushIds->end());
    }
    arrays_.push_back(std::move(array));
    return segnaposto();
  }
  OrvCanvasProjectCodec::counters().strokeChecks += int(strokes.size());
  array.unchanged = seen && seen->strokes.size() == strokes.size();
  array.texts.reserve(strokes.size());
  const QString* lastBrush = nullptr;
  for (size_t i = 0; i < strokes.size(); ++i) {
    if (const size_t ahead = i + kAvanti; ahead < strokes.size()) {
      prefetchBytes(strokes[ahead].get(), sizeof(DrawStroke));
      if (seen && ahead < seen->strokes.size())
        prefetchBytes(seen->strokes[ahead].campi.get(), sizeof(Campi));
    }
    const DrawStrokePtr& stroke = strokes[i];
    // Strokes in a row mostly share their brush: the set is asked only when it changes.
    if (const std::optional<QString>& id = stroke->brushId;
        brushIds && id && !id->isEmpty() && !(lastBrush && *lastBrush == *id)) {
      brushIds->insert(*id);
      array.brushIds->insert(*id);
      lastBrush = &*id;
    }
    const Tratto* before = seen && i < seen->strokes.size() ? &seen->strokes[i] : nullptr;
    // The revision is read before the samples, so a change made meanwhile is never missed.
    const std::uint64_t revisione = stroke->points.revisione();
    if (before && isOf(seen->owners[i], stroke) && before->revisione == revisione &&
        before->campi->same(*stroke)) {
      array.texts.push_back(before->text);
      array.length += before->text.size() + 1;
    } else {
      // Encoded when the arrays are spliced, straight into the finished text.
      array.unchanged = false;
      auto campi = std::make_shared<const Campi>(Campi::of(*stroke));
      array.texts.emplace_back();
      array.fresh.emplace_back(i, Tratto{revisione, std::move(campi), {}});
      array.pending.push_back(stroke);
      array.length += stroke->points.size() * 40 + 256;  // about what its text takes
    }
  }
  arrays_.push_back(std::move(array));
  return segnaposto();
}

std::string SegnapostiDeiTratti::segnaposto() const {
  return "\x01tratti:" + std::to_string(id_) + ":" + std::to_string(arrays_.size() - 1) + "\x01";
}

template <typename Piece, typename Stroke>
void SegnapostiDeiTratti::splice(const std::string& text, const Piece& piece, const Stroke& stroke) const {
  const std::string start = "\"\\u0001tratti:" + std::to_string(id_) + ":";
  size_t position = 0;
  size_t spliced = 0;
  while (true) {
    const size_t at = text.find(start, position);
    if (at == std::string::npos) {
      if (spliced != arrays_.size()) {
        throw ProjectEncodeError("tratti incollati " + std::to_string(spliced) + " su " +
                                 std::to_string(arrays_.size()));
      }
      piece(std::string_view(text).substr(position));
      return;
    }
    const size_t digits = at + start.size();
    const size_t close = text.find(kEnd, digits);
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
    piece(std::string_view(text).substr(position, at - position));
    const Array& array = arrays_[index];
    piece("[");
    size_t fresh = 0;
    for (size_t k = 0, n = array.size(); k < n; ++k) {
      if (k) piece(",");
      const bool encode = fresh < array.fresh.size() && array.fresh[fresh].first == k;
      stroke(index, array.text(k), encode ? array.pending[fresh++].get() : nullptr);
    }
    piece("]");
    ++spliced;
    position = close + kEnd.size();
  }
}

std::string SegnapostiDeiTratti::incolla(const std::string& text) const {
  if (arrays_.empty()) return text;
  std::string out;
  size_t total = text.size();
  for (const Array& a : arrays_) total += a.length;
  out.reserve(total);
  const auto append = [&](std::string_view piece) { out.append(piece); };
  splice(text, append, [&](size_t, std::string_view piece, const DrawStroke* encode) {
    if (encode) {
      append(OrvCanvasProjectCodec::_encodeStrokeText(*encode));
    } else {
      append(piece);
    }
  });
  return out;
}

std::shared_ptr<const SegnapostiDeiTratti::Ricordato> SegnapostiDeiTratti::remembered(
    const Array& a, const QByteArray& document, const std::vector<Span>& spans, std::uint64_t generation) {
  auto r = std::make_shared<Ricordato>();
  r->document = document;
  r->generation = generation;
  r->cambiamenti.store(a.cambiamenti);
  r->brushIds = a.brushIds;
  const size_t n = a.size();
  r->owners.reserve(n);
  r->strokes.reserve(n);
  size_t fresh = 0;
  for (size_t k = 0; k < n; ++k) {
    if (fresh < a.fresh.size() && a.fresh[fresh].first == k) {
      r->owners.emplace_back(a.pending[fresh]);
      r->strokes.push_back(a.fresh[fresh++].second);
    } else {
      r->owners.push_back(a.seen->owners[k]);
      r->strokes.push_back(a.seen->strokes[k]);
    }
    r->strokes.back().text = std::string_view(document.constData() + spans[k].first, spans[k].second);
    r->length += spans[k].second + 1;
  }
  return r;
}

QByteArray SegnapostiDeiTratti::incollaDocumento(const std::string& text) {
  Memoria& m = memoria();
  const std::lock_guard lock(m.mutex);
  std::vector<std::string> names;
  names.reserve(arrays_.size());
  bool unchanged = text == m.lastText;
  for (const Array& a : arrays_) {
    names.push_back(a.name);
    unchanged = unchanged && a.unchanged && a.generation == m.generation;
  }
  if (unchanged && names == m.lastNames && !m.lastDocument.isNull()) {
    // Every stroke was found as remembered: the arrays stay as they are, known current at
    // this save's reading of the count.
    for (const Array& a : arrays_) {
      if (a.seen && a.seen->cambiamenti.load() < a.cambiamenti) a.seen->cambiamenti.store(a.cambiamenti);
    }
    return m.lastDocument;
  }

  size_t total = text.size();
  for (const Array& a : arrays_) total += a.length;
  QByteArray out;
  if (m.spare.isDetached() && m.spare.capacity() >= qsizetype(total)) out = std::move(m.spare);
  out.resize(0);
  out.reserve(qsizetype(total));
  std::vector<std::vector<Span>> spans(arrays_.size());
  for (size_t i = 0; i < arrays_.size(); ++i) spans[i].reserve(arrays_[i].size());
  const auto append = [&](std::string_view piece) { out.append(piece.data(), qsizetype(piece.size())); };
  splice(text, append, [&](size_t index, std::string_view piece, const DrawStroke* encode) {
    const size_t at = size_t(out.size());
    if (encode) {
      append(OrvCanvasProjectCodec::_encodeStrokeText(*encode));
    } else {
      append(piece);
    }
    spans[index].emplace_back(at, size_t(out.size()) - at);
  });

  // The arrays now lie in the new document: remember them there, and forget the arrays
  // no save of the last two held.
  const std::uint64_t generation = ++m.generation;
  for (size_t i = 0; i < arrays_.size(); ++i) {
    const Array& a = arrays_[i];
    if (!a.name.empty()) m.arrays[a.name] = remembered(a, out, spans[i], generation);
  }
  std::erase_if(m.arrays, [&](const auto& entry) { return entry.second->generation + 1 < generation; });
  m.lastText = text;
  m.lastNames = std::move(names);
  m.spare = std::exchange(m.lastDocument, out);
  return out;
}

}  // namespace orv::ui
