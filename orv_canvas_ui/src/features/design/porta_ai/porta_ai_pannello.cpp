#include "orv_canvas_ui/src/features/design/porta_ai/porta_ai_pannello.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_canvas_ui/src/features/design/ai/porta_ai_aperto.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/scomponi_tre_livelli.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

enum class _Come { pannello, subito };

struct _Tasto {
  VoceAi voce;
  const char* titolo;
  const char* sotto;
  _Come come;
  bool serveImmagine;
  bool serveCorpo;
};

constexpr _Tasto kCrea[] = {
    {VoceAi::genera, "porta_ai.genera", "porta_ai.genera_sotto", _Come::pannello, false, false},
    {VoceAi::componi, "porta_ai.componi", "porta_ai.componi_sotto", _Come::pannello, false, false},
    {VoceAi::fontDaFoto, "porta_ai.font", "porta_ai.font_sotto", _Come::subito, false, false},
    {VoceAi::varianti, "porta_ai.varianti", "porta_ai.varianti_sotto", _Come::pannello, true, false},
};
constexpr _Tasto kSullaSelezione[] = {
    {VoceAi::modifica, "porta_ai.modifica", "porta_ai.modifica_sotto", _Come::subito, true, false},
    {VoceAi::reference, "porta_ai.reference", "porta_ai.reference_sotto", _Come::pannello, true, false},
    {VoceAi::analizzaForme, "porta_ai.analizza", "porta_ai.analizza_sotto", _Come::pannello, true, false},
    {VoceAi::scomponi, "porta_ai.scomponi", "porta_ai.scomponi_sotto", _Come::pannello, true, false},
};
constexpr _Tasto kSulCorpo[] = {
    {VoceAi::fotoFinale, "porta_ai.foto_finale", "porta_ai.foto_finale_sotto", _Come::pannello, false, true},
};

const _Tasto* tastoDi(VoceAi voce) {
  for (const _Tasto& t : kCrea)
    if (t.voce == voce) return &t;
  for (const _Tasto& t : kSullaSelezione)
    if (t.voce == voce) return &t;
  for (const _Tasto& t : kSulCorpo)
    if (t.voce == voce) return &t;
  return nullptr;
}

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

QString nomeTier(ImageGenTier tier) {
  return tier == ImageGenTier::draft ? QStringLiteral("draft") : QStringLiteral("finalDrawing");
}

std::optional<ListinoAi> listinoDi(ProviderContainer& container) {
  if (container.isDisposed()) return std::nullopt;
  return container.notifier(listinoAiProvider)->state().listino;
}

QLabel* testo(const QString& text, int pixelSize, bool bold, const QString& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
  return label;
}

