#pragma once

// Stamps drawn straight into a premultiplied image: a tip's coverage, sampled bilinearly
// where an axis-aligned target rectangle puts it, times one premultiplied ink, composited
// source-over within the stamp's box. The same pixels as drawing the tip through an
// off-screen image with a source-in tint, without the image and the painter per stamp.

#include <QImage>
#include <QRect>
#include <QRectF>
#include <cstdint>
#include <vector>

namespace orv {

// The alpha plane of a tip: a source-in tint keeps only the tip's alpha.
struct StampCoverage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;

  static StampCoverage of(const QImage& tip);
};

// Composites the tip's source rectangle (its pixels) scaled onto target (the image's
// pixels) with the premultiplied ink, limited to clip (the image's pixels). opacity
// scales the coverage. The image must be Format_ARGB32_Premultiplied.
void compositeTintedStamp(QImage& image, const StampCoverage& tip, const QRectF& source, const QRectF& target,
                          std::uint32_t premultipliedInk, double opacity, const QRect& clip);

}  // namespace orv
