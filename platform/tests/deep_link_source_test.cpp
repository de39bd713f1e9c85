#include "platform/src/deep_link_source.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTest>

namespace orv {
namespace {

QString socketName(const char* tag) {
  return QStringLiteral("orv-links-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(tag);
}

bool waitUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 200 && !condition(); ++i) QTest::qWait(10);
  return condition();
}

TEST(DeepLinkSource, ASecondStartHandsItsLinkToTheRunningOne) {
  const QString name = socketName("forward");
  EXPECT_FALSE(DeepLinkSource::forward(name, QUrl("zrdesign://x"), 200)) << "nobody runs yet";
  DeepLinkSource running(QUrl("zrdesign://first"));
  ASSERT_TRUE(running.serve(name));
  QList<QUrl> heard;
  const int id = running.listen([&](const QUrl& link) { heard << link; });
  ASSERT_TRUE(DeepLinkSource::forward(name, QUrl("zrdesign://oauth-callback?code=c&state=s")));
  ASSERT_TRUE(waitUntil([&] { return heard.size() == 1; }));
  EXPECT_EQ(heard[0], QUrl("zrdesign://oauth-callback?code=c&state=s"));
  EXPECT_EQ(running.initialLink(), QUrl("zrdesign://first"));

  // Another start without a link must not take the running studio's socket.
  DeepLinkSource second;
  EXPECT_FALSE(second.serve(name));
  ASSERT_TRUE(DeepLinkSource::forward(name, QUrl("zrdesign://again")));
  ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
  running.unlisten(id);
}

TEST(DeepLinkSource, WhatIsNoLinkIsDropped) {
  const QString name = socketName("junk");
  DeepLinkSource running;
  ASSERT_TRUE(running.serve(name));
  QList<QUrl> heard;
  running.listen([&](const QUrl& link) { heard << link; });
  QLocalSocket socket;
  socket.connectToServer(name);
  ASSERT_TRUE(socket.waitForConnected(1000));
  socket.write("no link here\n");
  socket.write(QByteArray(DeepLinkSource::kMaxLinkBytes + 10, 'a'));  // never a line
  socket.write("\nzrdesign://after\n");
  socket.waitForBytesWritten(1000);
  QTest::qWait(200);
  EXPECT_TRUE(heard.isEmpty() || heard == QList<QUrl>{QUrl("zrdesign://after")});
  EXPECT_FALSE(heard.contains(QUrl("no link here")));
}

}  // namespace
}  // namespace orv
