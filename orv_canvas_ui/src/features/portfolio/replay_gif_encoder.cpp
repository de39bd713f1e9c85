#include "orv_canvas_ui/src/features/portfolio/replay_gif_encoder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace orv::ui {
namespace {

// The network of Kohonen's self-organising map, trained on a sample of the pixels.
class NeuQuant {
 public:
  static constexpr int kSize = 256;

  NeuQuant(const std::uint8_t* rgb, std::size_t pixels, int sampling)
      : rgb_(rgb), bytes_(pixels * 3), sampling_(sampling) {
    for (int i = 0; i < kSize; ++i) {
      const int v = (i << (kNetBias + 8)) / kSize;
      net_[i] = {v, v, v};
      freq_[i] = kIntBias / kSize;
      bias_[i] = 0;
    }
  }

  std::vector<quint32> learnPalette() {
    learn();
    std::vector<quint32> palette;
    palette.reserve(kSize);
    for (const auto& n : net_) {
      const auto channel = [](int v) { return static_cast<quint32>(std::clamp(v >> kNetBias, 0, 255)); };
      palette.push_back(channel(n[0]) << 16 | channel(n[1]) << 8 | channel(n[2]));
    }
    return palette;
  }

 private:
  static constexpr int kCycles = 100;
  static constexpr int kNetBias = 4;
  static constexpr int kIntBiasShift = 16;
  static constexpr int kIntBias = 1 << kIntBiasShift;
  static constexpr int kGammaShift = 10;
  static constexpr int kBetaShift = 10;
  static constexpr int kBeta = kIntBias >> kBetaShift;
  static constexpr int kBetaGamma = kIntBias << (kGammaShift - kBetaShift);
  static constexpr int kRadiusBiasShift = 6;
  static constexpr int kRadiusBias = 1 << kRadiusBiasShift;
  static constexpr int kInitRadius = (kSize >> 3) * kRadiusBias;
  static constexpr int kRadiusDec = 30;
  static constexpr int kAlphaBiasShift = 10;
  static constexpr int kInitAlpha = 1 << kAlphaBiasShift;
  static constexpr int kRadBiasShift = 8;
  static constexpr int kRadBias = 1 << kRadBiasShift;
  static constexpr int kAlphaRadBias = 1 << (kAlphaBiasShift + kRadBiasShift);
  static constexpr std::array<std::size_t, 4> kPrimes = {499, 491, 487, 503};

  void radPowers(int rad, int alpha) {
    for (int i = 0; i < rad; ++i) radPower_[i] = alpha * (((rad * rad - i * i) * kRadBias) / (rad * rad));
  }

  int contest(int r, int g, int b) {
    int bestD = INT_MAX;
    int bestBiasD = INT_MAX;
    int bestPos = 0;
    int bestBiasPos = 0;
    for (int i = 0; i < kSize; ++i) {
      const auto& n = net_[i];
      const int dist = std::abs(n[0] - r) + std::abs(n[1] - g) + std::abs(n[2] - b);
      if (dist < bestD) {
        bestD = dist;
        bestPos = i;
      }
      const int biasDist = dist - (bias_[i] >> (kIntBiasShift - kNetBias));
      if (biasDist < bestBiasD) {
        bestBiasD = biasDist;
        bestBiasPos = i;
      }
      const int betaFreq = freq_[i] >> kBetaShift;
      freq_[i] -= betaFreq;
      bias_[i] += betaFreq << kGammaShift;
    }
    freq_[bestPos] += kBeta;
    bias_[bestPos] -= kBetaGamma;
    return bestBiasPos;
  }

  void alterSingle(int alpha, int i, int r, int g, int b) {
    auto& n = net_[i];
    n[0] -= (alpha * (n[0] - r)) / kInitAlpha;
    n[1] -= (alpha * (n[1] - g)) / kInitAlpha;
    n[2] -= (alpha * (n[2] - b)) / kInitAlpha;
  }

  void alterNeighbours(int rad, int i, int r, int g, int b) {
    const int lo = std::max(i - rad, -1);
    const int hi = std::min(i + rad, kSize);
    int j = i + 1;
    int k = i - 1;
    int m = 1;
    const auto pull = [&](std::array<int, 3>& n, int a) {
      n[0] -= (a * (n[0] - r)) / kAlphaRadBias;
      n[1] -= (a * (n[1] - g)) / kAlphaRadBias;
      n[2] -= (a * (n[2] - b)) / kAlphaRadBias;
    };
    while (j < hi || k > lo) {
      const int a = radPower_[m++];
      if (j < hi) pull(net_[j++], a);
      if (k > lo) pull(net_[k--], a);
    }
  }

