// Writes a few valid inputs for each fuzzer, made by the studio's own writer and the test
// builders, so fuzzing starts from files that pass the readers' first checks.
// Usage: make_fuzz_seeds FOLDER (one sub-folder per fuzzer)
#include <QDir>
#include <QFile>
#include <cstdio>

#include "orv_canvas_ui/tests/features/design/plist_builder.h"
#include "orv_design_core/src/file/file_a_livelli.h"
#include "platform/testing/stored_zip.h"

namespace {

bool put(const QString& folder, const QString& name, const QByteArray& bytes) {
  QDir().mkpath(folder);
  QFile file(folder + QLatin1Char('/') + name);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray layerPixels(int w, int h, int seed) {
  QByteArray rgba(qint64(w) * h * 4, '\0');
  for (qint64 i = 0; i < qint64(w) * h; ++i) {
    const bool shown = (i + seed) % 5 != 0;
    for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = char((i * (c + 1) + seed) % 7 * 30);
    rgba[i * 4 + 3] = char(shown ? 255 - (i % 3) * 60 : 0);
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  bool ok = true;

  std::vector<orv::LivelloFile> layers;
  layers.push_back({QStringLiteral("uno"), layerPixels(9, 7, 0), 1.0, true, orv::ImageBlendMode::normal});
  layers.push_back(
      {QStringLiteral(u"due \u00e8"), layerPixels(9, 7, 3), 0.5, false, orv::ImageBlendMode::multiply});
  layers.push_back({QString(), QByteArray(9 * 7 * 4, '\0'), 1.0, true, orv::ImageBlendMode::screen});
  ok &= put(root + "/fuzz_file_a_livelli", "layers.psd", *orv::scriviFileALivelli(9, 7, layers));
  ok &= put(root + "/fuzz_file_a_livelli", "empty.psd", *orv::scriviFileALivelli(3, 2, {}));

  const QByteArray tip("not really a picture, but a part");
  ok &= put(root + "/fuzz_zip_archive", "brush.zip",
            orv::testing::zipOf({{QStringLiteral("B/"), {}},
                                 {QStringLiteral("B/shape.png"), tip, true},
                                 {QStringLiteral("B/brush.archive"), QByteArray(300, 'z'), true},
                                 {QStringLiteral("grain.png"), tip}}));

  orv::ui::PlistBuilder plist;
  // 0 {"$objects": 1, "$top": 2}, 1 ["$null", 9], 2 {"root": UID 1}
  plist.add(orv::ui::bytesOf({0xD2, 3, 4, 1, 2}));
  plist.add(orv::ui::bytesOf({0xA2, 5, 9}));
  plist.add(orv::ui::bytesOf({0xD1, 6, 7}));
  plist.text("$objects");          // 3
  plist.text("$top");              // 4
  plist.text("$null");             // 5
  plist.text("root");              // 6
  plist.uid(1);                    // 7
  plist.integer(42);               // 8
  plist.dict({{10, 8}, {11, 7}});  // 9 {"plotSpacing": 42, "self": UID 1}
  plist.text("plotSpacing");       // 10
  plist.text("self");              // 11
  ok &= put(root + "/fuzz_plist_binaria", "archive.bplist", plist.bytes(0));
  return ok ? 0 : 1;
}
