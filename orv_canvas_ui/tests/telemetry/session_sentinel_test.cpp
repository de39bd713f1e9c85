#include "orv_canvas_ui/src/telemetry/session_sentinel.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace orv::ui {
namespace {

TEST(SessionSentinel, BreadcrumbsKeepTheNewestFiftyWithShortDetails) {
  for (int i = 0; i < 60; ++i) SessionSentinel::breadcrumb(QStringLiteral("test.step"), QString::number(i));
  SessionSentinel::breadcrumb(QStringLiteral("test.long"), QString(250, QLatin1Char('x')));
  SessionSentinel::breadcrumb(QStringLiteral("test.none"));
  const auto& list = SessionSentinel::recentBreadcrumbs();
  ASSERT_EQ(list.size(), 50u);
  EXPECT_EQ(list[0].detail, "12");
  EXPECT_EQ(list[list.size() - 2].detail->size(), 200);
  EXPECT_FALSE(list.back().detail);
  const QDateTime ts = QDateTime::fromString(list.back().ts, Qt::ISODateWithMs);
  EXPECT_TRUE(ts.isValid());
  EXPECT_EQ(ts.timeSpec(), Qt::UTC);
}

}  // namespace
}  // namespace orv::ui
