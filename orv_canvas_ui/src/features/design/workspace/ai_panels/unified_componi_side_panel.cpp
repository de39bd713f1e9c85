#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_componi_side_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/ai/attesa_immagine.h"
#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pannelli_ai_kit.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"

namespace orv::ui {

QString testoErroreCompose(const std::optional<QString>& kind, const std::optional<QString>& errore) {
  const auto strings = S::current();
  if (kind == QStringLiteral("input")) return strings->t(QStringLiteral("design.componi_err_input"));
  if (kind == QStringLiteral("provider")) return strings->t(QStringLiteral("design.componi_err_provider"));
  if (kind == QStringLiteral("internal")) return strings->t(QStringLiteral("design.componi_err_internal"));
  return strings->t(QStringLiteral("design.componi_err_generic"),
                    {{QStringLiteral("code"), errore && !errore->isEmpty() ? *errore : QStringLiteral("—")}});
}

namespace {

QString tc(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

QPushButton* piatto(const QString& text, const QString& key, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton { border: 1px solid #D1D5DB; border-radius: 8px; "
                     "padding: 4px 8px; background: white; }"));
  return button;
}

}  // namespace

UnifiedComponiSidePanel::UnifiedComponiSidePanel(ProviderContainer& container, ComponiPanelInputs inputs,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), in_(std::move(inputs)) {
  setObjectName(QStringLiteral("componi-pannello"));
  inPopup_ = DentroPopupSpostabile::di(parent);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(10, 10, 10, 10);
  column_->setSpacing(8);
  auto* title = new QPushButton(this);
  title->setObjectName(QStringLiteral("componi_titolo"));
  title->setFlat(true);
  title->setStyleSheet(QStringLiteral("QPushButton { text-align: left; font-weight: 700; border: none; }"));
  connect(title, &QPushButton::clicked, this, [this] { apriChiudi(); });
  titolo_ = title;
  column_->addWidget(title);
  chiuso_ = testoAi(tc("design.componi_chiuso_aiuto"), 11, false, QStringLiteral("#6B7280"), this);
  column_->addWidget(chiuso_);
  corpo_ = new QWidget(this);
  auto* body = new QVBoxLayout(corpo_);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(8);
  body->addWidget(testoAi(tc("componi_pannello.nota"), 11, false, QStringLiteral("#6B7280"), corpo_));
  caselle_ = new CaselleComponi(corpo_);
  body->addWidget(caselle_);
  dinamicoOwner_ = new QWidget(corpo_);
  dinamico_ = new QVBoxLayout(dinamicoOwner_);
  dinamico_->setContentsMargins(0, 0, 0, 0);
  dinamico_->setSpacing(8);
  body->addWidget(dinamicoOwner_);
  column_->addWidget(corpo_);
  const auto refresh = [this](const auto&) { aggiorna(); };
  subState_ = container_.watch(componiProvider, refresh);
  subAttesa_ = container_.watch(attesaImmagineProvider, refresh);
  subAperto_ = container_.watch(componiApertoProvider, refresh);
  subListino_ = container_.watch(listinoAiProvider, refresh);
  aggiorna();
}

bool UnifiedComponiSidePanel::aperto() const {
  return inPopup_ || container_.read(componiApertoProvider) || container_.read(componiProvider).inCorso;
}

void UnifiedComponiSidePanel::apriChiudi() {
  container_.notifier(componiApertoProvider)->setState(!aperto());
}

void UnifiedComponiSidePanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!inPopup_ && DentroPopupSpostabile::di(this)) {
    inPopup_ = true;
    aggiorna();
  }
}