  void learn() {
    if (bytes_ == 0) return;
    const int sampling = bytes_ < 3 * kPrimes[3] ? 1 : std::max(1, sampling_);
    const int alphaDec = 30 + (sampling - 1) / 3;
    const std::size_t samplePixels = bytes_ / (3 * static_cast<std::size_t>(sampling));
    std::size_t delta = std::max<std::size_t>(samplePixels / kCycles, 1);
    int alpha = kInitAlpha;
    int radius = kInitRadius;
    int rad = radius >> kRadiusBiasShift;
    if (rad <= 1) rad = 0;
    radPowers(rad, alpha);
    std::size_t step = 3 * kPrimes[3];
    for (std::size_t prime : {kPrimes[0], kPrimes[1], kPrimes[2]}) {
      if (bytes_ % prime != 0) {
        step = 3 * prime;
        break;
      }
    }
    std::size_t p = 0;
    for (std::size_t i = 0; i < samplePixels;) {
      const int r = rgb_[p] << kNetBias;
      const int g = rgb_[p + 1] << kNetBias;
      const int b = rgb_[p + 2] << kNetBias;
      const int j = contest(r, g, b);
      alterSingle(alpha, j, r, g, b);
      if (rad) alterNeighbours(rad, j, r, g, b);
      p += step;
      while (p >= bytes_) p -= bytes_;
      ++i;
      if (i % delta == 0) {
        alpha -= alpha / alphaDec;
        radius -= radius / kRadiusDec;
        rad = radius >> kRadiusBiasShift;
        if (rad <= 1) rad = 0;
        radPowers(rad, alpha);
      }
    }
  }

  const std::uint8_t* rgb_;
  std::size_t bytes_;
  int sampling_;
  std::array<std::array<int, 3>, kSize> net_{};
  std::array<int, kSize> freq_{};
  std::array<int, kSize> bias_{};
  std::array<int, (kSize >> 3)> radPower_{};
};

// The picture as packed red, green and blue bytes.
std::vector<std::uint8_t> packedRgb(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(rgb.width()) * rgb.height() * 3);
  const std::size_t row = static_cast<std::size_t>(rgb.width()) * 3;
  for (int y = 0; y < rgb.height(); ++y) std::copy_n(rgb.constScanLine(y), row, out.data() + y * row);
  return out;
}

// The nearest palette entry of a colour, remembered per colour at 6 bits a channel: a
// drawing holds few distinct colours, so most pixels are one look-up.
class NearestColour {
 public:
  explicit NearestColour(const std::vector<quint32>& palette) : palette_(palette), cache_(1 << 18, -1) {}

  int operator()(int r, int g, int b) {
    const int key = (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
    int& cached = cache_[static_cast<std::size_t>(key)];
    if (cached >= 0) return cached;
    int best = 0;
    int bestD = INT_MAX;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      const int dr = static_cast<int>(palette_[i] >> 16 & 0xFF) - r;
      const int dg = static_cast<int>(palette_[i] >> 8 & 0xFF) - g;
      const int db = static_cast<int>(palette_[i] & 0xFF) - b;
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestD) {
        bestD = d;
        best = static_cast<int>(i);
      }
    }
    cached = best;
    return best;
  }

 private:
  const std::vector<quint32>& palette_;
  std::vector<int> cache_;
};

}  // namespace

std::vector<quint32> neuQuant(const QImage& image, int sampling) {
  const std::vector<std::uint8_t> rgb = packedRgb(image);
  return NeuQuant(rgb.data(), rgb.size() / 3, sampling).learnPalette();
}

GifFrame ditherOnto(const QImage& image, const std::vector<quint32>& palette, int delay) {
  GifFrame frame;
  frame.width = image.width();
  frame.height = image.height();
  frame.palette = palette;
  frame.delay = delay;
  if (palette.empty() || image.isNull()) return frame;
  const std::vector<std::uint8_t> rgb = packedRgb(image);
  const std::size_t w = static_cast<std::size_t>(frame.width);
  frame.indices.resize(w * frame.height);
  NearestColour nearest(palette);
  // The error carried to this row and the next, per channel, in sixteenths.
  std::vector<int> here((w + 2) * 3, 0);
  std::vector<int> below((w + 2) * 3, 0);
  for (int y = 0; y < frame.height; ++y) {
    std::fill(below.begin(), below.end(), 0);
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t at = (y * w + x) * 3;
      int c[3];
      for (int k = 0; k < 3; ++k) c[k] = std::clamp(rgb[at + k] + here[(x + 1) * 3 + k] / 16, 0, 255);
      const int index = nearest(c[0], c[1], c[2]);
      frame.indices[y * w + x] = static_cast<std::uint8_t>(index);
      const quint32 chosen = palette[static_cast<std::size_t>(index)];
      const int got[3] = {static_cast<int>(chosen >> 16 & 0xFF), static_cast<int>(chosen >> 8 & 0xFF),
                          static_cast<int>(chosen & 0xFF)};
      for (int k = 0; k < 3; ++k) {
        const int e = c[k] - got[k];
        here[(x + 2) * 3 + k] += e * 7;
        below[x * 3 + k] += e * 3;
        below[(x + 1) * 3 + k] += e * 5;
        below[(x + 2) * 3 + k] += e;
      }
    }
    std::swap(here, below);
  }
  return frame;
}

std::optional<QByteArray> _encodeGif(const _GifJob& job) {
  try {
    std::vector<GifFrame> frames;
    for (std::size_t i = 0; i < job.frames.size() && i < job.delays.size(); ++i) {
      QImage image = QImage::fromData(job.frames[i]);
      if (image.isNull()) continue;
      if (image.width() > kGifMaxWidth) {
        const int height =
            static_cast<int>(std::lround(kGifMaxWidth * static_cast<double>(image.height()) / image.width()));
        image =
            image.scaled(kGifMaxWidth, std::max(1, height), Qt::IgnoreAspectRatio, Qt::FastTransformation);
      }
      frames.push_back(ditherOnto(image, neuQuant(image), job.delays[i]));
    }
    return writeAnimatedGif(frames);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace orv::ui
