#include "orv_canvas_ui/src/features/design/workspace/ai_panels/dipingi_zona_sezione.h"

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
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/features/design/ai/segni_modifica.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pannelli_ai_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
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

namespace {

// Where `dopo` goes on from `prima`: the stroke to paint from and its first new point (the
// first stroke after `prima`'s and 0 when only strokes were added, or nothing); none when
// `dopo` is not `prima` grown.
std::optional<std::pair<std::size_t, std::size_t>> crescita(const ZonaMaschera& prima,
                                                            const ZonaMaschera& dopo) {
  const std::vector<ZonaTratto>& a = prima.tratti;
  const std::vector<ZonaTratto>& b = dopo.tratti;
  if (a.empty()) return std::pair<std::size_t, std::size_t>(0, 0);
  if (b.size() < a.size()) return std::nullopt;
  const std::size_t last = a.size() - 1;
  for (std::size_t i = 0; i < last; ++i)
    if (!(a[i] == b[i])) return std::nullopt;
  const ZonaTratto& was = a[last];
  const ZonaTratto& now = b[last];
  if (now.tipo != was.tipo || now.raggio != was.raggio || now.punti.size() < was.punti.size() ||
      !std::equal(was.punti.begin(), was.punti.end(), now.punti.begin()))
    return std::nullopt;
  if (now.punti.size() > was.punti.size()) return std::pair(last, was.punti.size());
  return std::pair(a.size(), std::size_t(0));
}

}  // namespace

void PittoreZona::paint(QPainter& painter, QSizeF size, const ZonaMaschera& zona) {
  if (zona.tratti.empty() || size.isEmpty()) {
    // Nothing kept: the next strokes start a new picture.
    size_ = QSize();
    dipinta_ = ZonaMaschera{};
    return;
  }
  const QSize px = size.toSize().expandedTo(QSize(1, 1));
  const std::optional<std::pair<std::size_t, std::size_t>> nuovo =
      px == size_ && size.width() == larghezza_ ? crescita(dipinta_, zona) : std::nullopt;
  if (nuovo) {
    aggiungi(zona, nuovo->first, nuovo->second);
  } else {
    size_ = px;
    larghezza_ = size.width();
    for (QImage* image : {&fuori_, &dentro_, &quadro_}) {
      *image = QImage(px, QImage::Format_ARGB32_Premultiplied);
      image->fill(Qt::transparent);
    }
    aggiungi(zona, 0, 0);
  }
  dipinta_ = zona;
  painter.drawImage(QPointF(0, 0), quadro_);
}

void PittoreZona::aggiungi(const ZonaMaschera& zona, std::size_t primo, std::size_t punto) {
  if (primo >= zona.tratti.size()) return;
  const double w = larghezza_;
  const double h = size_.height();
  const double outline = std::clamp(w * 0.004, 1.5, 6.0);
  const QColor solid = QColor::fromRgba(kRossoArancio);
  QPainter fuori(&fuori_);
  QPainter dentro(&dentro_);
  for (QPainter* p : {&fuori, &dentro}) p->setRenderHint(QPainter::Antialiasing);
  QRectF changed;
  // A piece in one of the images: a dot for a lone first point, else the line through the
  // points from the one before `from`, whose round caps and joins cover every point.
  const auto piece = [&](QPainter& p, const ZonaTratto& tratto, std::size_t from, double r) {
    if (r <= 0) return;
    const auto at = [&](std::size_t i) { return QPointF(tratto.punti[i].x() * w, tratto.punti[i].y() * h); };
    if (tratto.punti.size() == 1) {
      p.setPen(Qt::NoPen);
      p.setBrush(solid);
      p.drawEllipse(at(0), r, r);
      changed |= QRectF(at(0), at(0)).adjusted(-r, -r, r, r);
      return;
    }
    QPainterPath line(at(from == 0 ? 0 : from - 1));
    for (std::size_t i = from == 0 ? 1 : from; i < tratto.punti.size(); ++i) line.lineTo(at(i));
    p.setPen(QPen(solid, 2 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    changed |= line.boundingRect().adjusted(-r, -r, r, r);
  };
  for (std::size_t t = primo; t < zona.tratti.size(); ++t) {
    const ZonaTratto& tratto = zona.tratti[t];
    if (tratto.punti.empty()) continue;
    const std::size_t from = t == primo ? punto : 0;
    const double r = tratto.raggio * w;
    // The outline lies just outside the zone, whose whole area stays translucent.
    piece(fuori, tratto, from, r + outline);
    piece(dentro, tratto, from, r);
  }
  fuori.end();
  dentro.end();
  // Antialiased edges reach a pixel past the shapes.
  ricomponi(changed.adjusted(-2, -2, 2, 2).toAlignedRect());
}

void PittoreZona::ricomponi(const QRect& where) {
  const QRect r = where.intersected(quadro_.rect());
  if (r.isEmpty()) return;
  // The union's outline solid and its inside translucent, so overlaps never darken.
  QPainter p(&quadro_);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(r, Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(r, fuori_, r);
  p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
  p.drawImage(r, dentro_, r);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setOpacity(0.3);
  p.drawImage(r, dentro_, r);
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
  pittore_.paint(painter, QSizeF(width(), height()), container_.read(zonaModificaProvider));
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
    if (auto* px = righe_ ? righe_->findChild<QLabel*>(QStringLiteral("zona-modifica-px")) : nullptr)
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
    // Small, so the switch keeps as much of its line as the card leaves it.
    auto* undo = new QPushButton(QStringLiteral("\u21B6"), righe_);
    undo->setFixedSize(26, 22);
    undo->setObjectName(QStringLiteral("zona-modifica-annulla"));
    undo->setToolTip(tz("design.modifica_segni_annulla"));
    connect(undo, &QPushButton::clicked, this, [c] {
      auto z = c->notifier(zonaModificaProvider);
      std::vector<ZonaTratto> strokes = z->state().tratti;
      if (!strokes.empty()) strokes.pop_back();
      z->setState(z->state().copyWith(std::move(strokes)));
    });
    auto* clear = new QPushButton(QStringLiteral("\u2715"), righe_);
    clear->setFixedSize(26, 22);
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
  if (on) {
    QLabel* help = testoAi(tz("zona_modifica.aiuto"), 10, false, QStringLiteral("#6B7280"), righe_);
    help->setObjectName(QStringLiteral("zona-modifica-aiuto"));
    column->addWidget(help);
  }
  layout()->addWidget(righe_);
  tieniLAiuto();
}

void DipingiZonaSezione::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  tieniLAiuto();
}

void DipingiZonaSezione::tieniLAiuto() {
  // The help line shows once painting is on, after the card was measured: the card holding
  // the section asks its rows their height for their width only when they are made, so the
  // wrapped line asks for the height of all its lines itself.
  // The rows put back wait to go: only the rows shown count.
  auto* help = righe_ ? righe_->findChild<QLabel*>(QStringLiteral("zona-modifica-aiuto")) : nullptr;
  if (!help || width() <= 0) return;
  const int h = help->heightForWidth(width());
  if (h > 0 && help->minimumHeight() != h) help->setMinimumHeight(h);
}

}  // namespace orv::ui
