#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_brush_popups.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_view.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_settings_panel.h"
#include "orv_canvas_ui/src/features/design/widgets/design_anchored_floating_popup.h"
#include "orv_canvas_ui/src/features/design/widgets/design_floating_popup_card.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"
#include "orv_canvas_ui/src/widgets/popups/sposta_carta.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/stamp_brush.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

namespace {

QString testoDeiPopup(const char* chiave) {
  return S::current()->t(QString::fromLatin1(chiave));
}

// The eraser popup's filled circle, as wide as the dot of its size.
class PuntoGomma final : public QWidget {
 public:
  PuntoGomma(QColor colore, QWidget* parent) : QWidget(parent), colore_(colore) {
    setObjectName(QStringLiteral("manichino-gomma-punto"));
    setFixedSize(26, 26);
  }
  void setDiametro(double d) {
    diametro_ = d;
    update();
  }
  double diametro() const { return diametro_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colore_);
    p.drawEllipse(
        QRectF(width() / 2.0 - diametro_ / 2, height() / 2.0 - diametro_ / 2, diametro_, diametro_));
  }

 private:
  QColor colore_;
  double diametro_ = 8;
};

}  // namespace

QRectF manichinoSettingsSidePanel(const QRectF& catalogo, QSizeF host, const QMarginsF& padding) {
  const double w = ManichinoBrushPopup::kSettingsWidth;
  const double altezza = std::clamp(catalogo.height(), 220.0,
                                    std::max(220.0, host.height() - padding.top() - padding.bottom() - 24));
  double left = catalogo.left() + catalogo.width() + 10;
  if (left + w > host.width() - padding.right() - 8) left = catalogo.left() - w - 10;
  const double minLeft = padding.left() + 8;
  left = std::clamp(left, minLeft, std::max(minLeft, host.width() - w - padding.right() - 8));
  const double minTop = padding.top() + 8;
  const double top =
      std::clamp(catalogo.top(), minTop, std::max(minTop, host.height() - altezza - padding.bottom() - 8));
  return QRectF(left, top, w, altezza);
}

double manichinoEraserDot(double size) {
  return std::clamp(size * 0.35, 8.0, 26.0);
}

// --- the brush popup ----------------------------------------------------------------------

ManichinoBrushPopup::ManichinoBrushPopup(Props props, QWidget* host)
    : QWidget(host), props_(std::move(props)) {
  setObjectName(QStringLiteral("manichino-pennelli"));
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(host->rect());
  host->installEventFilter(this);
  new VeloPopup(
      [this] {
        if (props_.onClose) props_.onClose();
      },
      this);
  rebuild();
}

QWidget* ManichinoBrushPopup::catalogCard() const {
  return catalogo_.data();
}

QWidget* ManichinoBrushPopup::settingsCard() const {
  return regola_.data();
}

std::vector<DesignBrushSection> ManichinoBrushPopup::_sezioni() const {
  if (!props_.bridge || !props_.bridge->brushCatalogSections) return {};
  return props_.bridge->brushCatalogSections();
}

std::vector<DesignBrushSection> ManichinoBrushPopup::_rewrappedSections() {
  std::vector<DesignBrushSection> out;
  for (const DesignBrushSection& sezione : _sezioni()) {
    DesignBrushSection nuova{sezione.title, {}};
    for (const DesignBrushTileData& tile : sezione.tiles) {
      DesignBrushTileData t = tile;
      t.onTap = [this, id = tile.id, vivo = QPointer<ManichinoBrushPopup>(this)] {
        if (props_.bridge && props_.bridge->applyBrushById) props_.bridge->applyBrushById(id);
        if (!vivo) return;
        if (props_.onChanged) props_.onChanged();
        // The tap runs inside the old card: the new one is built once it has returned.
        QTimer::singleShot(0, this, [this] { rebuild(); });
      };
      nuova.tiles.push_back(std::move(t));
    }
    out.push_back(std::move(nuova));
  }
  return out;
}

void ManichinoBrushPopup::_openSettings(const QString& brushId) {
  if (props_.bridge && props_.bridge->applyBrushById) props_.bridge->applyBrushById(brushId);
  settingsId_ = brushId;
  QTimer::singleShot(0, this, [this] {
    rebuild();
    // Once more after the frame, so the card shows the brush as the editor applied it.
    QTimer::singleShot(0, this, [this] { rebuild(); });
  });
}

std::optional<QString> ManichinoBrushPopup::_nomeDelCatalogo(const QString& brushId) const {
  for (const DesignBrushSection& sezione : _sezioni())
    for (const DesignBrushTileData& tile : sezione.tiles)
      if (tile.id == brushId) return tile.label;
  return std::nullopt;
}