// A tile of the grid: label, subtitle and price line on a light card; dimmed when its
// condition is not met, and still tappable then.
class TesseraPorta final : public QWidget {
 public:
  TesseraPorta(ProviderContainer& container, const _Tasto& tasto, bool attiva, std::function<void()> onTap,
               QWidget* parent)
      : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("porta_ai_tessera_") + nomeVoceAi(tasto.voce));
    setProperty("attiva", attiva);
    setAttribute(Qt::WA_StyledBackground, true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(
        QStringLiteral("QWidget#%1 { background: #F3F4F6; border-radius: 12px; }").arg(objectName()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    QLabel* title = testo(t(tasto.titolo), 13, true, QStringLiteral("#0D1117"), this);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(title);
    QLabel* sub = testo(t(tasto.sotto), 11, false, QStringLiteral("rgba(13, 17, 23, 140)"), this);
    sub->setMaximumHeight(sub->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(sub);
    column->addStretch(1);
    column->addWidget(new CostoAi(container, tasto.voce, this));
    if (!attiva) {
      auto* dim = new QGraphicsOpacityEffect(this);
      dim->setOpacity(0.45);
      setGraphicsEffect(dim);
    }
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

QString nomeVoceAi(VoceAi voce) {
  switch (voce) {
    case VoceAi::genera:
      return QStringLiteral("genera");
    case VoceAi::componi:
      return QStringLiteral("componi");
    case VoceAi::fontDaFoto:
      return QStringLiteral("fontDaFoto");
    case VoceAi::varianti:
      return QStringLiteral("varianti");
    case VoceAi::modifica:
      return QStringLiteral("modifica");
    case VoceAi::reference:
      return QStringLiteral("reference");
    case VoceAi::analizzaForme:
      return QStringLiteral("analizzaForme");
    case VoceAi::scomponi:
      return QStringLiteral("scomponi");
    case VoceAi::stencil:
      return QStringLiteral("stencil");
    case VoceAi::fotoFinale:
      return QStringLiteral("fotoFinale");
  }
  return QString();
}

CostoAi::CostoAi(ProviderContainer& container, VoceAi voce, QWidget* parent)
    : QLabel(parent), container_(container), voce_(voce) {
  setObjectName(QStringLiteral("porta_ai_costo_") + nomeVoceAi(voce));
  setWordWrap(true);
  QFont bold = font();
  bold.setPixelSize(12);
  bold.setBold(true);
  setFont(bold);
  setMaximumHeight(fontMetrics().lineSpacing() * 2 + 2);
  if (!container.isDisposed())
    watch_ = container.watch(listinoAiProvider, [this](const StatoListinoAi&) { aggiorna(); });
  aggiorna();
}

void CostoAi::aggiorna() {
  const std::optional<ListinoAi> listino = listinoDi(container_);
  const std::optional<int> cents = listino ? listino->centesimi(voce_) : std::nullopt;
  if (cents) {
    setText(S::current()->t(QStringLiteral("porta_ai.fino_a"),
                            {{QStringLiteral("euro"), euroDaCentesimi(*cents)}}));
    setStyleSheet(QStringLiteral("color: #2563EB; background: transparent;"));
  } else {
    setText(t("porta_ai.costo_non_letto"));
    setStyleSheet(QStringLiteral("color: rgba(55, 65, 81, 128); background: transparent;"));
  }
}

TastoBluConCosto::TastoBluConCosto(ProviderContainer& container, QString label, VoceAi voce, QWidget* parent)
    : QPushButton(parent), container_(container), label_(std::move(label)), voce_(voce) {
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(40);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setStyleSheet(
      QStringLiteral("QPushButton { background: #2563EB; color: white; border: none; "
                     "border-radius: 10px; font-weight: 600; padding: 8px 12px; }"
                     "QPushButton:pressed { background: #1D4ED8; }"));
  if (!container.isDisposed())
    watch_ = container.watch(listinoAiProvider, [this](const StatoListinoAi&) { aggiorna(); });
  aggiorna();
}

void TastoBluConCosto::setLabel(QString label) {
  label_ = std::move(label);
  aggiorna();
}

void TastoBluConCosto::aggiorna() {
  setText(conCosto(label_, listinoDi(container_), voce_));
}

_Qualita::_Qualita(std::shared_ptr<ValueNotifier<ImageGenTier>> value, Haptics& haptics, QWidget* parent)
    : QWidget(parent), value_(std::move(value)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  for (const ImageGenTier tier : {ImageGenTier::draft, ImageGenTier::finalDrawing}) {
    auto* tile = new QToolButton(this);
    tile->setObjectName(QStringLiteral("porta_ai_qualita_") + nomeTier(tier));
    tile->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tile->setMinimumHeight(54);
    tile->setCursor(Qt::PointingHandCursor);
    const QString code = tier == ImageGenTier::draft ? QStringLiteral("BQ") : QStringLiteral("HQ");
    const QString label = t(tier == ImageGenTier::draft ? "design.gen_tier_draft" : "design.gen_tier_final");
    tile->setText(code + QLatin1Char('\n') + tile->fontMetrics().elidedText(label, Qt::ElideRight, 120));
    tile->setProperty("tier", nomeTier(tier));
    QObject::connect(tile, &QToolButton::clicked, this, [this, tier, &haptics] {
      haptics.impact(HapticImpact::light);
      value_->setValue(tier);
    });
    row->addWidget(tile, 1);
  }
  listener_ = value_->addListener([this] { aggiorna(); });
  aggiorna();
}

_Qualita::~_Qualita() {
  value_->removeListener(listener_);
}

void _Qualita::aggiorna() {
  for (QToolButton* tile : findChildren<QToolButton*>()) {
    const bool chosen = tile->property("tier").toString() == nomeTier(value_->value());
    tile->setProperty("scelta", chosen);
    tile->setStyleSheet(chosen
                            ? QStringLiteral("QToolButton { border: 2px solid #2563EB; background: #EFF6FF; "
                                             "color: #2563EB; border-radius: 10px; font-weight: 700; }")
                            : QStringLiteral("QToolButton { border: 1px solid #E5E7EB; background: #F3F4F6; "
                                             "color: #111827; border-radius: 10px; font-weight: 700; }"));
  }
}

PortaAiPannello::PortaAiPannello(ProviderContainer& container, Haptics& haptics,
                                 std::function<void()> onChiudi, Piede piede, QWidget* parent)
    : QWidget(parent),
      container_(container),
      haptics_(haptics),
      onChiudi_(std::move(onChiudi)),
      piede_(std::move(piede)) {
  setObjectName(QStringLiteral("porta_ai"));
  // The panel always opens on its tiles.
  aperto().setValue(std::nullopt);
  apertoListener_ = aperto().addListener([this] { ricostruisci(); });
  // The tiles and the footer follow each publication of the editor; an open action's panel
  // keeps what the artist chose in it while the editor that built it holds the bridge: once
  // another one does (a project closed and opened again), that one builds it anew.
  if (!container_.isDisposed()) {
    publicazioni_ = container_.watch(unifiedSelectionEpochProvider, [this](const auto&) {
      if (!aperto().value() || !bridge()->possedutoDa(costruitoPer_)) ricostruisci();
    });
    ponte_ = container_.watch(designScreenBridgeProvider, [this](const auto&) {
      if (!bridge()->possedutoDa(costruitoPer_)) ricostruisci();
    });
    // The analysis closed elsewhere (by its AI edit follow-up, or its image gone): back to the
    // tiles rather than an empty sub-panel.
    analisi_ = container_.watch(analizzaFormeProvider, [](const AnalizzaFormeState& state) {
      if (!state.aperto && aperto().value() == VoceAi::analizzaForme) aperto().setValue(std::nullopt);
    });
  }
  ricostruisci();
  if (!container_.isDisposed()) {
    startUnawaited(u"ZR Design: ", container_.notifier(listinoAiProvider)->aggiorna());
  }
}

PortaAiPannello::~PortaAiPannello() {
  aperto().removeListener(apertoListener_);
}

ValueNotifier<std::optional<VoceAi>>& PortaAiPannello::aperto() {
  return portaAiAperto();
}

std::shared_ptr<DesignScreenBridge> PortaAiPannello::bridge() const {
  if (container_.isDisposed()) return std::make_shared<DesignScreenBridge>();
  return container_.read(designScreenBridgeProvider);
}

bool PortaAiPannello::_conImmagine(const DesignScreenBridge& b) {
  return (b.selectionImageId && !b.selectionImageId->isEmpty()) || b.selectionOverImage;
}

bool PortaAiPannello::_conCorpo(const DesignScreenBridge& b) {
  return b.hasBodyWithTattoo && b.hasBodyWithTattoo();
}

void PortaAiPannello::ricostruisci() {
  if (body_) {
    // Taken out at once (a tap inside it may be what rebuilds) and freed once idle.
    body_->hide();
    body_->setParent(nullptr);
    body_->deleteLater();
  }
  if (!layout()) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
  }
  body_ = new QWidget(this);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const std::optional<VoceAi> open = aperto().value();
  _testata(column, open);
  auto* divider = new QFrame(body_);
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet(QStringLiteral("color: rgba(13, 17, 23, 30);"));
  column->addWidget(divider);
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  costruitoPer_ = b->bridgeOwner;
  if (open) {
    _pannello(column, *open);
  } else {
    _tasti(column, *b);
    if (piede_) {
      if (QWidget* footer = piede_(body_)) column->addWidget(footer);
    }
  }
  column->addStretch(1);
  layout()->addWidget(body_);
}

void PortaAiPannello::_testata(QVBoxLayout* column, const std::optional<VoceAi>& open) {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  const _Tasto* tasto = open ? tastoDi(*open) : nullptr;
  if (tasto) {
    auto* back = new QToolButton(body_);
    back->setObjectName(QStringLiteral("porta_ai_indietro"));
    back->setText(QStringLiteral("\u2190"));
    back->setAutoRaise(true);
    QObject::connect(back, &QToolButton::clicked, this, [this] { _indietro(); });
    row->addWidget(back);
  } else {
    row->addWidget(testo(QStringLiteral("\u2726"), 16, false, QStringLiteral("#8B5CF6"), body_));
  }
  const QString titleText = tasto ? t(tasto->titolo) : t("porta_ai.titolo");
  QLabel* title = testo(titleText, 15, true, QStringLiteral("#0D1117"), body_);
  title->setObjectName(QStringLiteral("porta_ai_titolo"));
  title->setWordWrap(false);
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  title->setText(titleText);
  row->addWidget(title, 1);
  auto* close = new QToolButton(body_);
  close->setObjectName(QStringLiteral("porta_ai_chiudi"));
  close->setText(QStringLiteral("\u2715"));
  close->setToolTip(t("common.close"));
  close->setAutoRaise(true);
  QObject::connect(close, &QToolButton::clicked, this, [this] {
    if (onChiudi_) onChiudi_();
  });
  row->addWidget(close);
  column->addLayout(row);
}

void PortaAiPannello::_tasti(QVBoxLayout* column, const DesignScreenBridge& b) {
  const bool conImmagine = _conImmagine(b);
  const bool conCorpo = _conCorpo(b);
  const auto etichetta = [&](const char* key) {
    column->addWidget(testo(t(key).toUpper(), 11, true, QStringLiteral("rgba(13, 17, 23, 150)"), body_));
  };
  const auto suggerimento = [&](const char* key) {
    QLabel* hint = testo(t(key), 11, false, QStringLiteral("rgba(13, 17, 23, 120)"), body_);
    hint->setObjectName(QStringLiteral("porta_ai_suggerimento"));
    column->addWidget(hint);
  };
  const auto griglia = [&](const auto& tasti) {
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    int i = 0;
    for (const _Tasto& tasto : tasti) {
      const bool attiva = tasto.serveCorpo ? conCorpo : (!tasto.serveImmagine || conImmagine);
      const VoceAi voce = tasto.voce;
      grid->addWidget(new TesseraPorta(
                          container_, tasto, attiva, [this, voce] { _tocca(voce); }, body_),
                      i / 2, i % 2);
      ++i;
    }
    column->addLayout(grid);
  };
  etichetta("porta_ai.crea");
  griglia(kCrea);
  etichetta("porta_ai.sulla_selezione");
  if (!conImmagine) suggerimento("porta_ai.seleziona");
  griglia(kSullaSelezione);
  etichetta("porta_ai.sul_corpo");
  if (!conCorpo) suggerimento("porta_ai.sul_corpo_manca");
  griglia(kSulCorpo);
  column->addWidget(
      testo(t("porta_ai.nota_fino_a"), 10, false, QStringLiteral("rgba(13, 17, 23, 110)"), body_));
}

void PortaAiPannello::_tocca(VoceAi voce) {
  const _Tasto* tasto = tastoDi(voce);
  if (!tasto) return;
  haptics_.impact(HapticImpact::light);
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  if (tasto->serveImmagine && !_conImmagine(*b)) {
    mostraAvviso(this, t("porta_ai.seleziona"));
    return;
  }
  if (tasto->serveCorpo && !_conCorpo(*b)) {
    mostraAvviso(this, t("porta_ai.sul_corpo_manca"));
    return;
  }
  switch (voce) {
    case VoceAi::fontDaFoto: {
      const auto action = b->importAiFontFromGallery;
      if (onChiudi_) onChiudi_();
      if (action) action();
      return;
    }
    case VoceAi::modifica: {
      const auto action = b->openAiEditPanel;
      if (onChiudi_) onChiudi_();
      if (action) action();
      return;
    }
    case VoceAi::analizzaForme:
      if (!b->apriAnalizzaForme) return;
      b->apriAnalizzaForme();
      // The analysis opens only over something it can read; its panel then takes the card.
      if (bridge()->buildAnalizzaFormeChromePanel) aperto().setValue(voce);
      return;
    default:
      aperto().setValue(voce);
  }
}

void PortaAiPannello::_indietro() {
  // Leaving the analysis closes it.
  if (aperto().value() == VoceAi::analizzaForme && !container_.isDisposed())
    container_.notifier(analizzaFormeProvider)->chiudi();
  aperto().setValue(std::nullopt);
}

QWidget* PortaAiPannello::_comeNelPopup(const std::function<QWidget*(QWidget*)>& build) {
  if (!build) return new QWidget(body_);
  auto* marker = new DentroPopupSpostabile(nullptr, body_);
  if (QWidget* panel = build(marker)) marker->layout()->addWidget(panel);
  return marker;
}

void PortaAiPannello::_pannello(QVBoxLayout* column, VoceAi voce) {
  const bool ownPrice = voce == VoceAi::genera || voce == VoceAi::componi || voce == VoceAi::scomponi ||
                        voce == VoceAi::varianti || voce == VoceAi::fotoFinale;
  if (!ownPrice || !listinoDi(container_)) column->addWidget(new CostoAi(container_, voce, body_));
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  QWidget* content = nullptr;
  switch (voce) {
    case VoceAi::genera:
      content = _comeNelPopup(b->buildGeneraChromePanel);
      break;
    case VoceAi::componi:
      content = _comeNelPopup(b->buildComponiChromePanel);
      break;
    case VoceAi::analizzaForme:
      content = _comeNelPopup(b->buildAnalizzaFormeChromePanel);
      break;
    case VoceAi::varianti:
      content = _pannelloVarianti();
      break;
    case VoceAi::reference:
      content = _pannelloReference();
      break;
    case VoceAi::scomponi:
      content = new ScomponiTreLivelli(b, onChiudi_, haptics_, body_, listinoDi(container_));
      break;
    case VoceAi::fotoFinale:
      content = _pannelloFotoFinale();
      break;
    default:
      content = new QWidget(body_);
  }
  content->setObjectName(content->objectName().isEmpty()
                             ? QStringLiteral("porta_ai_pannello_") + nomeVoceAi(voce)
                             : content->objectName());
  column->addWidget(content);
}

namespace {

QLineEdit* campoParole(const char* hint, const QString& name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setPlaceholderText(t(hint));
  field->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  return field;
}

std::optional<QString> parole(const QLineEdit* field) {
  const QString words = field->text().trimmed();
  return words.isEmpty() ? std::nullopt : std::optional<QString>(words);
}

}  // namespace

PortaAiPannello::_SottoPannello PortaAiPannello::_sottoPannello(const char* nota) {
  auto* panel = new QWidget(body_);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  if (nota) column->addWidget(testo(t(nota), 12, false, QStringLiteral("rgba(13, 17, 23, 170)"), panel));
  auto qualita = std::make_shared<ValueNotifier<ImageGenTier>>(ImageGenTier::draft);
  column->addWidget(new _Qualita(qualita, haptics_, panel));
  return {panel, column, std::move(qualita)};
}

TastoBluConCosto* PortaAiPannello::_tastoBlu(QVBoxLayout* column, const char* label, VoceAi voce) {
  auto* go = new TastoBluConCosto(container_, t(label), voce, column->parentWidget());
  go->setObjectName(QStringLiteral("porta_ai_vai_") + nomeVoceAi(voce));
  column->addWidget(go);
  return go;
}

QWidget* PortaAiPannello::_pannelloVarianti() {
  const _SottoPannello parts = _sottoPannello(nullptr);
  QWidget* panel = parts.panel;
  QVBoxLayout* column = parts.column;
  const std::shared_ptr<ValueNotifier<ImageGenTier>> qualita = parts.qualita;
  auto fantasia = std::make_shared<double>(0.45);
  QLabel* creativity = testo(QString(), 12, false, QStringLiteral("#0D1117"), panel);
  creativity->setObjectName(QStringLiteral("porta_ai_fantasia"));
  const auto showCreativity = [creativity, fantasia] {
    creativity->setText(t("design.canvas_ai_creativity") + QLatin1Char(' ') +
                        QString::number(std::lround(100 * *fantasia)) + QLatin1Char('%'));
  };
  showCreativity();
  column->addWidget(creativity);
  auto* slider = new QSlider(Qt::Horizontal, panel);
  slider->setObjectName(QStringLiteral("porta_ai_fantasia_cursore"));
  slider->setRange(0, 100);
  slider->setValue(45);
  QObject::connect(slider, &QSlider::valueChanged, panel, [fantasia, showCreativity](int v) {
    *fantasia = v / 100.0;
    showCreativity();
  });
  column->addWidget(slider);
  QLineEdit* words =
      campoParole("design.canvas_ai_variant_hint", QStringLiteral("porta_ai_varianti_parole"), panel);
  column->addWidget(words);
  TastoBluConCosto* go = _tastoBlu(column, "porta_ai.varianti_vai", VoceAi::varianti);
  QLabel* choose =
      testo(t("porta_ai.varianti_scegli"), 11, false, QStringLiteral("rgba(13, 17, 23, 140)"), panel);
  choose->setObjectName(QStringLiteral("porta_ai_varianti_scegli"));
  choose->hide();
  column->addWidget(choose);
  auto lanci = std::make_shared<int>(0);
  QObject::connect(go, &QPushButton::clicked, panel, [this, go, choose, words, qualita, fantasia, lanci] {
    haptics_.impact(HapticImpact::light);
    const std::optional<QString> prompt = parole(words);
    ++*lanci;
    go->setLabel(t("porta_ai.varianti_altra"));
    choose->show();
    const std::shared_ptr<DesignScreenBridge> b = bridge();
    if (b->applyVariantWithParams) {
      b->applyVariantWithParams(qualita->value(), prompt.value_or(QString()), *fantasia);
    } else if (b->applyVariant) {
      b->applyVariant();
    }
  });
  return panel;
}

QWidget* PortaAiPannello::_pannelloReference() {
  const _SottoPannello parts = _sottoPannello(nullptr);
  QWidget* panel = parts.panel;
  QVBoxLayout* column = parts.column;
  const std::shared_ptr<ValueNotifier<ImageGenTier>> qualita = parts.qualita;
  TastoBluConCosto* go = _tastoBlu(column, "porta_ai.reference_vai", VoceAi::reference);
  QObject::connect(go, &QPushButton::clicked, panel, [this, qualita] {
    haptics_.impact(HapticImpact::light);
    const std::shared_ptr<DesignScreenBridge> b = bridge();
    const ImageGenTier tier = qualita->value();
    if (onChiudi_) onChiudi_();
    if (b->applyReferenceWithQuality) {
      b->applyReferenceWithQuality(tier);
    } else if (b->applyReferenceFromWorkspace) {
      b->applyReferenceFromWorkspace();
    }
  });
  return panel;
}

QWidget* PortaAiPannello::_pannelloFotoFinale() {
  const _SottoPannello parts = _sottoPannello("porta_ai.foto_finale_nota");
  QWidget* panel = parts.panel;
  QVBoxLayout* column = parts.column;
  const std::shared_ptr<ValueNotifier<ImageGenTier>> qualita = parts.qualita;
  QLineEdit* words =
      campoParole("porta_ai.foto_finale_parole", QStringLiteral("porta_ai_foto_finale_parole"), panel);
  column->addWidget(words);
  TastoBluConCosto* go = _tastoBlu(column, "porta_ai.foto_finale_vai", VoceAi::fotoFinale);
  QObject::connect(go, &QPushButton::clicked, panel, [this, words, qualita] {
    haptics_.impact(HapticImpact::light);
    const std::shared_ptr<DesignScreenBridge> b = bridge();
    if (!b->finalPhotoFromBody) return;
    const std::optional<QString> prompt = parole(words);
    const ImageGenTier tier = qualita->value();
    // Back to the tiles first: this rebuild drops the sub-panel and its field.
    aperto().setValue(std::nullopt);
    b->finalPhotoFromBody(tier, prompt.value_or(QString()));
  });
  return panel;
}

}  // namespace orv::ui
