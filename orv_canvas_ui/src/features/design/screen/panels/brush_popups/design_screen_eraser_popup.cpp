#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_eraser_popup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_catalog.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/eraser_slider_row.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_card.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

constexpr QRgb kEraserLightText = 0xFF1F2937;
constexpr QRgb kEraserSwitchOn = 0xFF34C759;
constexpr QRgb kEraserSwitchOff = 0xFFD1D5DB;

QString eraserText(const QString& key) {
  return S::current()->t(key);
}

// The pressure switch: a white thumb on a track that is green while on.
class EraserSwitch final : public QWidget {
 public:
  EraserSwitch(bool on, std::function<void(bool)> onChanged, QWidget* parent)
      : QWidget(parent), on_(on), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("eraser-pressure-switch"));
    setFixedSize(41, 25);
    setCursor(Qt::PointingHandCursor);
  }
  bool on() const { return on_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(on_ ? kEraserSwitchOn : kEraserSwitchOff));
    p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    p.setBrush(Qt::white);
    const double d = height() - 4;
    p.drawEllipse(QRectF(on_ ? width() - d - 2 : 2, 2, d, d));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!rect().contains(event->position().toPoint()) || !onChanged_) return;
    onChanged_(!on_);
  }

 private:
  bool on_;
  std::function<void(bool)> onChanged_;
};

// The popup's overlay entry over the editor's window: the veil, and the card next to the
// eraser button. The card cannot be dragged.
class EraserPopupOverlay final : public QWidget {
 public:
  EraserPopupOverlay(DesignScreenState& s, QWidget* host) : QWidget(host), s_(s) {
    setObjectName(QStringLiteral("popup_gomma"));
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host->rect());
    host->installEventFilter(this);
    new VeloPopup(
        [state = &s, alive = s._aliveToken()] {
          if (alive.isAlive()) DesignScreenEraserPopup(*state)._hideEraserPopup();
        },
        this);
  }

  // A new card with the values as they are now, scrolled where the old one was.
  void rebuild() {
    int scrolled = 0;
    if (scroll_) scrolled = scroll_->verticalScrollBar()->value();
    DesignScreenState* state = &s_;
    const AliveToken alive = s_._aliveToken();
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("eraser-popup-scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(DesignScreenEraserPopup(s_)._buildEraserPopupBody(true));
    auto* card = new SettingsPopupCard(
        eraserText(QStringLiteral("workspace.tool_eraser")), glyphIcon(QStringLiteral("\u232B")),
        [state, alive] {
          if (alive.isAlive()) DesignScreenEraserPopup(*state)._hideEraserPopup();
        },
        scroll_, this);
    if (card_) {
      // The tap that asked for this may still be running inside the old card.
      card_->setObjectName(QString());
      card_->hide();
      card_->deleteLater();
    }
    card_ = card;
    place();
    card_->show();
    scroll_->verticalScrollBar()->setValue(scrolled);
  }

  QWidget* card() const { return card_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
      setGeometry(parentWidget()->rect());
      place();
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  void place() {
    if (!card_) return;
    ProviderContainer* container = s_._container();
    const std::shared_ptr<WidgetKey> anchor =
        container && !container->isDisposed() ? container->read(designScreenBridgeProvider)->eraserButtonKey
                                              : nullptr;
    const DesignFloatingPopupGeometry box = DesignFloatingPopupGeometry::compute(
        anchor.get(), this, DesignScreenEraserPopup::kHeight, DesignScreenEraserPopup::kWidth,
        DesignFloatingPopupOptions{false, true, 0});
    card_->setGeometry(box.rect().toRect());
    setMask(QRegion(card_->geometry()));
  }

  DesignScreenState& s_;
  QScrollArea* scroll_ = nullptr;
  QWidget* card_ = nullptr;
};

EraserPopupOverlay* eraserOverlayOf(const DesignScreenState& s) {
  return dynamic_cast<EraserPopupOverlay*>(
      s._editorPopups.entries[static_cast<std::size_t>(EditorPopup::eraser)].data());
}

QLabel* eraserRowLabel(const QString& text, bool lightCard) {
  auto* label = new QLabel(text);
  // A long text wraps instead of widening the card's column past its edge.
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(10);
  font.setWeight(QFont::Medium);
  label->setFont(font);
  if (lightCard) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(kEraserLightText));
    label->setPalette(palette);
  }
  return label;
}

}  // namespace

