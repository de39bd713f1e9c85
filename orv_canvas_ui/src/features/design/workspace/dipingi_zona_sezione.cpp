#include "orv_canvas_ui/src/features/design/workspace/dipingi_zona_sezione.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/ai/segni_modifica.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/pannelli_ai_kit.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/frame_scheduler_provider.h"

namespace orv::ui {
namespace {

constexpr QRgb kRossoArancio = 0xFFE5533D;
// The mouse is pointer 0 of the chrome's pointers here.
constexpr int kPuntatoreMouse = 0;

QString tz(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

}  // namespace

void PittoreZona::paint(QPainter& painter, QSizeF size, const ZonaMaschera& zona) {
  if (zona.tratti.empty() || size.isEmpty()) return;
  const double w = size.width();
  const double outline = std::clamp(w * 0.004, 1.5, 6.0);
  // One layer for the union of every shape: the solid outline first, grown by half its
  // width; then the shapes shrunk by that half replace it with the translucent fill, so
  // overlaps never darken and the cost stays one pass a shape.
  QImage layer(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  QPainter p(&layer);
  p.setRenderHint(QPainter::Antialiasing);
  const auto shapes = [&](double grow, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const ZonaTratto& tratto : zona.tratti) {
      const double r = tratto.raggio * w + grow;
      if (r <= 0) continue;
      // A line's round caps and joins cover its points: only a single point needs its dot.
      if (tratto.punti.size() == 1) {
        p.drawEllipse(QPointF(tratto.punti[0].x() * w, tratto.punti[0].y() * size.height()), r, r);
        continue;
      }
      QPainterPath line;
      for (const QPointF& n : tratto.punti) {
        const QPointF at(n.x() * w, n.y() * size.height());
        if (line.elementCount() == 0) {
          line.moveTo(at);
        } else {
          line.lineTo(at);
        }
      }
      p.setPen(QPen(colour, 2 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPath(line);
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
    }
  };
  const QColor solid = QColor::fromRgba(kRossoArancio);
  QColor fill = solid;
  fill.setAlphaF(0.3);
  shapes(outline / 2, solid);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  shapes(-outline / 2, fill);
  p.end();
  painter.drawImage(QPointF(0, 0), layer);
}

ZonaSulFoglio::ZonaSulFoglio(ProviderContainer& container, QSizeF size,
                             std::shared_ptr<DesignScreenBridge> bridge, QWidget* parent)
    : QWidget(parent), container_(container), size_(size), bridge_(std::move(bridge)) {
  setObjectName(QStringLiteral("zona-modifica-foglio"));
  setAttribute(Qt::WA_TranslucentBackground);
  resize(size.toSize());
  zonaSub_ = container_.watch(zonaModificaProvider, [this](const ZonaMaschera&) { update(); });
  accesoSub_ = container_.watch(dipingiZonaAccesoProvider, [this](const bool&) { update(); });
}

bool ZonaSulFoglio::dipinge() const {
  return !container_.isDisposed() && container_.read(dipingiZonaAccesoProvider);
}

void ZonaSulFoglio::paintEvent(QPaintEvent*) {
  if (container_.isDisposed()) return;
  QPainter painter(this);
  PittoreZona::paint(painter, QSizeF(width(), height()), container_.read(zonaModificaProvider));
}

void ZonaSulFoglio::mousePressEvent(QMouseEvent* event) {
  if (!dipinge()) {
    event->ignore();
    return;
  }
  if (bridge_) bridge_->notifyChromePointerDown(kPuntatoreMouse);
  const QSizeF size(width(), height());
  const double diametro = container_.read(pennelloZonaProvider);
  auto zona = container_.notifier(zonaModificaProvider);
  zona->setState(
      zona->state().conTratto(trattoZona(_norma(event->position(), size), diametro, size.width())));
  event->accept();
}

void ZonaSulFoglio::mouseMoveEvent(QMouseEvent* event) {
  if (!dipinge() || !(event->buttons() & Qt::LeftButton)) return;
  auto zona = container_.notifier(zonaModificaProvider);
  const ZonaMaschera now = zona->state();
  if (now.tratti.empty()) return;
  const QPointF p = _norma(event->position(), QSizeF(width(), height()));
  zona->setState(now.conUltimo(now.tratti.back().conPunto(p)));
  event->accept();
}

void ZonaSulFoglio::mouseReleaseEvent(QMouseEvent* event) {
  if (bridge_) bridge_->clearChromePointer(kPuntatoreMouse);
  event->setAccepted(dipinge());
}

DipingiZonaSezione::DipingiZonaSezione(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("zona-modifica"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  const auto refresh = [this](const auto&) { aggiorna(); };
  zonaSub_ = container_.watch(zonaModificaProvider, refresh);
  // The slider is not rebuilt while it is dragged: only its label follows.
  pennelloSub_ = container_.watch(pennelloZonaProvider, [this](const double& brush) {
    if (auto* px = findChild<QLabel*>(QStringLiteral("zona-modifica-px")))
      px->setText(QString::number(std::lround(brush)) + QStringLiteral(" px"));
  });
  accesoSub_ = container_.watch(dipingiZonaAccesoProvider, [this](const bool& on) {
    if (bridge_ && builder_ && bridge_->vistaSopraSelezione->value() == builder_)
      bridge_->vistaSopraSelezioneAttiva->setValue(on);
    aggiorna();
  });
  aggiorna();
  FrameScheduler* frames = container_.read(frameSchedulerProvider);
  QPointer<DipingiZonaSezione> self(this);
  frames->addPostFrameCallback([self] {
    if (self) self->_mettiSulFoglio();
  });
  frames->scheduleFrame();
}

DipingiZonaSezione::~DipingiZonaSezione() {
  _togliDalFoglio();
}

void DipingiZonaSezione::_mettiSulFoglio() {
  if (container_.isDisposed()) return;
  bridge_ = container_.read(designScreenBridgeProvider);
  if (!bridge_) return;
  ProviderContainer* c = &container_;
  std::weak_ptr<DesignScreenBridge> weak = bridge_;
  builder_ =
      std::make_shared<const DesignScreenBridge::VistaSopraSelezione>([c, weak](QSizeF size) -> QWidget* {
        if (c->isDisposed()) return nullptr;
        return new ZonaSulFoglio(*c, size, weak.lock());
      });
  bridge_->vistaSopraSelezione->setValue(builder_);
  bridge_->vistaSopraSelezioneAttiva->setValue(container_.read(dipingiZonaAccesoProvider));
}

void DipingiZonaSezione::_togliDalFoglio() {
  if (!builder_ || !bridge_ || container_.isDisposed()) return;
  FrameScheduler* frames = container_.read(frameSchedulerProvider);
  frames->addPostFrameCallback([bridge = bridge_, mine = builder_] {
    if (bridge->vistaSopraSelezione->value() != mine) return;
    bridge->vistaSopraSelezione->setValue(nullptr);
    bridge->vistaSopraSelezioneAttiva->setValue(false);
  });
  frames->scheduleFrame();
}

void DipingiZonaSezione::aggiorna() {
  if (container_.isDisposed()) return;
  if (righe_) righe_->deleteLater();
  righe_ = new QWidget(this);
  auto* column = new QVBoxLayout(righe_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  ProviderContainer* c = &container_;
  const bool on = container_.read(dipingiZonaAccesoProvider);
  const ZonaMaschera zona = container_.read(zonaModificaProvider);
  auto* row = new QHBoxLayout;
  auto* toggle = new QPushButton(QStringLiteral("\U0001F58C ") + tz("zona_modifica.dipingi"), righe_);
  toggle->setObjectName(QStringLiteral("zona-modifica-accendi"));
  toggle->setCheckable(true);
  toggle->setChecked(on);
  toggle->setStyleSheet(
      QStringLiteral("QPushButton { text-align: left; border: none; } QPushButton:checked { "
                     "font-weight: 700; color: #E5533D; }"));
  connect(toggle, &QPushButton::clicked, this, [c] {
    auto acceso = c->notifier(dipingiZonaAccesoProvider);
    acceso->setState(!acceso->state());
  });
  row->addWidget(toggle, 1);
  if (!zona.tratti.empty()) {
    auto* undo = new QPushButton(QStringLiteral("\u21B6"), righe_);
    undo->setObjectName(QStringLiteral("zona-modifica-annulla"));
    undo->setToolTip(tz("design.modifica_segni_annulla"));
    connect(undo, &QPushButton::clicked, this, [c] {
      auto z = c->notifier(zonaModificaProvider);
      std::vector<ZonaTratto> strokes = z->state().tratti;
      if (!strokes.empty()) strokes.pop_back();
      z->setState(z->state().copyWith(std::move(strokes)));
    });
    auto* clear = new QPushButton(QStringLiteral("\u2715"), righe_);
    clear->setObjectName(QStringLiteral("zona-modifica-cancella"));
    clear->setToolTip(tz("design.modifica_segni_cancella"));
    connect(clear, &QPushButton::clicked, this,
            [c] { c->notifier(zonaModificaProvider)->setState(ZonaMaschera{}); });
    row->addWidget(undo);
    row->addWidget(clear);
  }
  column->addLayout(row);
  const double brush = container_.read(pennelloZonaProvider);
  auto* size = new QHBoxLayout;
  size->addWidget(testoAi(tz("zona_modifica.pennello"), 11, false, QStringLiteral("#374151"), righe_), 1);
  QLabel* px = testoAi(QString::number(std::lround(brush)) + QStringLiteral(" px"), 11, true,
                       QStringLiteral("#374151"), righe_);
  px->setObjectName(QStringLiteral("zona-modifica-px"));
  size->addWidget(px);
  column->addLayout(size);
  auto* slider = new QSlider(Qt::Horizontal, righe_);
  slider->setObjectName(QStringLiteral("zona-modifica-pennello"));
  slider->setRange(5, 120);
  slider->setValue(int(std::lround(std::clamp(brush, 5.0, 120.0))));
  connect(slider, &QSlider::valueChanged, this,
          [c](int v) { c->notifier(pennelloZonaProvider)->setState(double(v)); });
  column->addWidget(slider);
  if (on) column->addWidget(testoAi(tz("zona_modifica.aiuto"), 10, false, QStringLiteral("#6B7280"), righe_));
  layout()->addWidget(righe_);
}

}  // namespace orv::ui
