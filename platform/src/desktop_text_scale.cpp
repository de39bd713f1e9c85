#include "platform/src/desktop_text_scale.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

namespace orv {
namespace {

std::optional<DesktopTextScale> read() {
#ifdef Q_OS_WIN
  const QSettings accessibility(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Accessibility"),
                                QSettings::NativeFormat);
  bool ok = false;
  const int percent = accessibility.value(QStringLiteral("TextScaleFactor")).toInt(&ok);
  if (ok && percent > 0) return DesktopTextScale{percent / 100.0, 1.0};
  return std::nullopt;
#elif defined(Q_OS_LINUX)
  const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (gsettings.isEmpty()) return std::nullopt;
  QProcess process;
  process.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                            QStringLiteral("text-scaling-factor")});
  if (!process.waitForFinished(2000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    process.kill();
    return std::nullopt;
  }
  const std::optional<double> factor = textScaleFromGsettings(process.readAllStandardOutput());
  if (!factor) return std::nullopt;
  const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  return DesktopTextScale{*factor, x11 ? *factor : 1.0};
#else
  return std::nullopt;
#endif
}

}  // namespace

std::optional<DesktopTextScale> desktopTextScale() {
  static const std::optional<DesktopTextScale> scale = read();
  return scale;
}

std::optional<double> textScaleFromGsettings(const QByteArray& printed) {
  bool ok = false;
  const double factor = QString::fromUtf8(printed).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(factor) || factor <= 0) return std::nullopt;
  return factor;
}

}  // namespace orv
