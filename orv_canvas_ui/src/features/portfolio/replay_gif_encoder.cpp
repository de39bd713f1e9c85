#include "orv_canvas_ui/src/features/portfolio/replay_gif_encoder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORV_NEUQUANT_AVX2 1
#endif

namespace orv::ui {
namespace {

std::atomic<bool> unitaVettoriali{true};

#ifdef ORV_NEUQUANT_AVX2
// Whether the processor has AVX2: the network then looks at eight neurons at a time, with
// the same integer arithmetic and so the same palette.
bool conAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes && unitaVettoriali.load(std::memory_order_relaxed);
}
#endif

// The network of Kohonen's self-organising map, trained on a sample of the pixels. The
// neurons are kept channel by channel, so that the search over all of them for each sample
// runs as straight loops the compiler can vectorise.
class NeuQuant {
 public:
  static constexpr int kSize = 256;

  NeuQuant(const std::uint8_t* rgb, std::size_t pixels, int sampling)
      : rgb_(rgb), bytes_(pixels * 3), sampling_(sampling) {
    for (int i = 0; i < kSize; ++i) {
      const int v = (i << (kNetBias + 8)) / kSize;
      r_[i] = g_[i] = b_[i] = v;
      freq_[i] = kIntBias / kSize;
      bias_[i] = 0;
    }
  }

  std::vector<quint32> learnPalette() {
    learn();
    std::vector<quint32> palette;
    palette.reserve(kSize);
    const auto channel = [](int v) { return static_cast<quint32>(std::clamp(v >> kNetBias, 0, 255)); };
    for (int i = 0; i < kSize; ++i)
      palette.push_back(channel(r_[i]) << 16 | channel(g_[i]) << 8 | channel(b_[i]));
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

  void weights(int rad, int alpha) {
    // Laid out both ways from the middle, the neuron itself weighing nothing (it was pulled
    // already), so the neighbours on both sides are one straight run of neurons.
    weight_.fill(0);
    for (int i = 1; i < rad; ++i)
      weight_[kMiddle + i] = weight_[kMiddle - i] = alpha * (((rad * rad - i * i) * kRadBias) / (rad * rad));
  }

  // The neuron nearest the colour with its frequency bias; the nearest one without the
  // bias gains frequency. Each neuron's bias is read before this sample moves it. A distance
  // and its neuron travel as one key, distance x 256 + index (a biased distance stays within
  // 2^20 either way), so the least key names the first neuron at the least distance, as a
  // search in order finds it, in one straight pass.
  int contest(int r, int g, int b) {
#ifdef ORV_NEUQUANT_AVX2
    if (conAvx2()) return contestAvx2(r, g, b);
#endif
    int bestKey = INT_MAX;
    int bestBiasKey = INT_MAX;
    for (int i = 0; i < kSize; ++i) {
      const int d = std::abs(r_[i] - r) + std::abs(g_[i] - g) + std::abs(b_[i] - b);
      bestKey = std::min(bestKey, d * kSize + i);
      bestBiasKey = std::min(bestBiasKey, (d - (bias_[i] >> (kIntBiasShift - kNetBias))) * kSize + i);
      const int betaFreq = freq_[i] >> kBetaShift;
      freq_[i] -= betaFreq;
      bias_[i] += betaFreq << kGammaShift;
    }
    const int bestPos = bestKey & (kSize - 1);
    freq_[bestPos] += kBeta;
    bias_[bestPos] -= kBetaGamma;
    return bestBiasKey & (kSize - 1);
  }

#ifdef ORV_NEUQUANT_AVX2
  __attribute__((target("avx2"))) static int least(__m256i v) {
    __m128i m = _mm_min_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(m);
  }

  // `contest` on eight neurons at a time: the keys' least in each lane, then across lanes.
  __attribute__((target("avx2"))) int contestAvx2(int r, int g, int b) {
    const __m256i vr = _mm256_set1_epi32(r);
    const __m256i vg = _mm256_set1_epi32(g);
    const __m256i vb = _mm256_set1_epi32(b);
    const __m256i eight = _mm256_set1_epi32(8);
    __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i bestKey = _mm256_set1_epi32(INT_MAX);
    __m256i bestBiasKey = _mm256_set1_epi32(INT_MAX);
    for (int i = 0; i < kSize; i += 8) {
      const auto at = [i](std::array<int, kSize>& a) { return reinterpret_cast<__m256i*>(a.data() + i); };
      const __m256i d = _mm256_add_epi32(
          _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(_mm256_load_si256(at(r_)), vr)),
                           _mm256_abs_epi32(_mm256_sub_epi32(_mm256_load_si256(at(g_)), vg))),
          _mm256_abs_epi32(_mm256_sub_epi32(_mm256_load_si256(at(b_)), vb)));
      bestKey = _mm256_min_epi32(bestKey, _mm256_add_epi32(_mm256_slli_epi32(d, 8), index));
      __m256i bias = _mm256_load_si256(at(bias_));
      const __m256i biased = _mm256_sub_epi32(d, _mm256_srai_epi32(bias, kIntBiasShift - kNetBias));
      bestBiasKey = _mm256_min_epi32(bestBiasKey, _mm256_add_epi32(_mm256_slli_epi32(biased, 8), index));
      __m256i freq = _mm256_load_si256(at(freq_));
      const __m256i betaFreq = _mm256_srai_epi32(freq, kBetaShift);
      freq = _mm256_sub_epi32(freq, betaFreq);
      bias = _mm256_add_epi32(bias, _mm256_slli_epi32(betaFreq, kGammaShift));
      _mm256_store_si256(at(freq_), freq);
      _mm256_store_si256(at(bias_), bias);
      index = _mm256_add_epi32(index, eight);
    }
    const int bestPos = least(bestKey) & (kSize - 1);
    freq_[bestPos] += kBeta;
    bias_[bestPos] -= kBetaGamma;
    return least(bestBiasKey) & (kSize - 1);
  }
#endif

