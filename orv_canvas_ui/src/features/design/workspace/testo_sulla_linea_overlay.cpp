#include "orv_canvas_ui/src/features/design/workspace/testo_sulla_linea_overlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/text/linea_del_testo.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/chrome_pointers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {
namespace {

constexpr quint32 kBlu = 0xFF3B82F6;
constexpr double kPassoDelDito = 3;
constexpr double kLineaMinima = 20;
constexpr double kLatoPallino = 28;
constexpr double kDiametroPallino = 14;
constexpr int kPalliniPerRaggio = 6;

double lunghezza(const std::vector<QPointF>& punti) {
  double out = 0;
  for (std::size_t i = 1; i < punti.size(); ++i)
    out += std::hypot(punti[i].x() - punti[i - 1].x(), punti[i].y() - punti[i - 1].y());
  return out;
}

QRectF quadratoDi(QPointF centro) {
  return QRectF(centro - QPointF(kLatoPallino / 2, kLatoPallino / 2), QSizeF(kLatoPallino, kLatoPallino));
}

}  // namespace

TestoSullaLineaOverlay::TestoSullaLineaOverlay(ProviderContainer& container, Conversione aSchermo,
                                               Conversione aDocumento, QWidget* parent)
    : QWidget(parent),
      container_(container),
      aSchermo_(std::move(aSchermo)),
      aDocumento_(std::move(aDocumento)) {
  setObjectName(QStringLiteral("testo_linea"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  ricostruisci();
}

std::shared_ptr<DesignScreenBridge> TestoSullaLineaOverlay::bridge() const {
  return container_.read(designScreenBridgeProvider);
}

void TestoSullaLineaOverlay::seguiIlDisegno() {
  const auto flag = bridge()->disegnoLineaTesto;
  if (flag == disegnoSeguito_) return;
  // The subscription goes first: the old flag may live only in the pointer replaced.
  disegnoWatch_.reset();
  disegnoSeguito_ = flag;
  if (flag) disegnoWatch_ = ListenerSubscription(*flag, [this] { ricostruisci(); });
}

void TestoSullaLineaOverlay::ricostruisci() {
  if (container_.isDisposed()) return;
  seguiIlDisegno();
  const auto b = bridge();
  testo_ = b->editingText;
  if (!testo_) {
    vista_ = Vista::niente;
  } else if (b->disegnoLineaTesto && b->disegnoLineaTesto->value()) {
    vista_ = Vista::disegno;
  } else if (testo_->mode == TextElementMode::line && testo_->linePoints.size() >= 2) {
    vista_ = Vista::tiro;
  } else {
    vista_ = Vista::niente;
  }
  // A drag keeps its live line whatever the editor publishes meanwhile.
  if (vista_ == Vista::niente && !premuto_) viva_.reset();
  setObjectName(vista_ == Vista::disegno ? QStringLiteral("testo_linea_disegno")
                                         : QStringLiteral("testo_linea"));
  // With no line to show, the layer lies over the whole canvas: the chrome under it takes
  // every pointer.
  setAttribute(Qt::WA_TransparentForMouseEvents, vista_ == Vista::niente && !premuto_);
  update();
  emit cambiata();
}

std::vector<QPointF> TestoSullaLineaOverlay::lineaAssoluta() const {
  std::vector<QPointF> out;
  if (!testo_) return out;
  for (const QPointF& p : testo_->linePoints) out.push_back(p + testo_->position);
  return out;
}

std::vector<QPointF> TestoSullaLineaOverlay::lineaMostrata() const {
  return viva_ && (vista_ == Vista::disegno || tirato_) ? *viva_ : lineaAssoluta();
}

std::vector<std::pair<int, QPointF>> TestoSullaLineaOverlay::pallini() const {
  std::vector<std::pair<int, QPointF>> out;
  if (vista_ != Vista::tiro) return out;
  const std::vector<QPointF> linea = lineaMostrata();
  for (const int i : LineaDelTesto::indiciPallini(static_cast<int>(linea.size()))) {
    if (const std::optional<QPointF> at = aSchermo_(linea[static_cast<std::size_t>(i)]))
      out.emplace_back(i, *at);
  }
  return out;
}

QRegion TestoSullaLineaOverlay::regione() const {
  if (vista_ == Vista::disegno) return QRegion(rect());
  QRegion out;
  for (const auto& [index, at] : pallini()) out += quadratoDi(at).toAlignedRect();
  return out;
}

void TestoSullaLineaOverlay::paintEvent(QPaintEvent*) {
  if (vista_ == Vista::niente) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  bool first = true;
  for (const QPointF& point : lineaMostrata()) {
    const std::optional<QPointF> at = aSchermo_(point);
    if (!at) continue;
    if (first)
      path.moveTo(*at);
    else
      path.lineTo(*at);
    first = false;
  }
  QPen dash(QColor::fromRgba(kBlu), 2, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
  // 6 drawn and 5 skipped, in units of the pen's width.
  dash.setDashPattern({3, 2.5});
  if (path.elementCount() >= 2) p.strokePath(path, dash);
  for (const auto& [index, at] : pallini()) {
    p.setPen(QPen(QColor::fromRgba(kBlu), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(at, kDiametroPallino / 2, kDiametroPallino / 2);
  }
}

void TestoSullaLineaOverlay::mousePressEvent(QMouseEvent* event) {
  reportChromePointers(*bridge(), *event);
  premuto_ = true;
  pressione_ = event->position();
  if (vista_ == Vista::disegno) {
    const std::optional<QPointF> start = aDocumento_(event->position());
    viva_ = start ? std::vector<QPointF>{*start} : std::vector<QPointF>{};
    update();
    return;
  }
  for (const auto& [index, at] : pallini()) {
    if (!quadratoDi(at).contains(event->position())) continue;
    tirato_ = index;
    pallinoAllaPressione_ = at;
    viva_ = lineaAssoluta();
    return;
  }
  // A press beside the handles is the chrome's under the layer. The release still comes
  // here, as the window sends it where the press went, and goes on to it as well.
  premuto_ = false;
  event->ignore();
}

void TestoSullaLineaOverlay::mouseMoveEvent(QMouseEvent* event) {
  if (!premuto_) {
    event->ignore();
    return;
  }
  if (!viva_) return;
  if (vista_ == Vista::disegno) {
    const std::optional<QPointF> at = aDocumento_(event->position());
    if (!at || (!viva_->empty() &&
                std::hypot(at->x() - viva_->back().x(), at->y() - viva_->back().y()) < kPassoDelDito))
      return;
    std::vector<QPointF> next = *viva_;
    next.push_back(*at);
    viva_ = std::move(next);
    update();
    return;
  }
  if (!tirato_) return;
  const std::optional<QPointF> at = aDocumento_(pallinoAllaPressione_ + event->position() - pressione_);
  if (!at) return;
  const std::size_t k = static_cast<std::size_t>(*tirato_);
  // Each step bends the line as it was at the press, so the handle follows the pointer.
  const std::vector<QPointF> base = lineaAssoluta();
  if (k >= base.size()) return;
  viva_ = LineaDelTesto::tira(base, *tirato_, *at - base[k],
                              static_cast<double>(base.size()) / kPalliniPerRaggio);
  update();
}

void TestoSullaLineaOverlay::mouseReleaseEvent(QMouseEvent* event) {
  if (!std::exchange(premuto_, false)) {
    event->ignore();
    return;
  }
  if (vista_ == Vista::niente) setAttribute(Qt::WA_TransparentForMouseEvents);
  const std::optional<std::vector<QPointF>> linea = std::exchange(viva_, std::nullopt);
  if (vista_ == Vista::disegno) {
    const std::vector<QPointF> thin = linea ? LineaDelTesto::semplifica(*linea) : std::vector<QPointF>{};
    update();
    // A short stroke is dropped and drawing stays on, so the artist draws again.
    if (thin.size() < 2 || lunghezza(thin) <= kLineaMinima) return;
    if (const auto flag = bridge()->disegnoLineaTesto) flag->setValue(false);
    consegna(thin);
    return;
  }
  const bool wasDragging = tirato_.has_value();
  tirato_.reset();
  update();
  if (wasDragging && linea) consegna(*linea);
}

void TestoSullaLineaOverlay::consegna(const std::vector<QPointF>& punti) {
  const auto b = bridge();
  if (!b->setTextLinePoints || !testo_) return;
  std::vector<QPointF> relativi;
  for (const QPointF& p : punti) relativi.push_back(p - testo_->position);
  b->setTextLinePoints(relativi);
}

}  // namespace orv::ui
