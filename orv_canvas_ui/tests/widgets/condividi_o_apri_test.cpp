#include "orv_canvas_ui/src/widgets/condividi_o_apri.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/url_launcher.h"

namespace orv::ui {
namespace {

TEST(CondividiOApri, WithoutAShareSheetOneFileOpensAndTheFirstPathShowsForFiveSeconds) {
  struct Case {
    const char* name;
    bool sheetShows;
    std::vector<SharedFile> files;
    std::vector<QUrl> opened;
    QString notice;
  };
  const SharedFile a{QStringLiteral("/tmp/uno.jpg"), QStringLiteral("image/jpeg")};
  const SharedFile b{QStringLiteral("/tmp/due.jpg"), QStringLiteral("image/jpeg")};
  const QString exported = S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ");
  const Case cases[] = {
      {"the share sheet takes them", true, {a, b}, {}, {}},
      {"one file opens", false, {a}, {QUrl::fromLocalFile(a.path)}, exported + a.path},
      {"several: none opens, the first is named", false, {a, b}, {}, exported + a.path},
      {"no files", false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    ManualTimerService timers;
    PortaAvvisi host;
    host.setTimers(&timers);
    auto* screen = new QWidget;
    host.setChild(screen);
    host.resize(600, 400);
    host.show();
    std::vector<std::vector<SharedFile>> shown;
    ShareSheet::setFileSharerForTest(
        [&](const std::vector<SharedFile>& files, const QString&, const QRectF&) {
          shown.push_back(files);
          return c.sheetShows;
        });
    std::vector<QUrl> opened;
    UrlLauncher::setOpenerForTest([&](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    EXPECT_EQ(condividiOApri(c.files, QStringLiteral("soggetto"), QRectF(), screen), c.sheetShows) << c.name;
    EXPECT_EQ(shown.size(), c.files.empty() ? 0u : 1u) << c.name;
    EXPECT_EQ(opened, c.opened) << c.name;
    EXPECT_EQ(host.testo(), c.notice) << c.name;
    if (!c.notice.isEmpty()) {
      EXPECT_EQ(host.durataMs(), 5000) << c.name;
      EXPECT_FALSE(host.errore()) << c.name;
    }
    // Without a place for notices the file still opens.
    opened.clear();
    condividiOApri(c.files, QStringLiteral("soggetto"), QRectF(), nullptr);
    EXPECT_EQ(opened, c.opened) << c.name;
    ShareSheet::setFileSharerForTest(nullptr);
    UrlLauncher::setOpenerForTest(nullptr);
  }
}

}  // namespace
}  // namespace orv::ui