  void pull(int i, int a, int divisor, int r, int g, int b) {
    r_[i] -= (a * (r_[i] - r)) / divisor;
    g_[i] -= (a * (g_[i] - g)) / divisor;
    b_[i] -= (a * (b_[i] - b)) / divisor;
  }

  // The neurons within the radius pulled towards the colour, less the farther they are: a
  // neuron moves by its weight times its distance, divided by 2^18 towards zero.
  void alterNeighbours(int rad, int i, int r, int g, int b) {
    int n = std::max(i - rad + 1, 0);
    const int hi = std::min(i + rad, kSize);
    const int offset = kMiddle - i;  // neuron n weighs weight_[offset + n]
#ifdef ORV_NEUQUANT_AVX2
    if (conAvx2()) n = alterNeighboursAvx2(n, hi, offset, r, g, b);
#endif
    for (; n < hi; ++n) pull(n, weight_[std::size_t(offset + n)], kAlphaRadBias, r, g, b);
  }

#ifdef ORV_NEUQUANT_AVX2
  // Eight neurons at a time from `n`; answers where the plain loop goes on.
  __attribute__((target("avx2"))) int alterNeighboursAvx2(int n, int hi, int offset, int r, int g, int b) {
    static_assert(kAlphaRadBias == 1 << 18);
    const __m256i colour[3] = {_mm256_set1_epi32(r), _mm256_set1_epi32(g), _mm256_set1_epi32(b)};
    int* channels[3] = {r_.data(), g_.data(), b_.data()};
    for (; n + 8 <= hi; n += 8) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight_.data() + offset + n));
      for (int k = 0; k < 3; ++k) {
        __m256i* at = reinterpret_cast<__m256i*>(channels[k] + n);
        const __m256i v = _mm256_loadu_si256(at);
        const __m256i x = _mm256_mullo_epi32(a, _mm256_sub_epi32(v, colour[k]));
        // Rounded towards zero, as the division: negative values gain 2^18 - 1 first.
        const __m256i q =
            _mm256_srai_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(_mm256_srai_epi32(x, 31), 14)), 18);
        _mm256_storeu_si256(at, _mm256_sub_epi32(v, q));
      }
    }
    return n;
  }
#endif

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
    weights(rad, alpha);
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
      pull(j, alpha, kInitAlpha, r, g, b);
      if (rad) alterNeighbours(rad, j, r, g, b);
      p += step;
      while (p >= bytes_) p -= bytes_;
      ++i;
      if (i % delta == 0) {
        alpha -= alpha / alphaDec;
        radius -= radius / kRadiusDec;
        rad = radius >> kRadiusBiasShift;
        if (rad <= 1) rad = 0;
        weights(rad, alpha);
      }
    }
  }

  const std::uint8_t* rgb_;
  std::size_t bytes_;
  int sampling_;
  alignas(32) std::array<int, kSize> r_{};
  alignas(32) std::array<int, kSize> g_{};
  alignas(32) std::array<int, kSize> b_{};
  alignas(32) std::array<int, kSize> freq_{};
  alignas(32) std::array<int, kSize> bias_{};
  // The weights of the neurons around one at kMiddle, out to the largest radius.
  static constexpr int kMiddle = kSize >> 3;
  std::array<int, 2 * kMiddle + 1> weight_{};
};

