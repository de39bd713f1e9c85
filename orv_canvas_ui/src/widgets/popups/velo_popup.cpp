#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"

#include <QApplication>
#include <QPointer>
#include <QSinglePointEvent>
#include <algorithm>
#include <vector>

namespace orv::ui {
namespace {

std::vector<VeloPopup*>& registered() {
  static std::vector<VeloPopup*> veils;
  return veils;
}

std::optional<quint64>& closingPointer() {
  static std::optional<quint64> pointer;
  return pointer;
}

bool isPress(const QEvent* event) {
  const QEvent::Type type = event->type();
  return type == QEvent::MouseButtonPress || type == QEvent::TabletPress || type == QEvent::TouchBegin;
}

// True when `w` is drawn under the veil: an ancestor of it, or a widget whose branch sits
// lower in the stack of the nearest widget both descend from.
bool stackedUnder(const QWidget* w, const QWidget* veil) {
  if (w->window() != veil->window()) return false;
  std::vector<const QWidget*> veilChain;
  for (const QWidget* p = veil; p; p = p->parentWidget()) veilChain.push_back(p);
  const QWidget* branch = nullptr;
  for (const QWidget* p = w; p; branch = p, p = p->parentWidget()) {
    const auto found = std::find(veilChain.begin(), veilChain.end(), p);
    if (found == veilChain.end()) continue;
    if (p == veil) return false;
    if (!branch) return true;
    const QWidget* veilBranch = *(found - 1);
    const QObjectList& stack = p->children();
    return stack.indexOf(branch) < stack.indexOf(veilBranch);
  }
  return false;
}

}  // namespace

// The one route that sees every press of the application before the widget under it: it
// names each press, clears the closing pointer on a press of another pointer, and hands
// the press to every veil it lands on.
class VeloPopupRoute final : public QObject {
 public:
  static void install() {
    static VeloPopupRoute* route = nullptr;
    if (route || !qApp) return;
    route = new VeloPopupRoute(qApp);
    qApp->installEventFilter(route);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A press reaches the window first and then each widget it travels through; the first
    // widget is the one under the press.
    if (!isPress(event) || !watched->isWidgetType()) return false;
    const auto* pointerEvent = static_cast<const QPointerEvent*>(event);
    if (pointerEvent->points().isEmpty()) return false;
    const QPointF global = pointerEvent->points().first().globalPosition();
    const quint64 stamp = pointerEvent->timestamp();
    // A tablet or touch press that nobody takes comes again as a mouse press.
    if (seen_ && stamp == lastStamp_ && global == lastGlobal_) return false;
    seen_ = true;
    lastStamp_ = stamp;
    lastGlobal_ = global;
    const quint64 pointer = ++lastPointer_;
    if (closingPointer() && *closingPointer() != pointer) closingPointer().reset();
    const auto* under = static_cast<const QWidget*>(watched);
    std::vector<QPointer<VeloPopup>> veils(registered().begin(), registered().end());
    for (const QPointer<VeloPopup>& veil : veils) {
      if (!veil || !veil->isVisible()) continue;
      if (!veil->rect().contains(veil->mapFromGlobal(global).toPoint())) continue;
      if (stackedUnder(under, veil)) veil->_premuto(pointer);
    }
    return false;
  }

 private:
  using QObject::QObject;
  bool seen_ = false;
  quint64 lastStamp_ = 0;
  QPointF lastGlobal_;
  quint64 lastPointer_ = 0;
};

VeloPopup::VeloPopup(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("velo_popup"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  if (parent) {
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }
  VeloPopupRoute::install();
  registered().push_back(this);
}

VeloPopup::~VeloPopup() {
  std::erase(registered(), this);
}

void VeloPopup::_premuto(quint64 pointer) {
  const auto found = std::find(registered().begin(), registered().end(), this);
  if (found == registered().end()) return;
  registered().erase(found);
  closingPointer() = pointer;
  const auto onClose = onClose_;
  if (onClose) onClose();
}

void VeloPopup::chiudiTutti() {
  std::vector<std::function<void()>> closers;
  for (VeloPopup* veil : registered()) closers.push_back(veil->onClose_);
  registered().clear();
  for (const auto& close : closers) {
    if (close) close();
  }
}

std::optional<quint64> VeloPopup::puntatoreChiusura() {
  return closingPointer();
}

int VeloPopup::aperti() {
  return static_cast<int>(registered().size());
}

bool VeloPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
