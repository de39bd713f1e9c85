#pragma once

// A session bus of its own with an unlocked secret service on it, for a studio started as a
// separate process (an end-to-end test, a timed start): started by the script that starts
// them for scripts/run, with no bus in its environment so it always starts its own. What
// the bus starts (the accessibility bus among them, whose socket lies in the runtime folder)
// and the keyring keep to folders under `root`, so two runs at once never share them.
// An empty address() means no bus could be started.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <filesystem>

namespace orv::testing {

class PrivateSessionBus {
 public:
  PrivateSessionBus(const std::filesystem::path& root, const std::filesystem::path& script)
      : script_(QString::fromStdString(script.string())) {
    const QString folder = QString::fromStdString(root.string());
    QDir().mkpath(folder + "/run");
    QFile::setPermissions(folder + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("HOME", folder);
    env_.insert("XDG_RUNTIME_DIR", folder + "/run");
    env_.insert("XDG_DATA_HOME", folder + "/data");
    env_.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess start;
    start.setProcessEnvironment(env_);
    start.setProcessChannelMode(QProcess::SeparateChannels);
    start.start(script_, {QStringLiteral("start")});
    if (!start.waitForFinished(60000) || start.exitCode() != 0) return;
    for (const QString& line : QString::fromUtf8(start.readAllStandardOutput()).split(QLatin1Char('\n'))) {
      const qsizetype equals = line.indexOf(QLatin1Char('='));
      if (equals < 0) continue;
      const QString key = line.left(equals), value = line.mid(equals + 1).trimmed();
      if (key == QLatin1String("DBUS_SESSION_BUS_ADDRESS")) address_ = value;
      if (key == QLatin1String("ORV_SESSION_BUS_PIDS")) env_.insert(key, value);
    }
  }
  ~PrivateSessionBus() {
    if (!env_.contains(QStringLiteral("ORV_SESSION_BUS_PIDS"))) return;
    QProcess stop;
    stop.setProcessEnvironment(env_);
    stop.start(script_, {QStringLiteral("stop")});
    stop.waitForFinished(10000);
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const QString& address() const { return address_; }
  // The runtime folder the bus's sockets lie in; a program on this bus uses it too.
  QString runtimeFolder() const { return env_.value(QStringLiteral("XDG_RUNTIME_DIR")); }

 private:
  QString script_;
  QProcessEnvironment env_;
  QString address_;
};

}  // namespace orv::testing