QString eraserDiameterText(double width) {
  return QString::number(static_cast<long long>(std::round(width * 2))) + QStringLiteral(" px");
}

QString eraserStrengthText(double strength) {
  return QString::number(static_cast<long long>(std::round(strength * 100))) + QStringLiteral("%");
}

bool DesignScreenEraserPopup::_eraserPopupOpen() const {
  return eraserOverlayOf(s_) != nullptr;
}

void DesignScreenEraserPopup::_toggleEraserPopup() {
  if (_eraserPopupOpen()) {
    _hideEraserPopup();
    return;
  }
  QWidget* host = s_._screenWidget ? s_._screenWidget->window() : nullptr;
  if (!host) return;
  DesignScreenLayout(s_)._chiudiPopupPerAprirne();
  DesignScreenUtils(s_)._chiudiModificaTestoInCanvas();
  auto* overlay = new EraserPopupOverlay(s_, host);
  overlay->rebuild();
  DesignScreenLayout(s_)._mostraPopup(EditorPopup::eraser, overlay, [](DesignScreenState& s) {
    DesignScreenEraserPopup(s)._hideEraserPopup();
  });
}

void DesignScreenEraserPopup::_hideEraserPopup() {
  DesignScreenLayout(s_)._chiudiPopup(EditorPopup::eraser);
}

QWidget* DesignScreenEraserPopup::_buildEraserPopupBody(bool lightCard) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto act = [state, alive](auto step) {
    return [state, alive, step](auto... args) {
      if (alive.isAlive()) step(DesignScreenEraserPopup(*state), args...);
    };
  };
  const CanvasStateAccessors a(s_);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("eraser-popup-body"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(12, 4, 12, 14);
  column->setSpacing(6);
  column->addWidget(DesignScreenBrushCatalog::_brushSectionLabel(
      eraserText(QStringLiteral("design.eraser_size")), lightCard));
  QWidget* size =
      _eraserSliderRow(lightCard, eraserDiameterText,
                       act([](DesignScreenEraserPopup popup, double v) { popup._setEraserWidth(v); }), 120,
                       0.5, a._eraserWidth(), true);
  size->setObjectName(QStringLiteral("eraser-size"));
  column->addWidget(size);
  column->addWidget(DesignScreenBrushCatalog::_brushSectionLabel(
      eraserText(QStringLiteral("design.eraser_strength")), lightCard));
  QWidget* strength =
      _eraserSliderRow(lightCard, eraserStrengthText,
                       act([](DesignScreenEraserPopup popup, double v) { popup._setEraserStrength(v); }), 1,
                       0.05, a._eraserStrength());
  strength->setObjectName(QStringLiteral("eraser-strength"));
  column->addWidget(strength);
  auto* pressure = new QHBoxLayout;
  pressure->addWidget(eraserRowLabel(eraserText(QStringLiteral("design.eraser_pressure_size")), lightCard),
                      1);
  pressure->addWidget(new EraserSwitch(
      a._eraserPressureSize(),
      act([](DesignScreenEraserPopup popup, bool on) { popup._setEraserPressureSize(on); }), body));
  column->addLayout(pressure);
  column->addWidget(DesignScreenBrushCatalog::_brushSectionLabel(
      eraserText(QStringLiteral("design.eraser_hardness")), lightCard));
  auto* chips = new QHBoxLayout;
  chips->setSpacing(6);
  QWidget* hard = DesignScreenBrushCatalog::_brushChip(
      lightCard, eraserText(QStringLiteral("design.eraser_hard")),
      act([](DesignScreenEraserPopup popup) { popup._setEraserHard(true); }), a._eraserHard());
  hard->setObjectName(QStringLiteral("eraser-hard"));
  QWidget* soft = DesignScreenBrushCatalog::_brushChip(
      lightCard, eraserText(QStringLiteral("design.eraser_soft")),
      act([](DesignScreenEraserPopup popup) { popup._setEraserHard(false); }), !a._eraserHard());
  soft->setObjectName(QStringLiteral("eraser-soft"));
  chips->addWidget(hard);
  chips->addWidget(soft);
  chips->addStretch(1);
  column->addLayout(chips);
  column->addWidget(DesignScreenBrushCatalog::_brushSectionLabel(
      eraserText(QStringLiteral("design.eraser_shape")), lightCard));
  column->addWidget(new DesignBrushCatalogView({.sections = _eraserCatalogSections(),
                                                .onOpenSettings = [](const QString&) {},
                                                .settingsTooltip = QString(),
                                                .lightCard = lightCard}));
  column->addStretch(1);
  return body;
}

