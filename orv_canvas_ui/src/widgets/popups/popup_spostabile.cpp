#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"

#include <QEvent>
#include <QHideEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "orv_canvas_ui/src/widgets/popups/canvas_popup_scope.h"
#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "orv_canvas_ui/src/widgets/popups/un_popup_alla_volta.h"
#include "orv_canvas_ui/src/widgets/popups/zone_coperte.h"

namespace orv::ui {
namespace {

constexpr double kAnchorGap = 10;
constexpr int kBottomRoom = 8;
const QString kPennelli = QStringLiteral("pennelli");

double inside(double position, double size, double screen) {
  const double room = screen - size - PopupSpostabile::kMargine;
  return room >= PopupSpostabile::kMargine ? std::clamp(position, PopupSpostabile::kMargine, room)
                                           : PopupSpostabile::kMargine;
}

// A vertical scroll view that asks for the height of its content, plus room at the bottom.
class CorpoScorrevole final : public QScrollArea {
 public:
  explicit CorpoScorrevole(QWidget* content) {
    setObjectName(QStringLiteral("popup_spostabile_corpo"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the keyboard stays where it was
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    setViewportMargins(0, 0, 0, kBottomRoom);
    setWidget(content);
    content->setAutoFillBackground(false);
  }
  QSize sizeHint() const override {
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {content.width(), content.height() + kBottomRoom};
  }
  QSize minimumSizeHint() const override { return {0, 0}; }
  // A wrapped text is as tall as its lines at the body's width, not as its one-line hint.
  bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
  int heightForWidth(int width) const override {
    const int content = widget() ? widget()->heightForWidth(width) : -1;
    return content < 0 ? -1 : content + kBottomRoom;
  }
};

}  // namespace

DentroPopupSpostabile::DentroPopupSpostabile(QWidget* body, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dentro_popup_spostabile"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (body) layout->addWidget(body);
}

bool DentroPopupSpostabile::di(const QWidget* context) {
  for (const QWidget* w = context; w; w = w->parentWidget()) {
    if (qobject_cast<const DentroPopupSpostabile*>(w)) return true;
  }
  return false;
}

QHash<QString, QPointF>& PopupSpostabile::_posizioni() {
  static QHash<QString, QPointF> positions;
  return positions;
}

QPointF PopupSpostabile::dentro(QPointF position, QSizeF size, QSizeF screen) {
  return {inside(position.x(), size.width(), screen.width()),
          inside(position.y(), size.height(), screen.height())};
}

QPointF PopupSpostabile::posizioneIniziale(QSizeF screen, std::optional<QRectF> anchor, double height,
                                           double width) {
  const QPointF wanted = anchor ? QPointF(anchor->left() - width - kAnchorGap, anchor->top() - kMargine)
                                : QPointF((screen.width() - width) / 2, (screen.height() - height) / 2);
  return dentro(wanted, QSizeF(width, height), screen);
}

void PopupSpostabile::ricordaPosizione(QPointF position) {
  _posizioni().insert(kPennelli, position);
}

std::optional<QPointF> PopupSpostabile::posizioneRicordata() {
  const auto found = _posizioni().constFind(kPennelli);
  if (found == _posizioni().constEnd()) return std::nullopt;
  return *found;
}

PopupSpostabile::PopupSpostabile(PopupSpostabileParametri parametri, QWidget* overlay)
    : QWidget(overlay), parametri_(std::move(parametri)) {
  setObjectName(QStringLiteral("popup_spostabile_") + parametri_.name);
  const double height = overlay ? overlay->height() : 0;
  CartaPopupOptions options;
  options.title = parametri_.title;
  options.icon = parametri_.icon;
  options.onClose = parametri_.onClose;
  options.width = parametri_.width;
  options.maxHeight = parametri_.altezzaMassima.value_or(int((height - 16) * 0.75));
  options.onDragUpdate = [this](QPointF delta) { _trascina(delta); };
  options.onDragEnd = [this] { _lascia(); };
  QWidget* body = parametri_.body ? parametri_.body() : nullptr;
  content_ = new DentroPopupSpostabile(body);
  scroll_ = new CorpoScorrevole(content_);
  card_ = new CartaPopup(scroll_, std::move(options));
  // A body that grows or shrinks takes the card with it, up to its greatest height.
  content_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new ZonaCoperta(card_));
  if (overlay) overlay->installEventFilter(this);

