#include "orv_canvas_ui/src/telemetry/error_hooks.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include "orv_canvas_ui/src/telemetry/session_sentinel.h"

namespace orv::ui {
namespace {

QStringList seen;
void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
  seen << message;
}

std::size_t errorCrumbs(const QString& text) {
  std::size_t count = 0;
  for (const SentinelBreadcrumb& crumb : SessionSentinel::recentBreadcrumbs())
    count += crumb.phase == "error" && crumb.detail == text;
  return count;
}

TEST(ErrorHooks, CriticalMessagesReachTheSentinelOnceThenTheHandlerThatWasThere) {
  const QtMessageHandler before = qInstallMessageHandler(recordingHandler);
  installErrorHooks();
  installErrorHooks();  // once per run
  qCritical("hook-critical-1");
  qWarning("hook-warning-1");
  EXPECT_EQ(errorCrumbs(QStringLiteral("hook-critical-1")), 1u);
  EXPECT_EQ(errorCrumbs(QStringLiteral("hook-warning-1")), 0u) << "warnings are no errors";
  EXPECT_TRUE(seen.contains("hook-critical-1"));
  EXPECT_TRUE(seen.contains("hook-warning-1"));
  qInstallMessageHandler(before);
}

}  // namespace
}  // namespace orv::ui
