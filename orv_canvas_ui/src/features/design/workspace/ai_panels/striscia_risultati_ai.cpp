#include "orv_canvas_ui/src/features/design/workspace/ai_panels/striscia_risultati_ai.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/ai/porta_ai_aperto.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/ai_bar_kinds.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_widget_kit.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/canvas_auth_network_image.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/src/widgets/segnala_risultato_ai.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

constexpr int kLatoTessera = 84;
constexpr double kSogliaTrascinamentoStriscia = 8;

QString testoStriscia(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

QString nomeOrigine(OrigineRisultatoAi origine) {
  switch (origine) {
    case OrigineRisultatoAi::genera:
      return QStringLiteral("genera");
    case OrigineRisultatoAi::personale:
      return QStringLiteral("personale");
    case OrigineRisultatoAi::stencil:
      return QStringLiteral("stencil");
  }
  return QString();
}

// A result's picture with its kind's badge; a tap chooses it, the menu removes it, a drag let
// go over the canvas places it there (ready stencils are not dragged).
class TesseraStriscia final : public QWidget {
 public:
  TesseraStriscia(std::shared_ptr<CanvasApi> api, const VoceStriscia& voce, bool scelta, int index,
                  std::function<void()> onTap, std::function<void(QPoint)> onMenu,
                  std::function<void(QPointF)> onDrop, QWidget* parent)
      : QWidget(parent), onTap_(std::move(onTap)), onMenu_(std::move(onMenu)), onDrop_(std::move(onDrop)) {
    setObjectName(QStringLiteral("striscia-tessera-%1").arg(index));
    setProperty("scelta", scelta);
    setFixedSize(kLatoTessera, kLatoTessera);
    setCursor(Qt::PointingHandCursor);
    scelta_ = scelta;
    const QString address = voce.item.thumbnailUrl.value_or(voce.item.imageUrl.value_or(QString()));
    if (!address.isEmpty()) {
      auto* picture = new CanvasAuthNetworkImage(api, address, std::nullopt, std::nullopt,
                                                 CanvasAuthNetworkImage::Fit::contain, this);
      picture->setAttribute(Qt::WA_TransparentForMouseEvents);
      picture->setGeometry(rect().adjusted(4, 4, -4, -4));
    }
    auto* badge = new _KindBadge(voce.item.kind, this);
    badge->move(4, 4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(scelta_ ? QPen(QColor::fromRgba(0xFF2563EB), 2) : Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFFF3F4F6));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) premuto_ = event->globalPosition();
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!premuto_) return;
    const QPointF d = event->globalPosition() - *premuto_;
    if (std::hypot(d.x(), d.y()) > kSogliaTrascinamentoStriscia && onDrop_) {
      trascinato_ = true;
      setWindowOpacity(0.35);
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!premuto_ || event->button() != Qt::LeftButton) return;
    premuto_.reset();
    if (std::exchange(trascinato_, false)) {
      if (onDrop_) onDrop_(event->globalPosition());
      return;
    }
    if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (onMenu_) onMenu_(event->globalPos());
  }

 private:
  std::function<void()> onTap_;
  std::function<void(QPoint)> onMenu_;
  std::function<void(QPointF)> onDrop_;
  std::optional<QPointF> premuto_;
  bool trascinato_ = false;
  bool scelta_ = false;
};

}  // namespace

QString VoceStriscia::id() const {
  return nomeOrigine(origine) + QLatin1Char(':') + item.jobId;
}

std::vector<VoceStriscia> vociStriscia(const DesignScreenBridge& bridge) {
  std::vector<VoceStriscia> voci;
  const auto conImmagine = [](const AiJobBridgeItem& item) {
    return item.imageUrl && !item.imageUrl->isEmpty();
  };
  for (const AiJobBridgeItem& item : bridge.projectReadyItems)
    if (conImmagine(item)) voci.push_back({item, OrigineRisultatoAi::genera});
  for (const AiJobBridgeItem& item : bridge.personalReadyItems)
    if (conImmagine(item)) voci.push_back({item, OrigineRisultatoAi::personale});
  for (const StencilReadyBridgeItem& stencil : bridge.stencilReadyItems) {
    AiJobBridgeItem item;
    item.jobId = stencil.id;
    item.label = stencil.label;
    item.imageUrl = stencil.imageUrl;
    item.progress = 100;
    item.kind = QStringLiteral("stencil");
    voci.push_back({std::move(item), OrigineRisultatoAi::stencil});
  }
  return voci;
}

