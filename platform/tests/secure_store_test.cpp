#include "platform/src/secure_store.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/wait_task.h"

namespace orv {
namespace {

using orv::testing::waitTask;

// A store in memory that counts the reads it was asked for.
class CountingStore final : public SecureStore {
 public:
  QCoro::Task<std::optional<QString>> read(QString key) override {
    ++reads[key];
    co_return co_await memory.read(std::move(key));
  }
  QCoro::Task<> write(QString key, QString value) override { co_await memory.write(key, value); }
  QCoro::Task<> remove(QString key) override { co_await memory.remove(key); }

  MemorySecureStore memory;
  QHash<QString, int> reads;
};

struct ReadAheadCase {
  const char* name;
  // What happens between the read ahead and the first read of "token".
  std::function<void(CountingStore&, ReadAheadSecureStore&)> meanwhile;
  std::optional<QString> firstRead;
  int storeReadsOfToken;
};

// The store holds "token" = "early" when the read-ahead starts.
TEST(ReadAheadSecureStore, AReadTakesTheEarlyAnswerOnceAndNothingOlderThanAWrite) {
  const std::vector<ReadAheadCase> cases{
      {"nothing in between: the early answer, the store asked once", {}, QStringLiteral("early"), 1},
      {"the store changed behind the studio's back: still the early answer",
       [](CountingStore& store, ReadAheadSecureStore&) {
         waitTask(store.memory.write(QStringLiteral("token"), QStringLiteral("outside")));
       },
       QStringLiteral("early"), 1},
      {"written through it: the new value, read again",
       [](CountingStore&, ReadAheadSecureStore& ahead) {
         waitTask(ahead.write(QStringLiteral("token"), QStringLiteral("new")));
       },
       QStringLiteral("new"), 2},
      {"removed through it: nothing, read again",
       [](CountingStore&, ReadAheadSecureStore& ahead) { waitTask(ahead.remove(QStringLiteral("token"))); },
       std::nullopt, 2},
  };
  for (const ReadAheadCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = std::make_shared<CountingStore>();
    waitTask(store->memory.write(QStringLiteral("token"), QStringLiteral("early")));
    ReadAheadSecureStore ahead(store, {QStringLiteral("token")});
    EXPECT_EQ(store->reads.value(QStringLiteral("token")), 1) << "read before anyone asks";
    if (c.meanwhile) c.meanwhile(*store, ahead);
    EXPECT_EQ(waitTask(ahead.read(QStringLiteral("token"))), c.firstRead);
    EXPECT_EQ(store->reads.value(QStringLiteral("token")), c.storeReadsOfToken);
    // Taken once: the next read asks the store.
    waitTask(store->memory.write(QStringLiteral("token"), QStringLiteral("later")));
    EXPECT_EQ(waitTask(ahead.read(QStringLiteral("token"))), QStringLiteral("later"));
  }
}

TEST(ReadAheadSecureStore, AFailedEarlyReadFailsTheReadThatTakesIt) {
  auto store = std::make_shared<MemorySecureStore>();
  store->setFailure(QStringLiteral("locked"));
  ReadAheadSecureStore ahead(store, {QStringLiteral("token")});
  store->setFailure(std::nullopt);
  EXPECT_THROW(waitTask(ahead.read(QStringLiteral("token"))), SecureStoreError);
  // Another key is read when asked for.
  waitTask(store->write(QStringLiteral("other"), QStringLiteral("o")));
  EXPECT_EQ(waitTask(ahead.read(QStringLiteral("other"))), QStringLiteral("o"));
}

}  // namespace
}  // namespace orv
