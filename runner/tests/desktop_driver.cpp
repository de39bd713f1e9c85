// glib's headers come before Qt's (Qt defines "signals" as a word of its own) and X11's
// after both (X11 defines None, Bool and Status as macros).
#include <atspi/atspi.h>

#include "runner/tests/desktop_driver.h"

#include <QColor>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <thread>
#include <utility>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace e2e {
namespace {

Display* xDisplay(void* display) {
  return static_cast<Display*>(display);
}

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The pointer to a point, then the first button down there.
void pressAt(void* display, QPoint at) {
  XTestFakeMotionEvent(xDisplay(display), -1, at.x(), at.y(), CurrentTime);
  XFlush(xDisplay(display));
  pause(80);
  XTestFakeButtonEvent(xDisplay(display), 1, True, CurrentTime);
  XFlush(xDisplay(display));
  pause(30);
}

void release(void* display) {
  XTestFakeButtonEvent(xDisplay(display), 1, False, CurrentTime);
  XFlush(xDisplay(display));
  pause(100);
}

QString takeText(gchar* text) {
  const QString copy = text ? QString::fromUtf8(text) : QString();
  g_free(text);
  return copy;
}

bool isShowing(AtspiAccessible* node) {
  AtspiStateSet* states = atspi_accessible_get_state_set(node);
  const bool showing = states && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
  if (states) g_object_unref(states);
  return showing;
}

std::optional<QRect> extentsOf(AtspiAccessible* node) {
  AtspiComponent* component = atspi_accessible_get_component_iface(node);
  if (!component) return std::nullopt;
  GError* error = nullptr;
  AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
  g_object_unref(component);
  if (error) g_error_free(error);
  if (!rect) return std::nullopt;
  const QRect out(rect->x, rect->y, rect->width, rect->height);
  g_free(rect);
  return out;
}

using NameTest = std::function<bool(const QString&)>;

std::optional<QRect> search(AtspiAccessible* node, const NameTest& nameMatches, const QString& role,
                            int depth) {
  GError* error = nullptr;
  const QString nodeName = takeText(atspi_accessible_get_name(node, &error));
  if (error) {
    g_error_free(error);
    return std::nullopt;
  }
  const QString nodeRole = takeText(atspi_accessible_get_role_name(node, nullptr));
  if (nodeRole == role && nameMatches(nodeName) && isShowing(node)) {
    if (std::optional<QRect> rect = extentsOf(node); rect && !rect->isEmpty()) return rect;
  }
  if (depth > 40) return std::nullopt;
  const int children = atspi_accessible_get_child_count(node, nullptr);
  for (int i = 0; i < children; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
    if (!child) continue;
    std::optional<QRect> found = search(child, nameMatches, role, depth + 1);
    g_object_unref(child);
    if (found) return found;
  }
  return std::nullopt;
}

Window windowTitled(Display* display, Window parent, const QByteArray& title) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name) found = children[i];
      XFree(name);
    }
    if (!found) found = windowTitled(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

DesktopDriver::DesktopDriver() {
  display_ = XOpenDisplay(nullptr);
  accessibility_ = atspi_init() >= 0;
}

DesktopDriver::~DesktopDriver() {
  if (display_) XCloseDisplay(xDisplay(display_));
}

std::optional<QRect> DesktopDriver::findControl(const QString& name, const QString& role) const {
  return findControl([&name](const QString& candidate) { return candidate == name; }, role);
}

std::optional<QRect> DesktopDriver::findControl(const NameTest& nameMatches, const QString& role) const {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (!desktop) return std::nullopt;
  std::optional<QRect> found = search(desktop, nameMatches, role, 0);
  g_object_unref(desktop);
  return found;
}

void DesktopDriver::click(QPoint at, int clicks) {
  Display* display = xDisplay(display_);
  XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
  XFlush(display);
  pause(80);
  for (int i = 0; i < clicks; ++i) {
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    pause(40);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    pause(60);
  }
}

void DesktopDriver::hover(const std::vector<QPoint>& path, int stepMs) {
  Display* display = xDisplay(display_);
  for (const QPoint& point : path) {
    XTestFakeMotionEvent(display, -1, point.x(), point.y(), CurrentTime);
    XFlush(display);
    pause(stepMs);
  }
}

void DesktopDriver::drag(const std::vector<QPoint>& path, int stepMs) {
  if (path.empty()) return;
  pressAt(display_, path.front());
  hover(path, stepMs);
  release(display_);
}

std::vector<std::optional<double>> DesktopDriver::dragWatchingInk(const std::vector<QPoint>& path, int stepMs,
                                                                  int darker) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::optional<double>> seen(path.size());
  if (path.empty()) return seen;
  Display* display = xDisplay(display_);
  // The darkest pixel of the 5 x 5 box around a point: a needle's hits need not fall on the
  // pointer's very pixel.
  const auto greyAt = [&](QPoint at) {
    const QImage box = grab(QRect(at - QPoint(2, 2), QSize(5, 5)));
    int darkest = 255;
    for (int y = 0; y < box.height(); ++y)
      for (int x = 0; x < box.width(); ++x) darkest = std::min(darkest, qGray(box.pixel(x, y)));
    return darkest;
  };
  std::vector<int> before;
  for (const QPoint& point : path) before.push_back(greyAt(point));
  pressAt(display_, path.front());
  std::vector<Clock::time_point> sent(path.size());
  std::list<std::size_t> waiting;
  const Clock::time_point start = Clock::now();
  for (std::size_t next = 1; next < path.size() || !waiting.empty();) {
    if (next < path.size() && Clock::now() >= start + std::chrono::milliseconds(stepMs) * (next - 1)) {
      XTestFakeMotionEvent(display, -1, path[next].x(), path[next].y(), CurrentTime);
      XFlush(display);
      sent[next] = Clock::now();
      waiting.push_back(next++);
      continue;
    }
    for (auto it = waiting.begin(); it != waiting.end();) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent[*it]).count();
      if (greyAt(path[*it]) <= before[*it] - darker) {
        seen[*it] = ms;
        it = waiting.erase(it);
      } else if (ms > 250) {
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  release(display_);
  return seen;
}

bool DesktopDriver::key(const QString& name) {
  Display* display = xDisplay(display_);
  const bool control = name.startsWith(QLatin1String("ctrl+"));
  const QString bare = control ? name.mid(5) : name;
  const KeySym symbol = XStringToKeysym(bare.toLatin1().constData());
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
  const KeyCode held = control ? XKeysymToKeycode(display, XK_Control_L) : 0;
  if (!code || (control && !held)) return false;
  if (held) XTestFakeKeyEvent(display, held, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XFlush(display);
  pause(40);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (held) XTestFakeKeyEvent(display, held, False, CurrentTime);
  XFlush(display);
  pause(60);
  return true;
}

QRect DesktopDriver::screen() const {
  Display* display = xDisplay(display_);
  return QRect(0, 0, DisplayWidth(display, DefaultScreen(display)),
               DisplayHeight(display, DefaultScreen(display)));
}

QImage DesktopDriver::grab(const QRect& area) const {
  Display* display = xDisplay(display_);
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                            unsigned(area.height()), AllPlanes, ZPixmap);
  if (!image) return {};
  QImage out(area.size(), QImage::Format_RGB32);
  for (int y = 0; y < area.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < area.width(); ++x) row[x] = QRgb(XGetPixel(image, x, y)) | 0xff000000u;
  }
  XDestroyImage(image);
  return out;
}

