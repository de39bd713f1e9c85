// Drives a program on the display one step per call, for scripts that try the studio as a
// user does (tools/try_as_new_user):
//
//   desktop_steps find ROLE NAME [--prefix] [--wait SECONDS]   prints "x y width height"
//   desktop_steps click X Y [COUNT]
//   desktop_steps drag [--every MS] X Y X Y ...                 pressed from the first point
//   desktop_steps hover [--every MS] X Y X Y ...                no button held
//   desktop_steps seen [--every MS] X Y X Y ...                 a drag that prints, a line for
//                                                               each point after the first, the
//                                                               ms until ink showed at it ("-"
//                                                               when it did not in 250 ms)
//   desktop_steps key NAME                                      an X key name: e, b, Return;
//                                                               ctrl+d with Control held
//   desktop_steps shot FILE                                     the whole screen as PNG
//   desktop_steps close TITLE                                   the window manager's close
//   desktop_steps answers TITLE SECONDS [--every MS] [--click X Y] [--watch X Y W H FILE]
//                                                               pings the window as a window
//                                                               manager does for SECONDS (and
//                                                               clicks at X Y after 300 ms): a
//                                                               line "sent_ms waited_ms" a ping,
//                                                               sent_ms from the click's release;
//                                                               with --watch, that part of the
//                                                               screen read meanwhile, a line
//                                                               "ms digest" a read in FILE
//
// Exits 1 when the step could not be done (no such control or window), 2 on wrong use.
#include <QGuiApplication>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <thread>

#include "runner/tests/desktop_driver.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: desktop_steps find|click|drag|hover|seen|key|shot|close|answers ...\n");
  return 2;
}

int find(e2e::DesktopDriver& desktop, const QStringList& args) {
  if (args.size() < 2) return usage();
  const QString role = args[0], name = args[1];
  bool prefix = false;
  double seconds = 0;
  for (qsizetype i = 2; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--prefix")) prefix = true;
    if (args[i] == QLatin1String("--wait") && i + 1 < args.size()) seconds = args[++i].toDouble();
  }
  const auto matches = [&](const QString& candidate) {
    return prefix ? candidate.startsWith(name) : candidate == name;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(qint64(seconds * 1000));
  for (;;) {
    if (const std::optional<QRect> found = desktop.findControl(matches, role)) {
      std::printf("%d %d %d %d\n", found->x(), found->y(), found->width(), found->height());
      return 0;
    }
    if (std::chrono::steady_clock::now() >= end) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
}

// The step between two moves in ms: "--every MS" in front of the points, taken off them.
int stepMs(QStringList& args) {
  if (args.size() < 2 || args[0] != QLatin1String("--every")) return 16;
  const int ms = args[1].toInt();
  args.remove(0, 2);
  return ms;
}

std::vector<QPoint> points(const QStringList& args) {
  std::vector<QPoint> out;
  for (qsizetype i = 0; i + 1 < args.size(); i += 2) out.emplace_back(args[i].toInt(), args[i + 1].toInt());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Only for the PNG writer: no window of its own.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QStringList args = QGuiApplication::arguments();
  args.removeFirst();
  if (args.isEmpty()) return usage();
  const QString step = args.takeFirst();
  e2e::DesktopDriver desktop;
  if (!desktop.ready()) {
    std::fprintf(stderr, "desktop_steps: no X display or accessibility bus\n");
    return 1;
  }
  if (step == QLatin1String("find")) return find(desktop, args);
  if (step == QLatin1String("click")) {
    if (args.size() < 2) return usage();
    desktop.click(QPoint(args[0].toInt(), args[1].toInt()), args.size() > 2 ? args[2].toInt() : 1);
    return 0;
  }
  if (step == QLatin1String("seen")) {
    const int every = stepMs(args);
    const std::vector<QPoint> path = points(args);
    if (path.size() < 2) return usage();
    const std::vector<std::optional<double>> seen = desktop.dragWatchingInk(path, every);
    for (std::size_t i = 1; i < seen.size(); ++i) {
      if (seen[i])
        std::printf("%.2f\n", *seen[i]);
      else
        std::printf("-\n");
    }
    return 0;
  }
  if (step == QLatin1String("drag") || step == QLatin1String("hover")) {
    const int every = stepMs(args);
    const std::vector<QPoint> path = points(args);
    if (path.size() < 2) return usage();
    if (step == QLatin1String("drag"))
      desktop.drag(path, every);
    else
      desktop.hover(path, every);
    return 0;
  }
  if (step == QLatin1String("key") && args.size() == 1) return desktop.key(args[0]) ? 0 : 1;
  if (step == QLatin1String("shot") && args.size() == 1)
    return desktop.grab(desktop.screen()).save(args[0]) ? 0 : 1;
  if (step == QLatin1String("close") && args.size() == 1) return desktop.closeWindow(args[0]) ? 0 : 1;
  if (step == QLatin1String("answers") && args.size() >= 2) {
    int every = 5;
    std::optional<QPoint> clickAt;
    std::optional<QRect> watch;
    QString readsFile;
    for (qsizetype i = 2; i < args.size(); ++i) {
      if (args[i] == QLatin1String("--every") && i + 1 < args.size()) every = args[++i].toInt();
      if (args[i] == QLatin1String("--click") && i + 2 < args.size()) {
        clickAt = QPoint(args[i + 1].toInt(), args[i + 2].toInt());
        i += 2;
      }
      if (args[i] == QLatin1String("--watch") && i + 5 < args.size()) {
        watch = QRect(args[i + 1].toInt(), args[i + 2].toInt(), args[i + 3].toInt(), args[i + 4].toInt());
        readsFile = args[i + 5];
        i += 5;
      }
    }
    std::vector<e2e::DesktopDriver::ScreenRead> reads;
    const std::vector<e2e::DesktopDriver::PingAnswer> answers =
        desktop.pingWindow(args[0], args[1].toDouble(), every, clickAt, watch, &reads);
    for (const e2e::DesktopDriver::PingAnswer& answer : answers)
      std::printf("%.1f %.2f\n", answer.sentMs, answer.waitedMs);
    if (watch) {
      FILE* out = std::fopen(readsFile.toLocal8Bit().constData(), "w");
      if (!out) return 1;
      for (const e2e::DesktopDriver::ScreenRead& read : reads)
        std::fprintf(out, "%.1f %016llx\n", read.ms, static_cast<unsigned long long>(read.digest));
      std::fclose(out);
    }
    return answers.empty() ? 1 : 0;
  }
  return usage();
}
