#include "orv_canvas_ui/src/features/design/workspace/selection_rail/unified_selection_rail.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_button.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_geometry.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/trasforma_scheda.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/altezza_per_larghezza.h"
#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"

namespace orv::ui {
namespace {

constexpr int kEditCardWidth = 208;
constexpr int kTransformCardWidth = 200;
constexpr QRgb kAccent = 0xFF0A84FF;

// The light rounded card the rail's buttons stand in, with hairlines between them.
class RailCardFrame final : public QWidget {
 public:
  explicit RailCardFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(SelectionRailButton::kWidth);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = QColor::fromRgba(0xF8FAFCFF);
    fill.setAlphaF(0.96f);
    QColor border = QColor::fromRgba(0xFF5A6678);
    border.setAlphaF(0.35f);
    painter.setPen(border);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    QColor line = QColor::fromRgba(0xFF5A6678);
    line.setAlphaF(0.25f);
    painter.setPen(QPen(line, 0.5));
    for (int i = 1; i < count_; ++i) {
      const double y = 10 + i * SelectionRailButton::kHeight;
      painter.drawLine(QPointF(10, y), QPointF(width() - 10, y));
    }
  }

 public:
  int count_ = 0;
};

}  // namespace

UnifiedSelectionRail::UnifiedSelectionRail(UnifiedSelectionRailInputs inputs, FrameScheduler& frames,
                                           Haptics& haptics, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), frames_(frames), haptics_(haptics) {
  setObjectName(kObjectName);
  setAttribute(Qt::WA_TranslucentBackground);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(8);
  row_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  row_->setSizeConstraint(QLayout::SetFixedSize);
  stencilWatch_ = ListenerSubscription(ManicoPopupSpostabile::aperti(), [this] { refreshLit(); });
  state_ = tieniApertaTrasforma(state_, inputs_.kind, bool(inputs_.editCard), inputs_.piegaInCorso);
  rebuild();
}

UnifiedSelectionRail::~UnifiedSelectionRail() {
  alive_.kill();
}

void UnifiedSelectionRail::setInputs(UnifiedSelectionRailInputs inputs) {
  const bool hadEditCard = bool(inputs_.editCard);
  inputs_ = std::move(inputs);
  const bool editCard = bool(inputs_.editCard);
  state_ = tieniApertaTrasforma(state_, inputs_.kind, editCard, inputs_.piegaInCorso);
  // The AI edit card takes the place of the rail's own card.
  if (!hadEditCard && editCard && state_.card != RailCard::none) state_.card = RailCard::none;
  rebuild();
}

double UnifiedSelectionRail::naturalHeight() const {
  return railNaturalHeight(mainActions_);
}

double UnifiedSelectionRail::widthRatio() const {
  return railWidthRatio(mainActions_, secondCard_, bool(inputs_.editCard), state_.card != RailCard::none);
}

double UnifiedSelectionRail::scale() const {
  return railScale(inputs_.height, naturalHeight());
}

SelectionRailButton* UnifiedSelectionRail::button(const QString& id) const {
  const auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second;
}

std::function<void()> UnifiedSelectionRail::tapFor(const RailAction& action) {
  const UnifiedSelectionRailInputs& in = inputs_;
  if (action.opensTransform) return [this] { togglePopup(); };
  if (action.id == QLatin1String("rail-duplica")) return in.onDuplicate;
  if (action.id == QLatin1String("rail-stencil")) {
    return [this] {
      if (inputs_.onStencil) inputs_.onStencil(stencilKey_);
    };
  }
  if (action.id == QLatin1String("rail-modifica")) return in.onEdit;
  if (action.id == QLatin1String("rail-nuovo-livello")) return in.onAddLayer;
  if (action.id == QLatin1String("rail-elimina")) return in.onDelete;
  if (action.id == QLatin1String("rail-taglia")) return in.onCut;
  if (action.id == QLatin1String("rail-copia")) return in.onCopy;
  if (action.id == QLatin1String("rail-oggetto")) return in.onObject;
  if (action.id == QLatin1String("rail-trasforma-contorno")) return [this] { trasformaContorno(); };
  return {};
}

QWidget* UnifiedSelectionRail::buildCard(const std::vector<RailAction>& actions) {
  auto* card = new RailCardFrame(cards_);
  card->count_ = int(actions.size());
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 10, 0, 10);
  column->setSpacing(0);
  const auto strings = S::current();
  for (const RailAction& action : actions) {
    const bool letter = action.glyph.size() == 1 && action.glyph.at(0).isLetter();
    auto* button = new SelectionRailButton(action.glyph, letter, strings->t(action.labelKey), haptics_, card);
    button->setObjectName(action.id);
    button->setOnTap(tapFor(action));
    if (action.watchesStencil) stencilKey_->attach(button);
    buttons_[action.id] = button;
    column->addWidget(button);
  }
  return card;
}

