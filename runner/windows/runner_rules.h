#pragma once

// The runner's rules that do not need Windows: UTF-16 arguments to UTF-8, the window
// frame at a monitor's DPI and the title bar's darkness from the theme setting.

#include <cstdint>
#include <optional>
#include <string>

namespace runner {

// Empty for none, an empty string or text that is not valid UTF-16 (a lone surrogate).
std::string Utf16ToUtf8(const char16_t* utf16);

struct WindowFrame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

// Origin and size in logical pixels scaled by dpi / 96, each product truncated.
WindowFrame ScaledFrame(int x, int y, int width, int height, unsigned dpi);

// The immersive dark mode for the "AppsUseLightTheme" value: dark for 0, light otherwise,
// none (leave the title bar as it is) when the value could not be read.
std::optional<bool> DarkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

}  // namespace runner
