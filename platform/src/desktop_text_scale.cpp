#include "platform/src/desktop_text_scale.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent>
#include <cmath>
#include <mutex>

namespace orv {
namespace {

// The desktop's factor, and whether it is GNOME's (which an X11 session also puts on the
// screen); read on any thread.
struct Setting {
  double factor = 1.0;
  bool gnome = false;
};

std::optional<Setting> read() {
#ifdef Q_OS_WIN
  const QSettings accessibility(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Accessibility"),
                                QSettings::NativeFormat);
  bool ok = false;
  const int percent = accessibility.value(QStringLiteral("TextScaleFactor")).toInt(&ok);
  if (ok && percent > 0) return Setting{percent / 100.0, false};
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
    process.waitForFinished(100);
    return std::nullopt;
  }
  const std::optional<double> factor = textScaleFromGsettings(process.readAllStandardOutput());
  if (!factor) return std::nullopt;
  return Setting{*factor, true};
#else
  return std::nullopt;
#endif
}

QFuture<std::optional<Setting>>& reading() {
  static QFuture<std::optional<Setting>> future;
  return future;
}

std::once_flag& readingStarted() {
  static std::once_flag started;
  return started;
}

}  // namespace

void startReadingDesktopTextScale() {
  std::call_once(readingStarted(), [] { reading() = QtConcurrent::run(read); });
}

std::optional<DesktopTextScale> desktopTextScale() {
  static const std::optional<DesktopTextScale> scale = []() -> std::optional<DesktopTextScale> {
    startReadingDesktopTextScale();
    const std::optional<Setting> setting = reading().result();
    if (!setting) return std::nullopt;
    const bool onScreen = setting->gnome && QGuiApplication::platformName() == QLatin1String("xcb");
    return DesktopTextScale{setting->factor, onScreen ? setting->factor : 1.0};
  }();
  return scale;
}

std::optional<double> textScaleFromGsettings(const QByteArray& printed) {
  bool ok = false;
  const double factor = QString::fromUtf8(printed).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(factor) || factor <= 0) return std::nullopt;
  return factor;
}

}  // namespace orv
