#pragma once

// The programs that open exported files as a printer's driver or another editor does
// (ImageMagick, poppler, qpdf, psd-tools), run on a written file, so a test judges what they
// read rather than what the studio believes it wrote.

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/testing/test_support.h"

namespace orv::ui::testing {

struct ToolRun {
  int exitCode = -1;
  QString output;  // standard output and error, merged
};

// The tool's run on the arguments; nothing when the tool is not installed (the caller skips
// with a message naming it).
inline std::optional<ToolRun> runReadBackTool(const QString& tool, const QStringList& args) {
  const QString exe = QStandardPaths::findExecutable(tool);
  if (exe.isEmpty()) return std::nullopt;
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(exe, args);
  if (!run.waitForFinished(120000)) return ToolRun{-1, QStringLiteral("timed out")};
  return ToolRun{run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1,
                 QString::fromUtf8(run.readAll())};
}

// The print resolution `identify -verbose` reports, in pixels per inch on each axis (its
// "Resolution" line in the unit of its "Units" line); nothing when it reports none.
inline std::optional<QSizeF> identifiedPixelsPerInch(const QString& verbose) {
  static const QRegularExpression resolution(QStringLiteral(R"(\n\s*Resolution: ([0-9.]+)x([0-9.]+))"));
  static const QRegularExpression units(QStringLiteral(R"(\n\s*Units: (\w+))"));
  const QRegularExpressionMatch r = resolution.match(verbose);
  const QRegularExpressionMatch u = units.match(verbose);
  if (!r.hasMatch() || !u.hasMatch()) return std::nullopt;
  const QString unit = u.captured(1);
  double perInch = 1;
  if (unit == QLatin1String("PixelsPerCentimeter")) {
    perInch = 2.54;
  } else if (unit != QLatin1String("PixelsPerInch")) {
    return std::nullopt;
  }
  return QSizeF(r.captured(1).toDouble() * perInch, r.captured(2).toDouble() * perInch);
}

// The system's interpreter, which imports the system's psd-tools.
inline QString systemPython3() {
  const QString system =
      QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
  return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

// What psd-tools reads of a layered file: one line per layer name, bottom first, then
// "ppi <horizontal> <vertical>"; nothing when python3 or psd-tools is not installed.
inline std::optional<ToolRun> psdToolsReading(const QString& path) {
  const QString python = systemPython3();
  if (python.isEmpty()) return std::nullopt;
  const auto script = orv::testing::sourceDir() / "orv_canvas_ui/tests/features/design/screen/psd_layers.py";
  std::optional<ToolRun> run = runReadBackTool(python, {QString::fromStdString(script.string()), path});
  // The script's own exit code for a missing psd-tools.
  if (run && run->exitCode == 3) return std::nullopt;
  return run;
}

}  // namespace orv::ui::testing