QMargins margineStriscia(int workspaceWidth) {
  return workspaceWidth >= 900 ? QMargins(470, 0, 64, 0) : QMargins(12, 0, 12, 0);
}

StrisciaRisultatiAi::StrisciaRisultatiAi(ProviderContainer& container, std::vector<VoceStriscia> voci,
                                         QWidget* parent)
    : QWidget(parent), container_(container), voci_(std::move(voci)) {
  setObjectName(QStringLiteral("striscia-risultati-ai"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 10, 12, 10);
  if (!container_.isDisposed()) {
    api_ = container_.read(canvasApiProvider);
    ascoltato_ = bridge();
    sceltaListener_ = ascoltato_->highlightedResultId.addListener([this] { ricostruisci(); });
  }
  ricostruisci();
}

StrisciaRisultatiAi::~StrisciaRisultatiAi() {
  if (ascoltato_) ascoltato_->highlightedResultId.removeListener(sceltaListener_);
}

std::shared_ptr<DesignScreenBridge> StrisciaRisultatiAi::bridge() const {
  return container_.isDisposed() ? std::make_shared<DesignScreenBridge>()
                                 : container_.read(designScreenBridgeProvider);
}

const VoceStriscia& StrisciaRisultatiAi::_scelta(const std::optional<QString>& id) const {
  const auto found =
      std::find_if(voci_.begin(), voci_.end(), [&](const VoceStriscia& v) { return id == v.id(); });
  return found == voci_.end() ? voci_.front() : *found;
}

// The card is painted here, not by a style sheet, which would have every tile inside it
// polished by the style sheet engine.
void StrisciaRisultatiAi::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor::fromRgba(0xFFE5E7EB), 1));
  painter.setBrush(QColor(255, 255, 255, 245));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void StrisciaRisultatiAi::ricostruisci() {
  if (voci_.empty()) return;
  togliPiuTardi(body_);
  body_ = new QWidget(this);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* title = new QLabel(testoStriscia("striscia_ai.titolo"), body_);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  column->addWidget(title);
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  const VoceStriscia chosen = _scelta(b->highlightedResultId.value());
  auto* tiles = new QWidget(body_);
  auto* row = new QHBoxLayout(tiles);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  for (std::size_t i = 0; i < voci_.size(); ++i) {
    const VoceStriscia voce = voci_[i];
    ProviderContainer* c = &container_;
    std::function<void(QPointF)> onDrop;
    if (voce.origine != OrigineRisultatoAi::stencil) {
      onDrop = [c, voce](QPointF at) {
        const auto now = c->read(designScreenBridgeProvider);
        if (now->placeAiResultAtScreen)
          now->placeAiResultAtScreen(voce.item.imageUrl.value_or(QString()), voce.item.label, at, false);
      };
    }
    row->addWidget(new TesseraStriscia(
        api_, voce, voce.id() == chosen.id(), static_cast<int>(i),
        [this, id = voce.id()] { bridge()->highlightedResultId.setValue(id); },
        [this, voce](QPoint at) {
          QMenu menu;
          QAction* remove = menu.addAction(testoStriscia("striscia_ai.togli"));
          remove->setObjectName(QStringLiteral("striscia-togli"));
          if (menu.exec(at) == remove) _togli(voce);
        },
        std::move(onDrop), tiles));
  }
  row->addStretch(1);
  auto* scroll = new QScrollArea(body_);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFixedHeight(kLatoTessera + 4);
  scroll->setWidgetResizable(true);
  scroll->setWidget(tiles);
  column->addWidget(scroll);
  auto* buttons = new QHBoxLayout;
  const auto tasto = [&](const char* key, const char* label, std::function<void()> action) {
    auto* button = new QPushButton(testoStriscia(label), body_);
    button->setObjectName(QString::fromLatin1(key));
    button->setEnabled(static_cast<bool>(action));
    if (action) QObject::connect(button, &QPushButton::clicked, body_, std::move(action));
    buttons->addWidget(button);
  };
  tasto("striscia-metti", "striscia_ai.metti", [this, chosen] { _mettiSulFoglio(chosen); });
  tasto(
      "striscia-varianti", "striscia_ai.varianti",
      chosen.origine == OrigineRisultatoAi::stencil ? std::function<void()>()
                                                    : [this, chosen] { _varianti(chosen); });
  tasto("striscia-segnala", "striscia_ai.segnala", [this, chosen] { _segnala(chosen); });
  column->addLayout(buttons);
  layout()->addWidget(body_);
}