QWidget* DesignScreenEraserPopup::_eraserSliderRow(bool lightCard, std::function<QString(double)> valueLabel,
                                                   std::function<void(double)> onChanged, double max,
                                                   double min, double value, bool logScale) {
  return new EraserSliderRow({.lightCard = lightCard,
                              .valueLabel = std::move(valueLabel),
                              .onChanged = std::move(onChanged),
                              .onDragEnd =
                                  [state = &s_, alive = s_._aliveToken()] {
                                    if (alive.isAlive()) DesignScreenPreferences(*state)._saveEraserPrefs();
                                  },
                              .max = max,
                              .min = min,
                              .value = value,
                              .logScale = logScale});
}

std::vector<DesignBrushSection> DesignScreenEraserPopup::_eraserCatalogSections() {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const QString current = CanvasStateAccessors(s_)._eraserBrushId();
  return remapDesignBrushSections(
      DesignScreenBrushCatalog(s_)._brushCatalogSections(false),
      [current](const QString& id) { return id == current; },
      [state, alive](const QString& id) {
        if (alive.isAlive()) DesignScreenEraserPopup(*state)._setEraserBrushId(id);
      });
}

void DesignScreenEraserPopup::pushLiveRadius() {
  if (CanvasStateAccessors(s_)._metalCanvasOverlayVisible())
    DesignScreenMetalPointer(s_)._pushMetalLiveRadius();
}

void DesignScreenEraserPopup::_setEraserWidth(double width) {
  CanvasStateAccessors(s_)._eraserWidth(width);
  pushLiveRadius();
  slidersFollow();
}

void DesignScreenEraserPopup::_setEraserStrength(double strength) {
  CanvasStateAccessors(s_)._eraserStrength(strength);
  pushLiveRadius();
  slidersFollow();
}

void DesignScreenEraserPopup::_setEraserHard(bool hard) {
  CanvasStateAccessors(s_)._eraserHard(hard);
  DesignScreenPreferences(s_)._saveEraserPrefs();
  rebuildWhenOpen();
}

void DesignScreenEraserPopup::_setEraserPressureSize(bool on) {
  CanvasStateAccessors(s_)._eraserPressureSize(on);
  DesignScreenPreferences(s_)._saveEraserPrefs();
  rebuildWhenOpen();
}

void DesignScreenEraserPopup::_setEraserBrushId(const QString& id) {
  CanvasStateAccessors(s_)._eraserBrushId(id);
  DesignScreenPreferences(s_)._saveEraserPrefs();
  rebuildWhenOpen();
}

void DesignScreenEraserPopup::rebuildWhenOpen() {
  if (EraserPopupOverlay* overlay = eraserOverlayOf(s_)) overlay->rebuild();
}

void DesignScreenEraserPopup::slidersFollow() {
  EraserPopupOverlay* overlay = eraserOverlayOf(s_);
  if (!overlay || !overlay->card()) return;
  const CanvasStateAccessors a(s_);
  // A held slider keeps showing where the pointer put it.
  if (auto* size = overlay->card()->findChild<EraserSliderRow*>(QStringLiteral("eraser-size")))
    size->present(a._eraserWidth());
  if (auto* strength = overlay->card()->findChild<EraserSliderRow*>(QStringLiteral("eraser-strength")))
    strength->present(a._eraserStrength());
}

}  // namespace orv::ui
