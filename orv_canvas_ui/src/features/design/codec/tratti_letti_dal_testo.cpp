#include "orv_canvas_ui/src/features/design/codec/tratti_letti_dal_testo.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/json/json.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORV_TRATTI_SSE2 1
#endif

namespace orv::ui {

namespace {

// Text that is not what the reader expects: the caller reads the whole text as JSON.
struct NonLetto {};

bool isSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A JSON number read as the JSON reader reads it (integers through a 64-bit integer, so
// "-0" is zero); anything else, or a value out of range, is not read.
bool readNumber(const char*& p, const char* end, double& out) {
  const char* s = p;
  const char* q = p;
  const bool negative = q < end && *q == '-';
  if (negative) ++q;
  if (q >= end) return false;
  // All the digits as one whole number, and the power of ten it is scaled by.
  std::uint64_t digits = 0;
  int count = 0;
  int scale = 0;
  if (*q == '0') {
    ++q;
  } else if (isDigit(*q)) {
    const char* first = q;
    while (q < end && isDigit(*q)) digits = digits * 10 + std::uint64_t(*q++ - '0');
    count = int(q - first);
  } else {
    return false;
  }
  bool integer = true;
  bool exact = true;
  if (q < end && *q == '.') {
    integer = false;
    if (++q >= end || !isDigit(*q)) return false;
    const char* first = q;
    while (q < end && isDigit(*q)) digits = digits * 10 + std::uint64_t(*q++ - '0');
    scale = -int(q - first);
    count -= scale;
  }
  if (q < end && (*q == 'e' || *q == 'E')) {
    integer = false;
    exact = false;  // rare in saved samples: the full reader takes it
    if (++q < end && (*q == '+' || *q == '-')) ++q;
    if (q >= end || !isDigit(*q)) return false;
    while (q < end && isDigit(*q)) ++q;
  }
  // Up to 19 digits cannot wrap the whole number. One below 2^53 and a power of ten of at
  // most 22 are both exact, so one division rounds once, to the double the full reader
  // gives; anything else is left to the full reader.
  if (exact && count <= 19 && digits <= (std::uint64_t(1) << 53) && scale >= -22) {
    const double whole = double(digits);
    const double value = scale < 0 ? whole / kExactTens[-scale] : whole;
    // "-0" is the integer zero; "-0.0" keeps its sign.
    out = negative && !(integer && value == 0) ? -value : value;
    p = q;
    return true;
  }
  const auto [last, error] = std::from_chars(s, q, out);
  if (error != std::errc() || last != q || !std::isfinite(out)) return false;
  if (integer && out == 0) out = 0;  // "-0" is the integer zero
  p = q;
  return true;
}

}  // namespace

// Walks the text once: copies it to the rest, and reads the arrays where the document
// decode reads layers' strokes (a layer list at the top or in a sheet).
class TrattiLettiDalTesto::Lettore {
 public:
  // With `out`, a walk over a whole project text; without, the reader of one array.
  Lettore(std::string_view text, TrattiLettiDalTesto* out)
      : p_(text.data()), end_(text.data() + text.size()), copied_(p_), out_(out) {}

  void root() {
    space();
    object([&](std::string_view key) {
      if (key == "sheets") return list([&] { object([&](std::string_view k) { return layers(k); }); });
      return layers(key);
    });
    space();
    if (p_ != end_) throw NonLetto{};
    out_->resto_.append(copied_, size_t(end_ - copied_));
  }

  // Answers whether the key's value was read (else the caller skips it).
  bool layers(std::string_view key) {
    if (key != "layers") return false;
    return list([&] {
      object([&](std::string_view k) {
        if (k == "strokes") return strokes();
        if (k == "maschera") return object([&](std::string_view m) { return m == "tratti" && strokes(); });
        return false;
      });
    });
  }

  // An object whose values `value` reads by key or leaves to be skipped; answers false,
  // reading nothing, when the value here is not an object.
  template <typename Value>
  bool object(const Value& value) {
    if (peek() != '{') return false;
    ++p_;
    space();
    if (peek() == '}') return ++p_, true;
    while (true) {
      const std::string_view key = string();
      space();
      expect(':');
      space();
      if (!value(key)) skip();
      space();
      if (peek() == '}') return ++p_, true;
      expect(',');
      space();
    }
  }

  template <typename Item>
  bool list(const Item& item) {
    if (peek() != '[') return false;
    ++p_;
    space();
    if (peek() == ']') return ++p_, true;
    while (true) {
      if (peek() == '{') {
        item();
      } else {
        skip();
      }
      space();
      if (peek() == ']') return ++p_, true;
      expect(',');
      space();
    }
  }

  // The stroke arrays found, each read into its place of the arrays once the walk is over.
  std::vector<std::string_view> arrays() const { return arrays_; }
  // Told of each stroke array as soon as the walk has found its extent.
  std::function<void(size_t index, std::string_view array)> onArray_;