void ManichinoBrushPopup::_onSettingChanged(const StampBrush& brush) {
  if (props_.bridge && props_.bridge->onBrushSettingChanged)
    props_.bridge->onBrushSettingChanged(brush);
  else
    BrushRegistry::instance().registerBrush(std::make_shared<StampBrush>(brush));
  QTimer::singleShot(0, this, [this] { rebuild(); });
}

void ManichinoBrushPopup::rebuild() {
  const QColor accento = QColor::fromRgba(props_.accent);
  const QColor penna = QColor::fromRgba(props_.bridge ? props_.bridge->penColor() : 0xFF12121A);
  for (QPointer<SpostaCarta>* vecchia : {&catalogo_, &regola_}) {
    if (!*vecchia) continue;
    (*vecchia)->hide();
    (*vecchia)->deleteLater();
    *vecchia = nullptr;
  }
  // The catalogue card.
  AstuccioView::Props astuccio;
  for (DesignBrushSection& sezione : _rewrappedSections())
    for (DesignBrushTileData& tile : sezione.tiles) astuccio.tiles.push_back(std::move(tile));
  astuccio.onOpenSettings = [this](const QString& id) { _openSettings(id); };
  astuccio.previewColor = penna;
  auto* colonna = new QWidget;
  auto* layout = new QVBoxLayout(colonna);
  layout->setContentsMargins(12, 8, 12, 14);
  layout->addWidget(new AstuccioView(std::move(astuccio)));
  auto* scorre = new QScrollArea;
  scorre->setObjectName(QStringLiteral("manichino-pennelli-scroll"));
  scorre->setFrameShape(QFrame::NoFrame);
  scorre->setWidgetResizable(true);
  scorre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scorre->setWidget(colonna);
  auto* carta = new DesignFloatingPopupCard(
      testoDeiPopup("design.tool_pen"), glyphIcon(QStringLiteral("\U0001F58C")), accento,
      [this] {
        if (props_.onClose) props_.onClose();
      },
      scorre);
  carta->setObjectName(QStringLiteral("manichino-pennelli-catalogo"));
  const DesignFloatingPopupGeometry box = DesignFloatingPopupGeometry::compute(
      props_.anchorKey, this, kCatalogHeight, kCatalogWidth, DesignFloatingPopupOptions{false, true, 0});
  carta->setFixedSize(QSizeF(box.width, box.height).toSize());
  catalogo_ = new SpostaCarta(QStringLiteral("popup:manichino_pennelli"), carta, this);
  catalogo_->adjustSize();
  catalogo_->setNaturalPosition(QPointF(box.left, box.top));
  catalogo_->installEventFilter(this);
  catalogo_->show();
  // The settings card of a registered brush.
  StampBrushPtr pennello = settingsId_ ? BrushRegistry::instance().byId(*settingsId_) : nullptr;
  if (pennello) {
    DesignBrushSettingsPanel::Props pannello;
    pannello.brush = *pennello;
    pannello.previewColor = penna;
    pannello.onChanged = [this](const StampBrush& b) { _onSettingChanged(b); };
    pannello.title = _nomeDelCatalogo(*settingsId_);
    pannello.advancedOnly = false;
    auto* regolazioni = new DesignFloatingPopupCard(
        testoDeiPopup("design.brush_settings_title"), glyphIcon(QStringLiteral("\U0001F39A")), accento,
        [this] {
          settingsId_.reset();
          QTimer::singleShot(0, this, [this] { rebuild(); });
        },
        new DesignBrushSettingsPanel(std::move(pannello)));
    regolazioni->setObjectName(QStringLiteral("manichino-pennelli-regola"));
    const QRectF accanto =
        manichinoSettingsSidePanel(catalogo_->geometry(), QSizeF(size()), designPopupHostPadding(this));
    regolazioni->setFixedSize(accanto.size().toSize());
    regola_ = new SpostaCarta(QStringLiteral("popup:manichino_pennello_regola"), regolazioni, this);
    regola_->adjustSize();
    regola_->setNaturalPosition(accanto.topLeft());
    regola_->installEventFilter(this);
    regola_->show();
  }
  _aggiornaMaschera();
  raise();
}

void ManichinoBrushPopup::_aggiornaMaschera() {
  QRegion r;
  if (catalogo_) r += catalogo_->geometry();
  if (regola_) r += regola_->geometry();
  setMask(r);
}

bool ManichinoBrushPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    rebuild();
  } else if ((watched == catalogo_ || watched == regola_) &&
             (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    _aggiornaMaschera();
  }
  return QWidget::eventFilter(watched, event);
}

// --- the eraser size popup ----------------------------------------------------------------

