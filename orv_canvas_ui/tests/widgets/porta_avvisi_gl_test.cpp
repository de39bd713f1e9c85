#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/porta_avvisi.h"

namespace orv::ui {
namespace {

QStringList& painterWarnings() {
  static QStringList warnings;
  return warnings;
}

void recordPainterWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  (void)type;
  (void)context;
  if (message.contains(QLatin1String("Painter not active")) ||
      message.contains(QLatin1String("painted by one painter")))
    painterWarnings().push_back(message);
}

// A dark OpenGL view under everything, as the engine's view lies under the editor's chrome.
class DarkView final : public QOpenGLWidget {
 protected:
  void paintGL() override {
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0.1f, 0.1f, 0.1f, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
  }
};

// How many pixels of the rectangle on the X server's screen are nearly white.
int whitePixels(QWidget& window, const QRect& rect) {
  const QImage shot =
      window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) > 230) ++count;
  return count;
}

TEST(PortaAvvisiGlTest, ANoticeShowsOverAnOpenGlViewWithoutPainterFaults) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
  painterWarnings().clear();
  const QtMessageHandler before = qInstallMessageHandler(recordPainterWarnings);

  ManualTimerService timers;
  PortaAvvisi host;
  host.setTimers(&timers);
  host.resize(640, 400);
  host.setChild(new DarkView);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

  host.mostra(QStringLiteral("Esportato: /tmp/prova.pdf"), {});
  timers.advance(400 * 1000);  // past the fade-in
  PillolaAvviso* pill = host.pill();
  ASSERT_NE(pill, nullptr);
  ASSERT_DOUBLE_EQ(pill->_dissolvi(), 1.0);
  const QRect where = pill->geometry().adjusted(20, 6, -20, -6);

  int shown = 0;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000) {
    QTest::qWait(50);
    shown = whitePixels(host, where);
    if (shown > where.width() * where.height() / 3) break;
  }
  qInstallMessageHandler(before);
  EXPECT_GT(shown, where.width() * where.height() / 3) << "the pill's white face is on screen";
  EXPECT_TRUE(painterWarnings().isEmpty()) << painterWarnings().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace orv::ui