void UnifiedSelectionRail::rebuild() {
  // A tap may be what rebuilds the rail: the old buttons go once it has returned.
  if (cards_) {
    cards_->hide();
    cards_->deleteLater();
  }
  cards_ = nullptr;
  buttons_.clear();
  const bool shown = inputs_.kind != UnifiedSelectionKind::none;
  setVisible(shown);
  RailAvailability available{.pixelCut = inputs_.pixelCut,
                             .outsideSheets = inputs_.outsideSheets,
                             .stencil = bool(inputs_.onStencil),
                             .edit = bool(inputs_.onEdit),
                             .remove = bool(inputs_.onDelete)};
  const std::vector<RailAction> actions =
      shown ? railActions(inputs_.kind, available) : std::vector<RailAction>{};
  const std::vector<RailAction> second = railSecondBar(inputs_.kind);
  mainActions_ = int(actions.size());
  secondCard_ = !second.empty();
  cards_ = new QWidget(this);
  auto* cardsRow = new QHBoxLayout(cards_);
  cardsRow->setContentsMargins(0, 0, 0, 0);
  cardsRow->setSpacing(6);
  cardsRow->setAlignment(Qt::AlignTop);
  cardsRow->addWidget(buildCard(actions), 0, Qt::AlignTop);
  if (secondCard_) cardsRow->addWidget(buildCard(second), 0, Qt::AlignTop);
  row_->insertWidget(0, cards_, 0, Qt::AlignTop);
  // Shown now, not on the next turn of the event loop, so it measures at once.
  cards_->show();
  syncSideCard();
  refreshLit();
  report();
}

void UnifiedSelectionRail::syncSideCard() {
  if (inputs_.editCard && !editCard_) {
    editCard_ = inputs_.editCard();
    editCard_->setParent(this);
    editCard_->setFixedWidth(kEditCardWidth);
    // The row lays it out by its size hint; its wrapped lines need their height for this width.
    seguiAltezzaPerLarghezza(*editCard_);
    row_->addWidget(editCard_, 0, Qt::AlignTop);
    editCard_->show();
  } else if (!inputs_.editCard && editCard_) {
    editCard_->deleteLater();
    editCard_.clear();
  }
  const bool transform = !editCard_ && state_.card == RailCard::transform;
  if (transform && transformCard_) {
    transformCard_->setInputs(cardInputs());
  } else if (transform && !transformBox_) {
    transformCard_ = new TrasformaScheda(cardInputs());
    CartaPopupOptions frame;
    frame.width = kTransformCardWidth;
    frame.shadow = false;
    transformBox_ = new CartaPopup(transformCard_, std::move(frame), this);
    transformBox_->setObjectName(QStringLiteral("rail-scheda-trasforma"));
    row_->addWidget(transformBox_, 0, Qt::AlignTop);
    transformBox_->show();
  } else if (!transform && transformBox_) {
    transformBox_->hide();
    transformBox_->deleteLater();
    transformBox_ = nullptr;
    transformCard_.clear();
  }
}

TrasformaScheda::Inputs UnifiedSelectionRail::cardInputs() {
  return {.accent = QColor::fromRgba(kAccent),
          .imageModes = inputs_.kind == UnifiedSelectionKind::image || inputs_.pixelCut,
          .distortOn = inputs_.meshDeformOn,
          .onClose = [this] { chiudiScheda(); },
          .onUniform = inputs_.onUniform,
          .onDistort = inputs_.onMeshDeform,
          .onFlipX = inputs_.onFlipX,
          .onFlipY = inputs_.onFlipY,
          .libera = inputs_.libera,
          .onLibera = inputs_.onLibera,
          .misure = inputs_.misure,
          .impostaMisure = inputs_.impostaMisure,
          .piegaInCorso = inputs_.piegaInCorso,
          .onGrid = inputs_.onGrid,
          .onWrap = inputs_.onWrap,
          .onModella = inputs_.onModella,
          .onModellaBrush = inputs_.onModellaBrush,
          .gestoModella = inputs_.gestoModella,
          .modellaSize = inputs_.modellaSize,
          .modellaStrength = inputs_.modellaStrength,
          .onConfirmGrid = inputs_.onConfirmGrid,
          .onCancelGrid = inputs_.onCancelGrid,
          .selezioneHaTesti = inputs_.selezioneHaTesti,
          .testoInImmagine = inputs_.testoInImmagine};
}

void UnifiedSelectionRail::refreshLit() {
  const bool stencilOpen = ManicoPopupSpostabile::aperti().value().contains(QStringLiteral("stencil"));
  if (auto* stencil = button(QStringLiteral("rail-stencil"))) stencil->setLit(stencilOpen);
  const bool transformOpen = state_.card == RailCard::transform;
  if (auto* transform = button(QStringLiteral("rail-trasforma"))) transform->setLit(transformOpen);
}

void UnifiedSelectionRail::togglePopup() {
  if (inputs_.editCard && inputs_.onCloseEditCard) inputs_.onCloseEditCard();
  state_.card = state_.card == RailCard::transform ? RailCard::none : RailCard::transform;
  syncSideCard();
  refreshLit();
  report();
}

void UnifiedSelectionRail::trasformaContorno() {
  state_.contourTransformPending = true;
  if (inputs_.onObject) inputs_.onObject();
}

void UnifiedSelectionRail::chiudiScheda() {
  state_.card = RailCard::none;
  syncSideCard();
  refreshLit();
  report();
}

void UnifiedSelectionRail::report() {
  if (inputs_.kind == UnifiedSelectionKind::none) return;
  tell(reportedWidthRatio_, widthRatio(), inputs_.onWidthRatio);
  tell(reportedNaturalHeight_, naturalHeight(), inputs_.onNaturalHeight);
}

void UnifiedSelectionRail::tell(std::optional<double>& last, double value,
                                const std::function<void(double)>& to) {
  if (last == value) return;
  last = value;
  if (!to) return;
  frames_.addPostFrameCallback([alive = alive_.token(), to, value] {
    if (alive.isAlive()) to(value);
  });
}

}  // namespace orv::ui