ManichinoEraserSizePopup::ManichinoEraserSizePopup(Props props, QWidget* host)
    : QWidget(host), props_(std::move(props)), v_(props_.initialSize) {
  setObjectName(QStringLiteral("manichino-gomma"));
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(host->rect());
  const QColor accento = QColor::fromRgba(props_.accent);
  auto* riga = new QWidget;
  auto* layout = new QHBoxLayout(riga);
  layout->setContentsMargins(14, 10, 14, 10);
  auto* punto = new PuntoGomma(accento, riga);
  dot_ = punto;
  slider_ = new QSlider(Qt::Horizontal, riga);
  slider_->setObjectName(QStringLiteral("manichino-gomma-misura"));
  slider_->setRange(int(kMin), int(kMax));
  slider_->setStyleSheet(
      QStringLiteral("QSlider::sub-page:horizontal { background: %1; }").arg(accento.name()));
  label_ = new QLabel(riga);
  label_->setObjectName(QStringLiteral("manichino-gomma-valore"));
  label_->setFixedWidth(30);
  label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont f = label_->font();
  f.setPixelSize(11);
  f.setWeight(QFont::DemiBold);
  label_->setFont(f);
  QPalette pal = label_->palette();
  pal.setColor(QPalette::WindowText, accento);
  label_->setPalette(pal);
  layout->addWidget(punto);
  layout->addWidget(slider_, 1);
  layout->addWidget(label_);
  setSize(v_);
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    if (double(value) == std::clamp(v_, kMin, kMax)) return;
    setSize(value);
    if (props_.onChanged) props_.onChanged(double(value));
  });
  auto* popup = new DesignAnchoredFloatingPopup(
      DesignAnchoredFloatingPopup::Props{.anchorKey = props_.anchorKey,
                                         .onClose = props_.onClose,
                                         .title = testoDeiPopup("workspace.manichino_tool_eraser"),
                                         .icon = glyphIcon(QStringLiteral("\u232B")),
                                         .body = riga,
                                         .width = 230,
                                         .height = 108},
      this);
  popup->show();
}

void ManichinoEraserSizePopup::setSize(double size) {
  v_ = size;
  const QSignalBlocker fermo(slider_);
  slider_->setValue(int(std::lround(std::clamp(size, kMin, kMax))));
  label_->setText(QString::number(std::lround(size)));
  static_cast<PuntoGomma*>(dot_)->setDiametro(manichinoEraserDot(size));
}

// --- the slot -----------------------------------------------------------------------------

void ManichinoBrushPopupSlot::_openBrushCatalog(QWidget* host, const WidgetKey* anchor, std::uint32_t accent,
                                                std::function<void()> onChanged) {
  _hideBrushPopup();
  if (!host) return;
  auto* popup = new ManichinoBrushPopup(
      ManichinoBrushPopup::Props{.anchorKey = anchor,
                                 .bridge = container_.read(designScreenBridgeProvider),
                                 .accent = accent,
                                 .onClose = [this] { _hideBrushPopup(); },
                                 .onChanged = std::move(onChanged)},
      host);
  popup->show();
  entry_ = popup;
  unregister_ = _registraOverlayBack(std::exchange(unregister_, std::nullopt), [this] { _hideBrushPopup(); });
}

void ManichinoBrushPopupSlot::_openEraserSizePopup(QWidget* host, const WidgetKey* anchor,
                                                   std::uint32_t accent, double size,
                                                   std::function<void(double)> onChanged) {
  _hideBrushPopup();
  if (!host) return;
  // The anchored popup registers its own close with back.
  auto* popup =
      new ManichinoEraserSizePopup(ManichinoEraserSizePopup::Props{.anchorKey = anchor,
                                                                   .accent = accent,
                                                                   .initialSize = size,
                                                                   .onChanged = std::move(onChanged),
                                                                   .onClose = [this] { _hideBrushPopup(); }},
                                   host);
  popup->show();
  entry_ = popup;
}

ManichinoBrushPopupSlot::~ManichinoBrushPopupSlot() {
  QPointer<QWidget> entry = entry_;
  _hideBrushPopup();
  delete entry.data();
}

void ManichinoBrushPopupSlot::_hideBrushPopup() {
  if (unregister_) {
    const std::function<void()> togli = std::move(*unregister_);
    unregister_.reset();
    if (togli) togli();
  }
  if (entry_) {
    QWidget* entry = entry_;
    entry_ = nullptr;
    entry->hide();
    // The close may come from inside the entry (its veil, its button).
    entry->deleteLater();
  }
}

std::optional<std::function<void()>> ManichinoBrushPopupSlot::_registraOverlayBack(
    std::optional<std::function<void()>> previous, std::function<void()> close) {
  try {
    if (previous && *previous) (*previous)();
    const std::shared_ptr<CanvasBackController> back = container_.read(canvasBackControllerProvider);
    if (!back) return std::nullopt;
    return back->registerOverlay(std::move(close));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace orv::ui
