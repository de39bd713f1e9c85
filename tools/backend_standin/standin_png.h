#pragma once

// Small pictures the stand-in draws for its AI results, without an image library: a PNG of
// one colour with a lighter disc in the middle.

#include <cstdint>
#include <string>

namespace standin {

// Width and height are kept within 1..4096.
std::string drawnPng(int width, int height, std::uint32_t rgb);
// What the AI draws on a body photo for its guides: a vertical green line 6 px wide over
// the middle of the picture, the rest black, where nothing of it is taken.
std::string guidesPng(int width, int height);
// "WxH" read as two sizes; 1024 x 1024 for anything else.
void sizeFromText(const std::string& text, int& width, int& height);

}  // namespace standin
