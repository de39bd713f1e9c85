// Written layered files read back by another program's reader (psd-tools), at the row
// widths where the run-length coder takes the most bytes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "orv_design_core/src/file/file_a_livelli.h"
#include "orv_design_core/src/file/file_a_livelli_corse.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

// Bytes x, y, y, x, y, y ...: a one-byte literal before each run of two, the rows that pack
// into the most bytes (4 for every 3).
QByteArray worstRows(int w, int h) {
  QByteArray rgba(qint64(w) * h * 4, '\0');
  for (qint64 i = 0; i < qint64(w) * h; ++i) {
    const bool x = (i % w) % 3 == 0;
    for (int c = 0; c < 4; ++c) rgba[i * 4 + c] = char(x ? 200 - 40 * c : 90 + 10 * c);
  }
  return rgba;
}

// psd-tools comes with the system's packages, so it is imported by the system's interpreter.
QString systemPython() {
  const QString system =
      QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
  return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

TEST(FileALivelliCorse, TheWorstRowsPackWithinTheirBoundAndUnpackWhole) {
  for (const int n :
       {1, 2, 3, 4, 5, 6, 7, 127, 128, 129, 130, 383, 384, 385, 386, 16000, 30000, 40000, 49151}) {
    const QByteArray row = worstRows(n, 1);
    QByteArray channel(n, '\0');
    for (int i = 0; i < n; ++i) channel[i] = row[qsizetype(i) * 4];
    const QByteArray packed = corseRiga(channel.constData(), n);
    EXPECT_EQ(packed.size(), n + (n + 2) / 3) << n;
    LettoreBE reader(packed);
    QByteArray out(n, '\0');
    _decodifica(reader, out, packed.size());
    EXPECT_EQ(out, channel) << n;
  }
}

TEST(FileALivelli, FilesOfTheWorstRowsReadBackInPsdTools) {
  const testing::TempDir folder;
  int written = 0;
  for (const int w :
       {1, 2, 3, 4, 5, 6, 7, 127, 128, 129, 130, 383, 384, 385, 386, 16000, 29999, 30000, 40000}) {
    constexpr int h = 2;
    const QByteArray rgba = worstRows(w, h);
    std::vector<LivelloFile> layers{
        {QStringLiteral("righe %1").arg(w), rgba, 1.0, true, ImageBlendMode::normal}};
    const std::optional<QByteArray> file = scriviFileALivelli(w, h, layers);
    if (w > kFileALivelliMaxSide) {
      EXPECT_FALSE(file) << "wider than the format holds: " << w;
      continue;
    }
    ASSERT_TRUE(file) << w;
    const std::optional<FileALivelli> read = leggiFileALivelli(*file);
    ASSERT_TRUE(read) << w;
    ASSERT_EQ(read->livelli.size(), 1u);
    EXPECT_EQ(read->livelli[0].rgba, rgba) << w;
    QByteArray rgb;
    const QByteArray composite = componiSulBianco(w, h, layers);
    for (qsizetype i = 0; i < composite.size(); i += 4) rgb.append(composite.constData() + i, 3);
    const std::string name = "w" + std::to_string(w);
    testing::writeFileBytes(folder / (name + ".psd"), file->toStdString());
    testing::writeFileBytes(folder / (name + ".rgba"), rgba.toStdString());
    testing::writeFileBytes(folder / (name + ".rgb"), rgb.toStdString());
    ++written;
  }
  ASSERT_GT(written, 0);

  const QString python = systemPython();
  ASSERT_FALSE(python.isEmpty()) << "python3 is missing (scripts/setup-deps installs it)";
  QProcess check;
  check.setProcessChannelMode(QProcess::MergedChannels);
  const auto script = testing::sourceDir() / "orv_design_core/tests/file/psd_read_back.py";
  check.start(python,
              {QString::fromStdString(script.string()), QString::fromStdString(folder.path().string())});
  ASSERT_TRUE(check.waitForFinished(120000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
}

}  // namespace
}  // namespace orv