  // The strokes of one array's text; nothing when it is not what the reader follows.
  static std::optional<std::vector<DrawStrokePtr>> readArray(std::string_view text) {
    try {
      Lettore reader(text, nullptr);
      std::vector<DrawStrokePtr> read = reader.strokeList();
      if (reader.p_ != reader.end_) return std::nullopt;
      return read;
    } catch (const NonLetto&) {
      return std::nullopt;
    }
  }

 private:
  // A stroke array: its extent noted, and a placeholder in its place in the rest.
  bool strokes() {
    if (peek() != '[') return false;
    out_->resto_.append(copied_, size_t(p_ - copied_));
    const char* start = p_;
    skip();
    arrays_.emplace_back(start, size_t(p_ - start));
    if (onArray_) onArray_(arrays_.size() - 1, arrays_.back());
    copied_ = p_;
    const Json placeholder(out_->prefix_ + std::to_string(out_->arrays_.size()));
    out_->resto_ += dumpJson(placeholder);
    out_->arrays_.emplace_back();
    return true;
  }

  std::vector<DrawStrokePtr> strokeList() {
    std::vector<DrawStrokePtr> read;
    expect('[');
    space();
    while (peek() != ']') {
      const char* start = p_;
      if (*start == '{') {
        read.push_back(strokeHere());
      } else {
        skip();
        if (!parseJson(std::string_view(start, size_t(p_ - start)))) throw NonLetto{};  // not even JSON
      }
      space();
      if (peek() == ']') break;
      expect(',');
      space();
    }
    ++p_;
    return read;
  }

  // The stroke object the reader stands on: its samples read where they lie, in the one
  // walk over the object, the other fields through the JSON reader.
  DrawStrokePtr strokeHere() {
    const char* start = p_;
    std::string_view samples;
    int keys = 0;
    bool read = false;
    object([&](std::string_view key) {
      if (key != "points" || keys++ != 0) return false;
      const char* at = p_;
      const char* q = p_;
      points_.clear();
      read = readSamplesAt(q, end_, points_);
      if (read) {
        p_ = q;
      } else {
        skip();
      }
      samples = std::string_view(at, size_t(p_ - at));
      return true;
    });
    const std::string_view text(start, size_t(p_ - start));
    std::optional<Json> fields;
    bool straight = keys == 1 && read;
    if (straight) {
      const size_t before = size_t(samples.data() - text.data());
      std::string rest;
      rest.reserve(text.size() - samples.size() + 2);
      rest.append(text.substr(0, before)).append("[]").append(text.substr(before + samples.size()));
      fields = parseJson(rest);
      // The samples are those of the one "points" key the JSON reader sees.
      const Json* got =
          fields && fields->is_object() && fields->contains("points") ? &(*fields)["points"] : nullptr;
      straight = got && got->is_array() && got->empty();
    }
    if (!straight) fields = parseJson(text);
    if (!fields) throw NonLetto{};
    try {
      DrawStrokePtr out = OrvCanvasProjectCodec::_decodeStroke(*fields);
      // Copied at their own size: the list read into grows by doubling.
      if (straight) out->points = std::vector<StrokePoint>(points_.begin(), points_.end());
      return out;
    } catch (const std::exception&) {
      throw NonLetto{};  // the JSON road decides what this document gives
    }
  }

  // [[x,y,pressure,tilt,azimuth(,replayPressure,replayTilt)],...] of plain numbers only,
  // from p, which then stands after its closing bracket; false for anything else, which
  // the JSON reader then reads.
  static bool readSamplesAt(const char*& p, const char* end, std::vector<StrokePoint>& out) {
    const auto space = [&] {
      while (p < end && isSpace(*p)) ++p;
    };
    if (p == end || *p++ != '[') return false;
    space();
    if (p < end && *p == ']') return ++p, true;
    while (true) {
      if (p == end || *p++ != '[') return false;
      double v[7];
      size_t n = 0;
      space();
      if (p < end && *p == ']') {
        ++p;
      } else {
        while (true) {
          double value;
          if (!readNumber(p, end, value)) return false;
          if (n < 7) v[n] = value;
          ++n;
          space();
          if (p < end && *p == ']') {
            ++p;
            break;
          }
          if (p == end || *p++ != ',') return false;
          space();
        }
      }
      if (n >= 7) {
        out.emplace_back(QPointF(v[0], v[1]), v[2], v[3], v[4], v[5], v[6]);
      } else if (n >= 2) {
        out.emplace_back(QPointF(v[0], v[1]), n > 2 ? v[2] : 1, n > 3 ? v[3] : 0, n > 4 ? v[4] : 0);
      }
      space();
      if (p < end && *p == ']') return ++p, true;
      if (p == end || *p++ != ',') return false;
      space();
    }
  }

