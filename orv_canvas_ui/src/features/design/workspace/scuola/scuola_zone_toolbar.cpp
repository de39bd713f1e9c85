#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_zone_toolbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/panel_slide.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/workspace_section_nav_chips.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

namespace {

constexpr std::int64_t kRivelaMicros = 220'000;
constexpr std::int64_t kSfondoMicros = 180'000;
constexpr int kSpazio = 6;

QColor accentoAlfa(std::uint32_t argb, double alpha = 1) {
  QColor c = QColor::fromRgba(argb);
  c.setAlphaF(float(alpha));
  return c;
}

QColor mescola(const QColor& a, const QColor& b, double t) {
  const auto m = [t](float x, float y) { return x + (y - x) * float(t); };
  return QColor::fromRgbF(m(a.redF(), b.redF()), m(a.greenF(), b.greenF()), m(a.blueF(), b.blueF()),
                          m(a.alphaF(), b.alphaF()));
}

void disegnaSimbolo(QPainter& painter, const QRectF& box, const QString& simbolo, const QColor& colore) {
  QFont font = painter.font();
  font.setPixelSize(20);
  painter.setFont(font);
  painter.setPen(colore);
  painter.drawText(box, Qt::AlignCenter, simbolo);
}

// The section's label: the school icon in the accent colour; no action.
class _EtichettaZona : public QWidget {
 public:
  _EtichettaZona(std::uint32_t colore, QWidget* parent) : QWidget(parent), colore_(colore) {
    setObjectName(QStringLiteral("scuola-toolbar-zona"));
    setFixedSize(kManichinoToolbarButton, kManichinoToolbarButton);
    setToolTip(S::current()->t(QStringLiteral("workspace.zone_scuola")));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    disegnaSimbolo(painter, rect(), QStringLiteral("\U0001F393"), accentoAlfa(colore_));
  }

 private:
  std::uint32_t colore_;
};

// The sections button: accent icon on a light accent ground while the card is open,
// near-black at 80 % on nothing otherwise, blending over 180 ms.
class _BottoneSezioni : public QWidget {
 public:
  _BottoneSezioni(std::uint32_t colore, TimerService& timers, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), colore_(colore), sfondo_(timers, kSfondoMicros), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("scuola-toolbar-sezioni"));
    setFixedSize(kManichinoToolbarButton, kManichinoToolbarButton);
    setToolTip(S::current()->t(QStringLiteral("settings.workspace")));
    setCursor(Qt::PointingHandCursor);
    ascolto_ = ListenerSubscription(sfondo_, [this] { update(); });
  }
  ~_BottoneSezioni() override {
    ascolto_.reset();
    sfondo_.dispose();
  }

  void setAcceso(bool acceso) {
    if (acceso) {
      sfondo_.forward();
    } else {
      sfondo_.reverse();
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double v = sfondo_.value();
    painter.setPen(Qt::NoPen);
    painter.setBrush(accentoAlfa(colore_, 0.1 * v));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    const QColor spento = accentoAlfa(0xFF0D1117, 0.8);
    disegnaSimbolo(painter, rect(), QStringLiteral("\u25A4"), mescola(spento, accentoAlfa(colore_), v));
  }
  void mousePressEvent(QMouseEvent* event) override { premuto_ = event->button() == Qt::LeftButton; }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool tocco = premuto_ && rect().contains(event->position().toPoint());
    premuto_ = false;
    if (tocco && onTap_) onTap_();
  }

 private:
  std::uint32_t colore_;
  AnimationController sfondo_;
  std::function<void()> onTap_;
  ListenerSubscription ascolto_;
  bool premuto_ = false;
};

}  // namespace

ScuolaToolbar::ScuolaToolbar(std::uint32_t colore, std::function<void(WorkspaceMegaSection)> onSection,
                             TimerService& timers, Haptics& haptics, QWidget* parent)
    : QWidget(parent), onSection_(std::move(onSection)), _ctrl(timers, kRivelaMicros) {
  setObjectName(QStringLiteral("scuola-toolbar"));
  pannello_ = new ManichinoToolbarFrame(this);
  pannello_->addEntry(new ManichinoToolbarGrip(pannello_));
  pannello_->addEntry(new _EtichettaZona(colore, pannello_));
  sezioni_ = new _BottoneSezioni(
      colore, timers, [this] { _toggleSections(); }, pannello_);
  pannello_->addEntry(sezioni_);
  pannello_->adjustSize();
  taglio_ = new QWidget(this);
  taglio_->setObjectName(QStringLiteral("scuola-toolbar-taglio"));
  carta_ = new WorkspaceSectionNavExpandCard(
      WorkspaceMegaSection::scuola,
      [this](WorkspaceMegaSection section) {
        _collapseSections();
        if (onSection_) onSection_(section);
      },
      haptics, taglio_);
  carta_->adjustSize();
  ascolto_ = ListenerSubscription(_ctrl, [this] { dispone(); });
  dispone();
}

ScuolaToolbar::~ScuolaToolbar() {
  ascolto_.reset();
  _ctrl.dispose();
}

double ScuolaToolbar::_widthFactor() const {
  return easeOutCubic(_ctrl.value());
}

void ScuolaToolbar::_toggleSections() {
  if (espansa_) {
    espansa_ = false;
    static_cast<_BottoneSezioni*>(sezioni_)->setAcceso(false);
    _ctrl.reverse();
  } else {
    espansa_ = true;
    static_cast<_BottoneSezioni*>(sezioni_)->setAcceso(true);
    _ctrl.setValue(0);
    _ctrl.forward();
  }
  dispone();
}

void ScuolaToolbar::_collapseSections() {
  if (!espansa_) return;
  espansa_ = false;
  static_cast<_BottoneSezioni*>(sezioni_)->setAcceso(false);
  _ctrl.reverse();
  dispone();
}

void ScuolaToolbar::dispone() {
  const QSize pannello = pannello_->sizeHint();
  pannello_->setGeometry(QRect(QPoint(0, 0), pannello));
  const QSize carta = carta_->sizeHint();
  const int larga = int(std::round(carta.width() * std::clamp(_widthFactor(), 0.0, 1.0)));
  const int sotto = espansa_ ? kScuolaCartaSotto : 0;
  taglio_->setGeometry(pannello.width() + kSpazio, sotto, larga, carta.height());
  carta_->setGeometry(QRect(QPoint(0, 0), carta));
  taglio_->setVisible(larga > 0);
  const int destra = larga > 0 ? pannello.width() + kSpazio + larga : pannello.width();
  const int basso = larga > 0 ? std::max(pannello.height(), sotto + carta.height()) : pannello.height();
  setFixedSize(destra, basso);
}

}  // namespace orv::ui
