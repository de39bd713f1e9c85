#include "orv_canvas_ui/src/features/design/codec/stroke_samples_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/src/json.h"

namespace orv::ui {

namespace {

// Writes a value that is exactly a short decimal (at most 15 significant digits, a whole
// number or a binary fraction of at most 20 places, like pen pressures in 1/4096 steps or
// quarter pixels) the way the JSON library writes it. Such a decimal is the only one of
// its length that reads back as the value, so the library's shortest digits are these.
// Answers the end, or nothing to leave the value to the library.
char* shortExactDecimal(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 0.001) || !(magnitude < 1e15)) return nullptr;
  const double scaled = magnitude * 1048576.0;  // 2^20: exact
  if (scaled != std::floor(scaled) || scaled >= 9007199254740992.0) return nullptr;
  auto mantissa = static_cast<std::uint64_t>(scaled);  // not 0: magnitude >= 0.001
  const int zeros = std::min(__builtin_ctzll(mantissa), 20);
  mantissa >>= zeros;
  const int places = 20 - zeros;
  // mantissa / 2^places = mantissa x 5^places / 10^places.
  constexpr std::uint64_t kLimit = 1'000'000'000'000'000ull;  // 15 digits
  static constexpr std::array<std::uint64_t, 21> kFives = [] {
    std::array<std::uint64_t, 21> fives{};
    fives[0] = 1;
    for (size_t i = 1; i < fives.size(); ++i) fives[i] = fives[i - 1] * 5;
    return fives;
  }();
  if (mantissa > (kLimit - 1) / kFives[size_t(places)]) return nullptr;
  const std::uint64_t digits = mantissa * kFives[size_t(places)];
  char text[24];
  const int length = int(std::to_chars(text, text + sizeof text, digits).ptr - text);
  if (value < 0) *out++ = '-';
  const int point = length - places;  // digits before the decimal point
  if (places == 0) {
    std::memcpy(out, text, size_t(length));
    out += length;
    *out++ = '.';
    *out++ = '0';
  } else if (point <= 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -point; ++i) *out++ = '0';
    std::memcpy(out, text, size_t(length));
    out += length;
  } else {
    std::memcpy(out, text, size_t(point));
    out += point;
    *out++ = '.';
    std::memcpy(out, text + point, size_t(places));
    out += places;
  }
  return out;
}

// The most one number takes: sign, 17 digits, point, exponent.
constexpr size_t kNumberRoom = 32;

// A number as the JSON library writes a double: the shortest text that reads back the
// same, through the library's own routine unless it is a short exact decimal. Each
// column remembers its last value, as tilt and azimuth often stay put along a stroke.
class NumberColumn {
 public:
  char* write(char* out, double value) {
    if (!std::isfinite(value)) throw JsonEncodeError("JSON value holds a NaN or an infinity");
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (bits != lastBits_ || length_ == 0) {
      char* end = shortExactDecimal(text_, value);
      if (!end) end = nlohmann::detail::to_chars(text_, text_ + sizeof text_, value);
      length_ = size_t(end - text_);
      lastBits_ = bits;
    }
    std::memcpy(out, text_, kNumberRoom);  // a fixed-size copy; only length_ bytes count
    return out + length_;
  }

 private:
  std::uint64_t lastBits_ = 0;
  size_t length_ = 0;
  char text_[64];
};

}  // namespace

void appendStrokeSamplesText(std::string& out, const std::vector<StrokePoint>& points) {
  // Written a chunk at a time into a scratch buffer with room for the longest samples,
  // then appended: no check of room per character, and the buffer stays small.
  constexpr size_t kSampleRoom = 7 * (kNumberRoom + 1) + 3;
  constexpr size_t kChunk = 4096;
  thread_local std::vector<char> scratch(kChunk * kSampleRoom + kNumberRoom + 2);
  NumberColumn columns[7];
  out.reserve(out.size() + points.size() * 40 + 2);
  out += '[';
  for (size_t start = 0; start < points.size(); start += kChunk) {
    char* o = scratch.data();
    const size_t end = std::min(points.size(), start + kChunk);
    for (size_t i = start; i < end; ++i) {
      const StrokePoint& p = points[i];
      if (i) *o++ = ',';
      *o++ = '[';
      o = columns[0].write(o, p.position().x());
      *o++ = ',';
      o = columns[1].write(o, p.position().y());
      *o++ = ',';
      o = columns[2].write(o, p.pressure());
      *o++ = ',';
      o = columns[3].write(o, p.tilt());
      *o++ = ',';
      o = columns[4].write(o, p.azimuth());
      if (p.replayPressure() && p.replayTilt()) {
        *o++ = ',';
        o = columns[5].write(o, *p.replayPressure());
        *o++ = ',';
        o = columns[6].write(o, *p.replayTilt());
      }
      *o++ = ']';
    }
    out.append(scratch.data(), size_t(o - scratch.data()));
  }
  out += ']';
}

}  // namespace orv::ui