void StrisciaRisultatiAi::_mettiSulFoglio(const VoceStriscia& voce) {
  if (!voce.item.imageUrl) return;
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  if (voce.origine == OrigineRisultatoAi::stencil) {
    if (b->openStencilReady) b->openStencilReady(voce.item.jobId);
  } else if (b->useAiResultAsNewLayer) {
    (void)b->useAiResultAsNewLayer(*voce.item.imageUrl, voce.item.label);
  } else if (b->useAiResult) {
    b->useAiResult(*voce.item.imageUrl, voce.item.label);
  }
}

void StrisciaRisultatiAi::_varianti(const VoceStriscia& voce) {
  if (!voce.item.imageUrl) return;
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  const auto openVariants = [] { portaAiAperto().setValue(VoceAi::varianti); };
  if (b->useAiResultAsNewLayer) {
    b->useAiResultAsNewLayer(*voce.item.imageUrl, voce.item.label).then(this, openVariants);
    return;
  }
  if (b->useAiResult) b->useAiResult(*voce.item.imageUrl, voce.item.label);
  openVariants();
}

void StrisciaRisultatiAi::_togli(const VoceStriscia& voce) {
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  const DesignScreenBridge::ComandoTesto& remove =
      voce.origine == OrigineRisultatoAi::genera      ? b->dismissAiJob
      : voce.origine == OrigineRisultatoAi::personale ? b->dismissPersonalReady
                                                      : b->dismissStencilReady;
  if (remove) remove(voce.item.jobId);
  if (b->highlightedResultId.value() == voce.id()) b->highlightedResultId.setValue(std::nullopt);
}

void StrisciaRisultatiAi::_segnala(const VoceStriscia& voce) {
  // Every publication builds the strip again while the report is open, so the report is shown
  // from the notice host, which says how it went.
  PortaAvvisi* host = PortaAvvisi::nearest(this);
  QWidget* contesto = host ? static_cast<QWidget*>(host) : this;
  startUnawaited(
      u"ZR Design: ",
      mostraSegnalaRisultatoAi(contesto, api_, voce.item.serverJobId.value_or(jobDelServer(voce.item.jobId)),
                               voce.item.kind));
}

StrisciaRisultatiAiOverlay::StrisciaRisultatiAiOverlay(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("striscia-risultati-ai-overlay"));
  if (!container_.isDisposed())
    watches_.push_back(container_.watch(unifiedSelectionEpochProvider, [this](const auto&) { aggiorna(); }));
  aggiorna();
}

void StrisciaRisultatiAiOverlay::aggiorna() {
  const std::shared_ptr<DesignScreenBridge> b =
      container_.isDisposed() ? nullptr : container_.read(designScreenBridgeProvider);
  if (b) aperto_.segui(b->aiPanelOpen, [this] { aggiorna(); });
  std::vector<VoceStriscia> voci =
      b && aperto_.notifier() && aperto_.notifier()->value() ? vociStriscia(*b) : std::vector<VoceStriscia>{};
  togliPiuTardi(strip_);
  if (!voci.empty()) {
    strip_ = new StrisciaRisultatiAi(container_, std::move(voci), this);
    strip_->show();
  }
  disponi();
}

void StrisciaRisultatiAiOverlay::disponi() {
  if (!strip_) {
    // Nothing to show: every pointer goes through to what lies below.
    setMask(QRegion(-1, -1, 1, 1));
    return;
  }
  const QMargins room = margineStriscia(width());
  const int available = std::max(0, width() - room.left() - room.right());
  const int w = std::min(1000, available);
  const int h = strip_->sizeHint().height();
  const int x = room.left() + (available - w) / 2;
  strip_->setGeometry(x, height() - 16 - h, w, h);
  setMask(QRegion(strip_->geometry()));
}

void StrisciaRisultatiAiOverlay::resizeEvent(QResizeEvent*) {
  disponi();
}

}  // namespace orv::ui
