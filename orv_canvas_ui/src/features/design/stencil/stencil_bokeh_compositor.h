#pragma once

// The background blur of a photo, as a pure function for a worker: the central ellipse
// stays sharp, the rest gets a wide blur in which bright spots bloom, and the blur
// tightens towards the sharp zone. Answers JPEG bytes.

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace orv::ui {

struct BokehComposeJob {
  // Premultiplied RGBA rows, 4 bytes a pixel.
  std::vector<std::uint8_t> pixels{};
  int width = 0;
  int height = 0;
  // In pixels of the copy being blurred.
  double radius = 0;
  int jpegQuality = 92;
};

QByteArray composeBokehJpg(const BokehComposeJob& job);

// The steps, for tests: the subject mask (1 inside 55 % of the way to the edges, 0 at and
// beyond the ellipse touching them), and a box blur of `passes` sliding windows of
// 2 x radius + 1 values a row then a column, edges repeated.
std::vector<float> _resolveSubject(int width, int height);
std::vector<float> _boxBlur(const std::vector<float>& values, int width, int height, int radius, int passes);

}  // namespace orv::ui
