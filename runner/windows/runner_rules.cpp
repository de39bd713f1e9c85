#include "runner/windows/runner_rules.h"

namespace runner {

namespace {
void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::string Utf16ToUtf8(const char16_t* s) {
  if (!s) return {};
  std::string out;
  for (; *s; ++s) {
    const char16_t u = *s;
    if (u >= 0xD800 && u <= 0xDBFF) {
      const char16_t low = s[1];
      if (low < 0xDC00 || low > 0xDFFF) return {};
      append(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
      ++s;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return {};
    } else {
      append(out, u);
    }
  }
  return out;
}

WindowFrame ScaledFrame(int x, int y, int width, int height, unsigned dpi) {
  const double scale = dpi / 96.0;
  return {int(x * scale), int(y * scale), int(width * scale), int(height * scale)};
}

std::optional<bool> DarkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme) {
  if (!appsUseLightTheme) return std::nullopt;
  return *appsUseLightTheme == 0;
}

}  // namespace runner
