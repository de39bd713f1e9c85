#include "zr_design/src/core/api/secure_token_storage.h"

#include <gtest/gtest.h>

#include "platform/testing/log_capture.h"
#include "platform/testing/wait_task.h"

namespace zr {
namespace {

using orv::testing::waitTask;

class SecureTokenStorageTest : public ::testing::Test {
 protected:
  std::shared_ptr<orv::MemoryPreferences> plain = std::make_shared<orv::MemoryPreferences>();
  std::shared_ptr<orv::MemorySecureStore> secure = std::make_shared<orv::MemorySecureStore>();
  SecureTokenStorage tokens{secure, plain};
  const QString key = QStringLiteral("orv_canvas_device_token");
};

TEST_F(SecureTokenStorageTest, APlainTokenFromAnEarlierVersionMovesOnFirstRead) {
  ASSERT_TRUE(plain->setString(key, QStringLiteral("old-token")).ok());
  EXPECT_EQ(waitTask(tokens.read(key)), "old-token");
  EXPECT_EQ(secure->values().value(key), "old-token");
  EXPECT_FALSE(plain->containsKey(key));
}

TEST_F(SecureTokenStorageTest, AnEmptySecureValueCountsAsAbsent) {
  waitTask(secure->write(key, QString()));
  ASSERT_TRUE(plain->setString(key, QStringLiteral("plain")).ok());
  EXPECT_EQ(waitTask(tokens.read(key)), "plain");
  EXPECT_EQ(waitTask(tokens.read(QStringLiteral("nothing"))), std::nullopt);
}

TEST_F(SecureTokenStorageTest, AfterAFailureNothingIsStoredInClearAndNoValueIsLogged) {
  const orv::testing::LogCapture log;
  ASSERT_TRUE(plain->setString(key, QStringLiteral("older")).ok());
  secure->setFailure(QStringLiteral("no secret service"));
  waitTask(tokens.write(key, QStringLiteral("fresh-secret")));
  EXPECT_FALSE(tokens._secureOk());
  EXPECT_FALSE(plain->containsKey(key));  // the older copy cannot come back either
  secure->setFailure(std::nullopt);       // the store stays off for the run
  EXPECT_EQ(waitTask(tokens.read(key)), std::nullopt);
  EXPECT_TRUE(secure->values().isEmpty());
  ASSERT_FALSE(log.lines.isEmpty());
  for (const QString& line : log.lines) EXPECT_FALSE(line.contains("fresh-secret") || line.contains("older"));
}

TEST_F(SecureTokenStorageTest, RemoveClearsAPlainOnlyCopyEvenWhenTheStoreFails) {
  ASSERT_TRUE(plain->setString(key, QStringLiteral("plain")).ok());
  secure->setFailure(QStringLiteral("locked"));
  waitTask(tokens.remove(key));
  EXPECT_FALSE(plain->containsKey(key));
  EXPECT_FALSE(tokens._secureOk());
}

}  // namespace
}  // namespace zr