bool DesktopDriver::closeWindow(const QString& title) {
  Display* display = xDisplay(display_);
  const Window window = windowTitled(display, DefaultRootWindow(display), title.toUtf8());
  if (!window) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XFlush(display);
  return sent;
}

namespace {

// FNV-1a over the bytes the server sent.
std::uint64_t digestOf(const XImage& image) {
  std::uint64_t digest = 14695981039346656037ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data);
  const std::size_t count = std::size_t(image.bytes_per_line) * std::size_t(image.height);
  for (std::size_t i = 0; i < count; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
  return digest;
}

}  // namespace

std::vector<DesktopDriver::PingAnswer> DesktopDriver::pingWindow(const QString& title, double seconds,
                                                                 int everyMs, std::optional<QPoint> clickAt,
                                                                 std::optional<QRect> watch,
                                                                 std::vector<ScreenRead>* reads) {
  Display* display = xDisplay(display_);
  const Window root = DefaultRootWindow(display);
  const Window window = windowTitled(display, root, title.toUtf8());
  if (!window) return {};
  using Clock = std::chrono::steady_clock;
  std::vector<std::pair<Clock::time_point, std::uint64_t>> seen;
  std::atomic<bool> watching{watch.has_value() && reads};
  std::thread watcher;
  if (watching) {
    watcher = std::thread([&, name = std::string(DisplayString(display)), area = *watch] {
      Display* own = XOpenDisplay(name.c_str());
      if (!own) return;
      while (watching) {
        const Clock::time_point at = Clock::now();
        if (XImage* image = XGetImage(own, DefaultRootWindow(own), area.x(), area.y(), unsigned(area.width()),
                                      unsigned(area.height()), AllPlanes, ZPixmap)) {
          seen.emplace_back(at, digestOf(*image));
          XDestroyImage(image);
        }
        pause(5);
      }
      XCloseDisplay(own);
    });
  }
  // The answer is sent to the root window for its structure's listeners.
  XSelectInput(display, root, StructureNotifyMask);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + std::chrono::milliseconds(qint64(seconds * 1000));
  Clock::time_point zero = start;
  std::vector<std::pair<Clock::time_point, double>> sentAndWaited;
  long serial = 1;
  while (Clock::now() < end) {
    if (clickAt && Clock::now() - start >= std::chrono::milliseconds(300)) {
      XTestFakeMotionEvent(display, -1, clickAt->x(), clickAt->y(), CurrentTime);
      XTestFakeButtonEvent(display, 1, True, CurrentTime);
      XTestFakeButtonEvent(display, 1, False, CurrentTime);
      XFlush(display);
      zero = Clock::now();
      clickAt.reset();
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    // The time field carries the serial, so a late answer is not taken for a newer one.
    event.xclient.data.l[1] = serial;
    event.xclient.data.l[2] = long(window);
    const Clock::time_point sent = Clock::now();
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    bool answered = false;
    while (!answered && Clock::now() < end) {
      while (XPending(display) > 0) {
        XEvent reply;
        XNextEvent(display, &reply);
        answered = answered || (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                                Atom(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == serial);
      }
      if (!answered) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    sentAndWaited.emplace_back(sent, std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    ++serial;
    pause(everyMs);
  }
  XSelectInput(display, root, NoEventMask);
  watching = false;
  if (watcher.joinable()) watcher.join();
  const auto sinceClick = [&](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - zero).count();
  };
  std::vector<PingAnswer> answers;
  for (const auto& [sent, waited] : sentAndWaited) answers.push_back({sinceClick(sent), waited});
  if (reads)
    for (const auto& [at, digest] : seen) reads->push_back({sinceClick(at), digest});
  return answers;
}

}  // namespace e2e