// The picture as packed red, green and blue bytes: its own pixels when it is already packed
// that way, else a converted copy held here.
class PackedRgb {
 public:
  explicit PackedRgb(const QImage& image) : image_(image.convertToFormat(QImage::Format_RGB888)) {
    const std::size_t row = static_cast<std::size_t>(image_.width()) * 3;
    if (image_.height() <= 1 || static_cast<std::size_t>(image_.bytesPerLine()) == row) {
      data_ = image_.constBits();
      return;
    }
    copy_.resize(row * image_.height());
    for (int y = 0; y < image_.height(); ++y)
      std::copy_n(image_.constScanLine(y), row, copy_.data() + y * row);
    data_ = copy_.data();
  }
  const std::uint8_t* data() const { return data_; }
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  std::size_t pixels() const { return static_cast<std::size_t>(image_.width()) * image_.height(); }

 private:
  QImage image_;
  std::vector<std::uint8_t> copy_;
  const std::uint8_t* data_ = nullptr;
};

// The nearest palette entry of a colour by squared distance, the lowest index among equals,
// exactly as a search of the whole palette finds it: the entries are searched outwards in
// order of green from the colour's own green, stopping once green alone is farther than the
// best found, and each answer is remembered by the whole colour (a drawing, even dithered,
// holds few distinct colours).
class NearestColour {
 public:
  explicit NearestColour(const std::vector<quint32>& palette)
      : keys_(kCacheSize, kEmpty), answers_(kCacheSize, 0) {
    const int n = static_cast<int>(palette.size());
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[std::size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return (palette[a] >> 8 & 0xFF) < (palette[b] >> 8 & 0xFF); });
    for (const int i : order) {
      r_.push_back(static_cast<int>(palette[std::size_t(i)] >> 16 & 0xFF));
      g_.push_back(static_cast<int>(palette[std::size_t(i)] >> 8 & 0xFF));
      b_.push_back(static_cast<int>(palette[std::size_t(i)] & 0xFF));
      index_.push_back(i);
    }
    int at = 0;
    for (int green = 0; green < 256; ++green) {
      while (at < n && g_[std::size_t(at)] < green) ++at;
      firstAtGreen_[std::size_t(green)] = at;
    }
  }

  int operator()(int r, int g, int b) {
    const std::uint32_t key = static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
                              static_cast<std::uint32_t>(b);
    // Runs of one colour (the paper) need no look-up at all.
    if (key != lastKey_) {
      lastKey_ = key;
      lastAnswer_ = of(key);
    }
    return lastAnswer_;
  }

  // The entry of a colour given as 0xRRGGBB.
  int of(std::uint32_t key) {
    const std::size_t slot = (key * 2654435761u) >> (32 - kCacheBits);
    if (keys_[slot] == key) return answers_[slot];
    const int answer =
        search(static_cast<int>(key >> 16), static_cast<int>(key >> 8 & 0xFF), static_cast<int>(key & 0xFF));
    keys_[slot] = key;
    answers_[slot] = static_cast<std::uint8_t>(answer);
    return answer;
  }

 private:
  static constexpr int kCacheBits = 16;
  static constexpr std::size_t kCacheSize = std::size_t(1) << kCacheBits;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  int search(int r, int g, int b) const {
    int bestD = INT_MAX;
    int best = 0;
    const auto consider = [&](std::size_t k) {
      const int dr = r_[k] - r;
      const int dg = g_[k] - g;
      const int db = b_[k] - b;
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestD || (d == bestD && index_[k] < best)) {
        bestD = d;
        best = index_[k];
      }
    };
    const int n = static_cast<int>(r_.size());
    const int start = firstAtGreen_[static_cast<std::size_t>(g)];
    for (int up = start, down = start - 1; up < n || down >= 0;) {
      if (up < n) {
        const int dg = g_[std::size_t(up)] - g;
        if (dg * dg > bestD) {
          up = n;
        } else {
          consider(std::size_t(up++));
        }
      }
      if (down >= 0) {
        const int dg = g - g_[std::size_t(down)];
        if (dg * dg > bestD) {
          down = -1;
        } else {
          consider(std::size_t(down--));
        }
      }
    }
    return best;
  }

  std::vector<int> r_;
  std::vector<int> g_;
  std::vector<int> b_;
  std::vector<int> index_;
  std::array<int, 256> firstAtGreen_{};
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint8_t> answers_;
  std::uint32_t lastKey_ = kEmpty;
  int lastAnswer_ = 0;
};