  registraIndietro();
  const auto remembered = _posizioni().constFind(parametri_.name);
  if (remembered != _posizioni().constEnd()) position_ = *remembered;
  if (!position_) {
    std::optional<QRectF> anchor;
    const QWidget* button = parametri_.anchor ? parametri_.anchor->widget() : nullptr;
    if (button && overlay && button->isVisible() && button->window() == overlay->window()) {
      anchor = QRectF(
          button->mapTo(overlay->window(), QPoint(0, 0)) - overlay->mapTo(overlay->window(), QPoint(0, 0)),
          button->size());
    }
    const QSizeF measured = _dimensione();
    position_ = parametri_.primaPosizione
                    ? dentro(parametri_.primaPosizione(measured, screen(), anchor), measured, screen())
                    : posizioneIniziale(screen(), anchor, measured.height(), measured.width());
  }
  place();
}

PopupSpostabile::~PopupSpostabile() {
  if (unregisterBack_) std::exchange(unregisterBack_, nullptr)();
  if (parametri_.onForget) parametri_.onForget();
}

void PopupSpostabile::registraIndietro() {
  if (CanvasPopupScope* scope = CanvasPopupScope::of(parametri_.context)) {
    unregisterBack_ = scope->registraIndietro([close = parametri_.onClose] {
      if (close) close();
    });
  }
}

void PopupSpostabile::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!unregisterBack_) registraIndietro();
}

void PopupSpostabile::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous() && unregisterBack_) std::exchange(unregisterBack_, nullptr)();
}

QSizeF PopupSpostabile::_dimensione() const {
  const int maxHeight = card_->maximumHeight();
  const int forWidth = card_->hasHeightForWidth() ? card_->heightForWidth(parametri_.width) : -1;
  const int height = forWidth > 0 ? forWidth : card_->sizeHint().height();
  return {double(parametri_.width), double(std::min(maxHeight, height))};
}

QSizeF PopupSpostabile::screen() const {
  return parentWidget() ? QSizeF(parentWidget()->size()) : QSizeF();
}

void PopupSpostabile::place() {
  if (!position_) return;
  const QSizeF size = _dimensione();
  setGeometry(QRectF(dentro(*position_, size, screen()), size).toRect());
}

void PopupSpostabile::_trascina(QPointF delta) {
  if (!position_) return;
  position_ = dentro(*position_ + delta, _dimensione(), screen());
  place();
}

void PopupSpostabile::_lascia() {
  if (position_) _posizioni().insert(parametri_.name, *position_);
}

bool PopupSpostabile::eventFilter(QObject* watched, QEvent* event) {
  // A window that shrinks never leaves the card outside; the stored position stays.
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  if (watched == content_ && event->type() == QEvent::LayoutRequest) {
    scroll_->updateGeometry();
    QMetaObject::invokeMethod(
        this, [this] { place(); }, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

std::shared_ptr<ManicoPopupSpostabile> mostraPopupSpostabile(QWidget* context, std::function<QWidget*()> body,
                                                             const QString& name, const QIcon& icon,
                                                             const QString& title, int width,
                                                             MostraPopupSpostabileOpzioni opzioni) {
  if (auto open = ManicoPopupSpostabile::apertoPer(name)) {
    // Asked for again while a full-screen section kept it hidden: it is wanted now.
    if (QWidget* entry = open->entry(); entry && entry->isHidden()) {
      entry->show();
      entry->raise();
    }
    return open;
  }
  UnPopupAllaVolta::chiudiTutti();
  QWidget* overlay = context ? context->window() : nullptr;
  if (!overlay) return nullptr;
  auto handle = std::make_shared<std::weak_ptr<ManicoPopupSpostabile>>();
  PopupSpostabileParametri parametri;
  parametri.name = name;
  parametri.title = title;
  parametri.icon = icon;
  parametri.body = std::move(body);
  parametri.anchor = opzioni.ancora;
  parametri.width = width;
  parametri.altezzaMassima = opzioni.altezzaMassima;
  parametri.context = context;
  parametri.primaPosizione = std::move(opzioni.primaPosizione);
  parametri.onClose = [handle, onChiudi = std::move(opzioni.onChiudi)] {
    if (auto open = handle->lock()) open->chiudi();
    if (onChiudi) onChiudi();
  };
  parametri.onForget = [handle] {
    if (auto open = handle->lock()) open->_dimentica();
  };
  auto* popup = new PopupSpostabile(std::move(parametri), overlay);
  auto opened = ManicoPopupSpostabile::apri(name, popup);
  *handle = opened;
  popup->show();
  popup->raise();
  return opened;
}

}  // namespace orv::ui
