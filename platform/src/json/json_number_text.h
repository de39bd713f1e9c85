#pragma once

// Doubles written as the JSON library writes them (the shortest text that reads back the
// same value, a whole number with ".0"), fast for the values drawings are made of.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/src/json/json.h"

namespace orv {

// The most one number takes: sign, 17 digits, point, exponent.
inline constexpr std::size_t kJsonNumberRoom = 32;

// Writes a value that is exactly a short decimal (at most 15 significant digits, a whole
// number or a binary fraction of at most 20 places, like pen pressures in 1/4096 steps or
// quarter pixels) the way the JSON library writes it. Such a decimal is the only one of
// its length that reads back as the value, so the library's shortest digits are these.
// Answers the end, or nothing to leave the value to the library.
char* shortExactDecimal(char* out, double value);

// A column of numbers (one position in a run of sample arrays) written one after another:
// it remembers its last value's text, as tilt and azimuth often stay put along a stroke.
class JsonNumberColumn {
 public:
  // Writes value at out, which has room for kJsonNumberRoom bytes, and answers the end.
  // Throws JsonEncodeError on a NaN or an infinity.
  char* write(char* out, double value);

 private:
  std::uint64_t lastBits_ = 0;
  std::size_t length_ = 0;
  char text_[64];
};

// Defined here so the writers' loops inline them.
inline char* shortExactDecimal(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 0.001) || !(magnitude < 1e15)) return nullptr;
  const double scaled = magnitude * 1048576.0;  // 2^20: exact
  if (scaled != std::floor(scaled) || scaled >= 9007199254740992.0) return nullptr;
  auto mantissa = static_cast<std::uint64_t>(scaled);  // not 0: magnitude >= 0.001
  const int zeros = std::min(std::countr_zero(mantissa), 20);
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

inline char* JsonNumberColumn::write(char* out, double value) {
  if (!std::isfinite(value)) throw JsonEncodeError("JSON value holds a NaN or an infinity");
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (bits != lastBits_ || length_ == 0) {
    char* end = shortExactDecimal(text_, value);
    if (!end) end = nlohmann::detail::to_chars(text_, text_ + sizeof text_, value);
    length_ = size_t(end - text_);
    lastBits_ = bits;
  }
  std::memcpy(out, text_, kJsonNumberRoom);  // a fixed-size copy; only length_ bytes count
  return out + length_;
}

}  // namespace orv
