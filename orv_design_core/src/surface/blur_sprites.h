#pragma once

// Gaussian blur of premultiplied images, and the program-wide cache of pre-blurred
// disc sprites that blurred dots (machine hits, soft stamps) are drawn from.

#include <QImage>
#include <array>
#include <cstdint>

namespace orv {

// Blurs every channel of a Format_ARGB32_Premultiplied image in place (three box passes
// approximate the Gaussian); content nearer the border than 3 sigma is cut off.
void gaussianBlur(QImage& image, double sigma);
// The same blur where it is needed: every pixel inside `needed` comes out as the whole
// image's blur leaves it; pixels outside it are left undefined. It runs over `needed` grown
// by the passes' reach only.
void gaussianBlur(QImage& image, double sigma, const QRect& needed);

// The same blur of one 8-bit channel of width x height bytes, rows `stride` bytes apart:
// every byte comes out as each channel of a four-channel image holding that byte in all of
// them would. Inside `needed` as the whole blur leaves it; outside it undefined.
void gaussianBlurChannel(uint8_t* bits, int width, int height, int stride, double sigma, const QRect& needed);

// A white premultiplied disc of the given radius blurred by sigma (both device pixels),
// centred in its image. Cached on each thread by round(10 x sigma) and the radius in quarter
// pixels.
QImage blurredDiscSprite(double radius, double sigma);

// Number of sprites this thread holds, for tests.
int blurredDiscSpriteCount();

}  // namespace orv
