// The token store over the system's secret service through qtkeychain. Each case runs in
// a child of this test program inside a private D-Bus session (dbus-run-session), with a
// gnome-keyring unlocked by a test password and its files in a temporary home, so the
// user's own keyring is never touched.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/src/preferences.h"
#include "platform/src/secure_store.h"
#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"
#include "zr_design/src/core/api/secure_token_storage.h"

namespace zr {
namespace {

using orv::testing::waitTask;

const char* kChildMode = "ZR_KEYCHAIN_TEST_CHILD";
const QString kKey = QStringLiteral("orv_canvas_device_token");
const QString kSecret = QStringLiteral("dev-token-keychain-7");

// "service": a private unlocked keyring; "none": no session bus at all.
QString childMode() {
  return qEnvironmentVariable(kChildMode);
}

// Runs this test in a child process and answers its exit code and output.
std::pair<int, QString> runChild(const QString& test, const QString& mode) {
  QTemporaryDir home;
  const QString script = home.filePath("run.sh");
  QFile file(script);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "set -e\n"
      "export HOME=\"$1\" XDG_RUNTIME_DIR=\"$1/run\" XDG_DATA_HOME=\"$1/data\"\n"
      "mkdir -p \"$XDG_RUNTIME_DIR\" \"$XDG_DATA_HOME\"; chmod 700 \"$XDG_RUNTIME_DIR\"\n"
      "if [ \"$3\" = service ]; then\n"
      "  eval \"$(printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets)\"\n"
      // Until the daemon owns its name on the bus, a call to the secret service makes the
      // bus start a second daemon of its own, which has no unlocked keyring: ask the bus
      // only whether the name has an owner, which starts nothing.
      "  for i in $(seq 1 300); do\n"
      "    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \\\n"
      "      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \\\n"
      "      | grep -q 'boolean true' && break\n"
      "    sleep 0.1\n"
      "  done\n"
      // The daemon makes the login keyring after it answers; a write before then finds no
      // collection and asks for a prompt that cannot open here.
      "  for i in $(seq 1 100); do\n"
      "    dbus-send --session --print-reply --dest=org.freedesktop.secrets \\\n"
      "      /org/freedesktop/secrets/collection/login org.freedesktop.DBus.Properties.Get \\\n"
      "      string:org.freedesktop.Secret.Collection string:Locked >/dev/null 2>&1 && break\n"
      "    sleep 0.1\n"
      "  done\n"
      "else\n"
      "  export DBUS_SESSION_BUS_ADDRESS=unix:path=\"$1/no-bus\"\n"
      "fi\n"
      "export " +
      QByteArray(kChildMode) +
      "=\"$3\" QT_QPA_PLATFORM=offscreen\n"
      "exec \"$2\" --gtest_filter=\"$4\"\n");
  file.close();
  QProcess child;
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The private bus gets the temporary home too, so whatever it starts stays out of the
  // user's own keyring.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  child.setProcessEnvironment(environment);
  const QStringList script_args{script, home.path(), QCoreApplication::applicationFilePath(), mode, test};
  if (mode == QLatin1String("service")) {
    child.start(QStringLiteral("dbus-run-session"),
                QStringList{QStringLiteral("--"), QStringLiteral("bash")} + script_args);
  } else {
    child.start(QStringLiteral("bash"), script_args);
  }
  if (!child.waitForFinished(60'000)) {
    child.kill();
    child.waitForFinished();
    return {-1, QStringLiteral("timed out: ") + QString::fromUtf8(child.readAll())};
  }
  return {child.exitCode(), QString::fromUtf8(child.readAll())};
}

bool haveSecretService() {
  return !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty();
}

TEST(SecureTokenStorageKeychainTest, TokensLiveInTheSecretServiceAndNeverInThePlainStore) {
  if (childMode().isEmpty()) {
    if (!haveSecretService()) GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    const auto [code, output] =
        runChild(QStringLiteral("SecureTokenStorageKeychainTest.TokensLive*"), QStringLiteral("service"));
    EXPECT_EQ(code, 0) << output.toStdString();
    return;
  }
  auto secure = std::make_shared<orv::KeychainSecureStore>(QStringLiteral("zr_design_test"));
  auto plain = std::make_shared<orv::MemoryPreferences>();
  ASSERT_TRUE(plain->setString(kKey, QStringLiteral("plain-from-before")).ok());
  SecureTokenStorage tokens(secure, plain);
  EXPECT_EQ(waitTask(tokens.read(kKey)), "plain-from-before");  // moved on first read
  EXPECT_FALSE(plain->containsKey(kKey));
  waitTask(tokens.write(kKey, kSecret));
  EXPECT_TRUE(tokens._secureOk());
  EXPECT_EQ(waitTask(secure->read(kKey)), kSecret);
  // A second store object of the same service sees it: it lives in the service, not here.
  EXPECT_EQ(waitTask(orv::KeychainSecureStore(QStringLiteral("zr_design_test")).read(kKey)), kSecret);
  waitTask(tokens.remove(kKey));
  EXPECT_EQ(waitTask(secure->read(kKey)), std::nullopt);
  EXPECT_TRUE(plain->keys().isEmpty());
}

TEST(SecureTokenStorageKeychainTest, WithoutAServiceTheSessionKeepsItsTokenInMemoryOnly) {
  if (childMode().isEmpty()) {
    const auto [code, output] =
        runChild(QStringLiteral("SecureTokenStorageKeychainTest.WithoutAService*"), QStringLiteral("none"));
    EXPECT_EQ(code, 0) << output.toStdString();
    return;
  }
  const orv::testing::LogCapture log;
  auto secure = std::make_shared<orv::KeychainSecureStore>(QStringLiteral("zr_design_test"));
  auto plain = std::make_shared<orv::MemoryPreferences>();
  SecureTokenStorage tokens(secure, plain);
  waitTask(tokens.write(kKey, kSecret));
  EXPECT_FALSE(tokens._secureOk());
  EXPECT_EQ(waitTask(tokens.read(kKey)), std::nullopt);
  EXPECT_TRUE(plain->keys().isEmpty());
  for (const QString& line : log.lines) EXPECT_FALSE(line.contains(kSecret)) << line.toStdString();
}

}  // namespace
}  // namespace zr