  // Any value: its extent only; the JSON reader checks what it holds.
  void skip() {
    const char c = peek();
    if (c == '"') {
      string();
    } else if (c == '{' || c == '[') {
      ++p_;
      int depth = 1;
      while (depth > 0) {
        depth = skipBrackets(depth);
        // A string, or where the depth may end: a character at a time, for a block's length.
        for (const char* stop = p_ + 16; depth > 0 && p_ < stop;) {
          const char k = peek();
          if (k == '"') {
            string();
            continue;
          }
          if (k == '{' || k == '[') ++depth;
          if (k == '}' || k == ']') --depth;
          ++p_;
        }
      }
    } else {
      const char* start = p_;
      while (p_ < end_ && !isSpace(*p_) && *p_ != ',' && *p_ != '}' && *p_ != ']') ++p_;
      if (p_ == start) throw NonLetto{};
    }
  }

  // Passes whole blocks of 16 characters that hold no quote and too few closing brackets
  // to end the value, counting the brackets; answers the depth where it stopped.
  int skipBrackets(int depth) {
#ifdef ORV_TRATTI_SSE2
    const auto is = [](__m128i block, char k) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(k)); };
    // How many bytes of the block are set, without a population count instruction.
    const auto count = [](__m128i set) {
      const __m128i sums = _mm_sad_epu8(_mm_and_si128(set, _mm_set1_epi8(1)), _mm_setzero_si128());
      return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    };
    while (end_ - p_ >= 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
      if (_mm_movemask_epi8(is(block, '"')) != 0) break;
      const int closes = count(_mm_or_si128(is(block, ']'), is(block, '}')));
      if (closes >= depth) break;
      depth += count(_mm_or_si128(is(block, '['), is(block, '{'))) - closes;
      p_ += 16;
    }
#endif
    return depth;
  }

  // A string's raw text between its quotes.
  std::string_view string() {
    expect('"');
    const char* start = p_;
    while (p_ < end_ && *p_ != '"') p_ += *p_ == '\\' ? 2 : 1;
    if (p_ >= end_) throw NonLetto{};
    return std::string_view(start, size_t(p_++ - start));
  }

  char peek() const {
    if (p_ >= end_) throw NonLetto{};
    return *p_;
  }
  void expect(char c) {
    if (peek() != c) throw NonLetto{};
    ++p_;
  }
  void space() {
    while (p_ < end_ && isSpace(*p_)) ++p_;
  }

  const char* p_;
  const char* end_;
  const char* copied_;
  TrattiLettiDalTesto* out_ = nullptr;
  std::vector<std::string_view> arrays_;
  // The samples of the stroke being read, its room kept from one stroke to the next.
  std::vector<StrokePoint> points_;
};

std::optional<TrattiLettiDalTesto> TrattiLettiDalTesto::leggi(std::string_view text) {
  TrattiLettiDalTesto out;
  out.prefix_ = "\x01tratti letti:" + std::to_string(QRandomGenerator::global()->generate64()) + ":";
  // An array large enough to share out is read on the worker pool as soon as the walk has
  // found its end, while the walk goes on; the others after the walk, here. Each is read
  // alone, so the strokes are the same in any order.
  using Read = std::optional<std::vector<DrawStrokePtr>>;
  constexpr size_t kSharedFrom = size_t(256) << 10;
  std::vector<QFuture<Read>> started;
  std::vector<size_t> startedAt;
  // Every started read ends before the text may go, however the walk ends.
  const auto waitAll = qScopeGuard([&] {
    for (QFuture<Read>& read : started) read.waitForFinished();
  });
  std::vector<std::string_view> arrays;
  try {
    Lettore reader(text, &out);
    reader.onArray_ = [&](size_t i, std::string_view array) {
      if (array.size() < kSharedFrom) return;
      started.push_back(QtConcurrent::run([array] { return Lettore::readArray(array); }));
      startedAt.push_back(i);
    };
    reader.root();
    arrays = reader.arrays();
  } catch (const NonLetto&) {
    // Text this reader does not follow answers nothing, as promised.
    return std::nullopt;
  }
  if (arrays.empty()) return std::nullopt;
  std::vector<bool> shared(arrays.size(), false);
  for (const size_t i : startedAt) shared[i] = true;
  for (size_t i = 0; i < arrays.size(); ++i) {
    if (shared[i]) continue;
    Read read = Lettore::readArray(arrays[i]);
    if (!read) return std::nullopt;
    out.arrays_[i] = std::move(*read);
  }
  for (size_t k = 0; k < started.size(); ++k) {
    Read read = started[k].result();
    if (!read) return std::nullopt;
    out.arrays_[startedAt[k]] = std::move(*read);
  }
  return out;
}

const std::vector<DrawStrokePtr>* TrattiLettiDalTesto::arrayOf(const Json& value) const {
  if (!value.is_string()) return nullptr;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() <= prefix_.size() || text.compare(0, prefix_.size(), prefix_) != 0) return nullptr;
  size_t index = 0;
  const auto [last, error] = std::from_chars(text.data() + prefix_.size(), text.data() + text.size(), index);
  if (error != std::errc() || last != text.data() + text.size() || index >= arrays_.size()) return nullptr;
  return &arrays_[index];
}

}  // namespace orv::ui
