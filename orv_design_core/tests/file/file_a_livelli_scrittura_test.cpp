#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <cmath>

#include "orv_design_core/src/file/file_a_livelli.h"
#include "orv_design_core/src/file/file_a_livelli_corse.h"

namespace orv {
namespace {

// Layers mixing runs and noise, partly transparent, offset boxes, one half-opaque, one
// hidden and one empty: every road of the writer.
std::vector<LivelloFile> mixedLayers(int w, int h) {
  std::vector<LivelloFile> layers;
  for (int l = 0; l < 4; ++l) {
    QByteArray rgba(qint64(w) * h * 4, '\0');
    unsigned seed = 12345u + unsigned(l);
    for (int y = 10 * l; y < h - 7 * l; ++y) {
      for (int x = 5 + 13 * l; x < w - 3 * l; ++x) {
        seed = seed * 1103515245u + 12345u;
        char* p = rgba.data() + (qint64(y) * w + x) * 4;
        const bool run = (x / 16 + y / 9) % 3 != 0;
        p[0] = char(run ? 40 * l : (seed >> 16) & 0xff);
        p[1] = char(run ? x / 3 : (seed >> 8) & 0xff);
        p[2] = char(run ? y : seed & 0xff);
        p[3] = char(x % 37 < 30 ? 255 : (seed >> 20) & 0xff);
      }
    }
    if (l == 3) rgba.fill('\0');
    layers.push_back(
        {QStringLiteral("Livello %1").arg(l), rgba, l == 1 ? 0.6 : 1.0, l != 2, ImageBlendMode::normal});
  }
  return layers;
}

// The writer's bytes are fixed: packing and compositing faster must not change one of
// them (the digest was taken from the byte-by-byte writer, whose file stated no print
// resolution: the 28-byte resolution resource and its length are taken out before hashing).
TEST(FileALivelliScrittura, SameBytesAsTheReferenceWriter) {
  const std::optional<QByteArray> file = scriviFileALivelli(301, 173, mixedLayers(301, 173));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 360984 + 28);
  QByteArray withoutResources = *file;
  withoutResources.remove(34, 28);
  withoutResources.replace(30, 4, QByteArray(4, '\0'));
  EXPECT_EQ(QCryptographicHash::hash(withoutResources, QCryptographicHash::Sha256).toHex(),
            QByteArray("a103ee45ecb100b1290d17442b657107a78f42397f6f6cff4528d9c780a09413"));
}

// Whole-opacity layers composite in integers: the same bytes as rounding the blend in
// doubles, for every colour over every backdrop at every alpha.
TEST(FileALivelliScrittura, IntegerCompositeMatchesTheDoubleBlend) {
  constexpr int kW = 256 * 255, kH = 16;  // columns: colour and alpha; rows: backdrops
  QByteArray below(qint64(kW) * kH * 4, '\0'), above(qint64(kW) * kH * 4, '\0');
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      char* b = below.data() + (qint64(y) * kW + x) * 4;
      b[0] = b[1] = b[2] = char(y * 17);
      b[3] = char(255);
      char* a = above.data() + (qint64(y) * kW + x) * 4;
      a[0] = char(x / 255);
      a[1] = char(255 - x / 255);
      a[2] = char((x / 255 + y * 50) & 0xff);
      a[3] = char(1 + x % 255);
    }
  }
  const QByteArray out = componiSulBianco(kW, kH,
                                          {{"below", below, 1.0, true, ImageBlendMode::normal},
                                           {"above", above, 1.0, true, ImageBlendMode::normal}});
  int wrong = 0;
  for (qint64 i = 0; i < qint64(kW) * kH; ++i) {
    const auto* s = reinterpret_cast<const unsigned char*>(above.constData()) + i * 4;
    const auto* d = reinterpret_cast<const unsigned char*>(below.constData()) + i * 4;
    const double k = s[3] / 255.0;
    for (int c = 0; c < 3; ++c) {
      const auto expected = static_cast<unsigned char>(std::round(s[c] * k + d[c] * (1.0 - k)));
      wrong += static_cast<unsigned char>(out[i * 4 + c]) != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace orv
