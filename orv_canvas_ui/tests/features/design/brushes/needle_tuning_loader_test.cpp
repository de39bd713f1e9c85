#include "orv_canvas_ui/src/features/design/brushes/needle_tuning_loader.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "platform/src/preferences.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

const std::string kPath = "/downloads/zr-design-aghi.json";
const QString kGood = QStringLiteral(R"({"type":"zr_design_aghi_taratura","name":"Copia buona"})");

class NeedleTuningLoaderTest : public ::testing::Test {
 protected:
  // The stand-in stops at once only when no connection is kept open to it.
  ~NeedleTuningLoaderTest() override { HttpSession::closeIdleConnections(); }

  std::optional<NeedleTuningTable> load(const QString& site) {
    NeedleTuningLoader loader = NeedleTuningLoader::production(session, site, prefs, clock);
    std::optional<NeedleTuningTable> table = orv::testing::waitTask(loader.load());
    lastError = loader.lastError();
    return table;
  }
  std::optional<NeedleTuningTable> load() { return load(QString::fromStdString(backend.baseUrl())); }
  std::optional<QString> cached() const {
    return prefs->getString(QString::fromLatin1(PrefsNeedleTuningStore::kKey));
  }
  void cache(const QString& text) {
    ASSERT_TRUE(prefs->setString(QString::fromLatin1(PrefsNeedleTuningStore::kKey), text).ok());
  }

  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  std::shared_ptr<HttpSession> session = std::make_shared<HttpSession>();
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  ManualClock clock{1'700'000'000'123'456};
  std::optional<QString> lastError;
};

TEST_F(NeedleTuningLoaderTest, TheServersTableIsAskedFreshWithItsTimeAndKeptAsTheCopy) {
  const std::optional<NeedleTuningTable> table = load();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->name(), QStringLiteral("Taratura di prova"));
  EXPECT_FALSE(lastError);
  const std::vector<standin::RecordedRequest> asked = backend.requestsTo("GET", kPath);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].params.find("t")->second, "1700000000123");
  ASSERT_TRUE(cached());
  EXPECT_TRUE(cached()->contains(QStringLiteral("Taratura di prova")));
}

TEST_F(NeedleTuningLoaderTest, AFailingServerFallsBackToTheCopyWhichABadTextNeverReplaces) {
  const struct {
    const char* name;
    std::optional<standin::CannedReply> reply;  // none: the server is down
    std::optional<QString> copy;
    bool table;
    const char* error;  // how the last error begins; empty: none
  } cases[] = {
      {"down, good copy", std::nullopt, kGood, true, "download: "},
      {"down, no copy", std::nullopt, std::nullopt, false, "download: "},
      {"wrong type", standin::CannedReply(200, R"({"type":"altro","name":"x"})"), kGood, true, "server: "},
      {"both bad", standin::CannedReply(200, "{oops"), QStringLiteral("nemmeno"), false, "copia: "},
      {"no content", standin::CannedReply(204, ""), kGood, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (void)prefs->remove(QString::fromLatin1(PrefsNeedleTuningStore::kKey));
    if (c.copy) cache(*c.copy);
    backend.clearReplies();
    QString site = QString::fromStdString(backend.baseUrl());
    if (c.reply) {
      backend.setReply("GET", kPath, *c.reply);
    } else {
      site = QStringLiteral("http://127.0.0.1:1");
    }
    const std::optional<NeedleTuningTable> table = load(site);
    EXPECT_EQ(table.has_value(), c.table);
    if (table) {
      EXPECT_EQ(table->name(), QStringLiteral("Copia buona"));
    }
    if (*c.error) {
      ASSERT_TRUE(lastError);
      EXPECT_TRUE(lastError->startsWith(QString::fromLatin1(c.error))) << lastError->toStdString();
    } else {
      EXPECT_FALSE(lastError);
    }
    EXPECT_EQ(cached(), c.copy) << "only a valid server text replaces the copy";
  }
}

}  // namespace
}  // namespace orv::ui
