#pragma once

// Where the banners at the top of the canvas area sit.

namespace orv::ui {

inline constexpr int kBannerTop = 8;
// Past the inset of the left side panel.
inline constexpr int kBannerLeftPastInset = 8;
inline constexpr int kBannerRightMargin = 12;

}  // namespace orv::ui