void UnifiedComponiSidePanel::aggiorna() {
  if (container_.isDisposed()) return;
  const ComponiState state = container_.read(componiProvider);
  const AttesaImmagine attesa = container_.read(attesaImmagineProvider);
  const bool open = aperto();
  static_cast<QPushButton*>(titolo_)->setText(
      QStringLiteral("\u2728 ") + tc("design.componi_title") +
      (open ? QStringLiteral("  \u25B4") : QStringLiteral("  \u25BE")));
  titolo_->setVisible(!inPopup_);
  chiuso_->setVisible(!open);
  corpo_->setVisible(open);
  if (!open) return;
  CaselleComponiInputs cells;
  if (attesa.destinatario == DestinatarioImmagine::componi) cells.slotInAttesa = attesa.slot;
  cells.onDalFoglio = in_.onDalFoglio;
  cells.onGalleria = [on = in_.onScegliFoto](int i) {
    if (on) on(i, SorgenteFoto::galleria);
  };
  cells.onBytes = in_.onBytes;
  cells.onRisultatoAi = in_.onRisultatoAi;
  ProviderContainer* c = &container_;
  cells.onRuolo = [c](int i, AiComposeRole role) { c->notifier(componiProvider)->impostaRuolo(i, role); };
  cells.onNome = [c](int i, const QString& name) { c->notifier(componiProvider)->impostaNome(i, name); };
  cells.onTogli = [c](int i) { c->notifier(componiProvider)->svuotaSlot(i); };
  caselle_->mostra(state.caselle, cells);

  // The rest is rebuilt; the prompt field keeps its place (and its focus) across rebuilds.
  QWidget* prompt = dinamicoOwner_->findChild<CampoPromptAi*>(QStringLiteral("componi-prompt"));
  while (QLayoutItem* item = dinamico_->takeAt(0)) {
    if (QWidget* w = item->widget(); w && w != prompt) w->deleteLater();
    delete item;
  }
  dinamico_->addWidget(bloccoArto(dinamicoOwner_));
  if (!prompt)
    prompt = new CampoPromptAi(in_.controllerPrompt, QStringLiteral("componi-prompt"),
                               tc("design.componi_hint"), dinamicoOwner_);
  dinamico_->addWidget(prompt);
  if (!state.refs.empty()) {
    dinamico_->addWidget(
        testoAi(tc("design.componi_refs_title"), 11, true, QStringLiteral("#374151"), dinamicoOwner_));
    auto* chips = new QWidget(dinamicoOwner_);
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const AiComposeRef& ref : state.refs) {
      const bool ticked = state.refsSpuntati.contains(ref.id);
      QPushButton* chip =
          pillolaAi((ticked ? QStringLiteral("\u25C9 ") : QStringLiteral("\u25CB ")) + ref.name,
                    QStringLiteral("componi-ref-") + ref.id, ticked, chips);
      connect(chip, &QPushButton::clicked, this,
              [c, id = ref.id] { c->notifier(componiProvider)->alternaRef(id); });
      row->addWidget(chip);
    }
    row->addStretch();
    dinamico_->addWidget(chips);
  }
  dinamico_->addWidget(sceltaTierAi(
      state.tier, QStringLiteral("componi-tier-"),
      [c](ImageGenTier tier) { c->notifier(componiProvider)->impostaTier(tier); }, dinamicoOwner_));
  if (state.errore) dinamico_->addWidget(messaggioErroreAi(state.erroreKind, state.errore, dinamicoOwner_));
  const std::optional<ListinoAi> listino = container_.read(listinoAiProvider).listino;
  dinamico_->addWidget(bottoneAi(QStringLiteral("componi-tasto"),
                                 conCosto(tc("design.componi_btn"), listino, VoceAi::componi), state.inCorso,
                                 tc("design.componi_running"), in_.onComponi, dinamicoOwner_));
}

QWidget* UnifiedComponiSidePanel::bloccoArto(QWidget* parent) {
  const ComponiState state = container_.read(componiProvider);
  ProviderContainer* c = &container_;
  if (!state.arto) {
    const bool waiting =
        container_.read(attesaImmagineProvider).destinatario == DestinatarioImmagine::artoBersaglio;
    QPushButton* pick = piatto(QStringLiteral("\U0001F4CF ") + tc(waiting ? "design.motivo_tocca_braccio"
                                                                          : "design.motivo_scegli_braccio"),
                               QStringLiteral("componi-arto"), parent);
    connect(pick, &QPushButton::clicked, this, [on = in_.onScegliArto] {
      if (on) on();
    });
    return pick;
  }
  const MotivoArto m = state.arto->motivo;
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("componi-arto-box"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(6, 6, 6, 6);
  auto* top = new QHBoxLayout;
  top->addWidget(
      testoAi(tc("design.motivo_misura", segnapostoMotivo(m)), 11, true, QStringLiteral("#111827"), box), 1);
  QPushButton* drop = piatto(QStringLiteral("\u2715"), QStringLiteral("componi-arto-togli"), box);
  drop->setToolTip(tc("design.motivo_togli"));
  connect(drop, &QPushButton::clicked, this, [c] { c->notifier(componiProvider)->togliArto(); });
  top->addWidget(drop);
  column->addLayout(top);
  auto* steps = new QHBoxLayout;
  QPushButton* minus = piatto(QStringLiteral("\u2212"), QStringLiteral("componi-arto-meno"), box);
  QPushButton* plus = piatto(QStringLiteral("+"), QStringLiteral("componi-arto-piu"), box);
  connect(minus, &QPushButton::clicked, this,
          [c, r = m.ripetizioni] { c->notifier(componiProvider)->impostaRipetizioni(r - 1); });
  connect(plus, &QPushButton::clicked, this,
          [c, r = m.ripetizioni] { c->notifier(componiProvider)->impostaRipetizioni(r + 1); });
  steps->addWidget(minus);
  steps->addWidget(testoAi(tc("design.motivo_ripetizioni", segnapostoMotivo(m)), 11, false,
                           QStringLiteral("#111827"), box),
                   1, Qt::AlignCenter);
  steps->addWidget(plus);
  column->addLayout(steps);
  const int sane = m.ripetizioniSane();
  if (!m.rapportoSano() && sane != m.ripetizioni) {
    QPushButton* hint = piatto(tc("design.motivo_passo_stretto", segnapostoMotivo(m.conRipetizioni(sane))),
                               QStringLiteral("componi-arto-passo"), box);
    connect(hint, &QPushButton::clicked, this,
            [c, sane] { c->notifier(componiProvider)->impostaRipetizioni(sane); });
    column->addWidget(hint);
  }
  auto* mirror = new QCheckBox(tc("design.motivo_specchiato"), box);
  mirror->setObjectName(QStringLiteral("componi-arto-specchio"));
  mirror->setChecked(m.specchiato);
  connect(mirror, &QCheckBox::toggled, this,
          [c](bool on) { c->notifier(componiProvider)->impostaSpecchiatura(on); });
  column->addWidget(mirror);
  return box;
}

}  // namespace orv::ui
