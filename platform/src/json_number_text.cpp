#include "platform/src/json_number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/src/json.h"

namespace orv {

char* shortExactDecimal(char* out, double value) {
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

char* JsonNumberColumn::write(char* out, double value) {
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