GifFrame emptyFrame(const PackedRgb& rgb, const std::vector<quint32>& palette, int delay) {
  GifFrame frame;
  frame.width = rgb.width();
  frame.height = rgb.height();
  frame.palette = palette;
  frame.delay = delay;
  return frame;
}

}  // namespace

void _usaUnitaVettoriali(bool allowed) {
  unitaVettoriali.store(allowed, std::memory_order_relaxed);
}

std::vector<quint32> neuQuant(const QImage& image, int sampling) {
  const PackedRgb rgb(image);
  return NeuQuant(rgb.data(), rgb.pixels(), sampling).learnPalette();
}

GifFrame mapOnto(const QImage& image, const std::vector<quint32>& palette, int delay) {
  const PackedRgb rgb(image);
  GifFrame frame = emptyFrame(rgb, palette, delay);
  if (palette.empty() || image.isNull()) return frame;
  NearestColour nearest(palette);
  const std::size_t pixels = rgb.pixels();
  frame.indices.resize(pixels);
  const std::uint8_t* p = rgb.data();
  std::uint8_t* out = frame.indices.data();
  // Held here rather than in `nearest`, so the run of one colour stays in registers.
  std::uint32_t last = static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  std::uint8_t index = static_cast<std::uint8_t>(nearest.of(last));
  for (std::size_t i = 0; i < pixels; ++i, p += 3) {
    const std::uint32_t key =
        static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    if (key != last) {
      last = key;
      index = static_cast<std::uint8_t>(nearest.of(key));
    }
    out[i] = index;
  }
  return frame;
}

GifFrame ditherOnto(const QImage& image, const std::vector<quint32>& palette, int delay) {
  const PackedRgb rgb(image);
  GifFrame frame = emptyFrame(rgb, palette, delay);
  if (palette.empty() || image.isNull()) return frame;
  const std::size_t w = static_cast<std::size_t>(frame.width);
  frame.indices.resize(w * frame.height);
  NearestColour nearest(palette);
  std::vector<int> channels(palette.size() * 3);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    channels[i * 3] = static_cast<int>(palette[i] >> 16 & 0xFF);
    channels[i * 3 + 1] = static_cast<int>(palette[i] >> 8 & 0xFF);
    channels[i * 3 + 2] = static_cast<int>(palette[i] & 0xFF);
  }
  // The error carried to this row and the next, per channel, in sixteenths.
  std::vector<int> here((w + 2) * 3, 0);
  std::vector<int> below((w + 2) * 3, 0);
  const std::uint8_t* pixels = rgb.data();
  for (int y = 0; y < frame.height; ++y) {
    std::fill(below.begin(), below.end(), 0);
    const std::uint8_t* line = pixels + static_cast<std::size_t>(y) * w * 3;
    std::uint8_t* out = frame.indices.data() + static_cast<std::size_t>(y) * w;
    int* carried = here.data();
    int* next = below.data();
    for (std::size_t x = 0; x < w; ++x) {
      int c[3];
      for (int k = 0; k < 3; ++k) c[k] = std::clamp(line[x * 3 + k] + carried[(x + 1) * 3 + k] / 16, 0, 255);
      const int index = nearest(c[0], c[1], c[2]);
      out[x] = static_cast<std::uint8_t>(index);
      const int* got = channels.data() + static_cast<std::size_t>(index) * 3;
      for (int k = 0; k < 3; ++k) {
        const int e = c[k] - got[k];
        carried[(x + 2) * 3 + k] += e * 7;
        next[x * 3 + k] += e * 3;
        next[(x + 1) * 3 + k] += e * 5;
        next[(x + 2) * 3 + k] += e;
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
      // Packed once, for the palette and the mapping both.
      image = image.convertToFormat(QImage::Format_RGB888);
      frames.push_back(ditherOnto(image, neuQuant(image), job.delays[i]));
    }
    return writeAnimatedGif(frames);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace orv::ui
