#pragma once

// Doubles written as the JSON library writes them (the shortest text that reads back the
// same value, a whole number with ".0"), fast for the values drawings are made of.

#include <cstddef>
#include <cstdint>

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

}  // namespace orv
