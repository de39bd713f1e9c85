#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_modifica_panel.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/dipingi_zona_sezione.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/pannelli_ai_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/modifica_state.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString tmp_(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

QPushButton* bottoneVia(const QString& icon, const char* key, const QString& name,
                        std::function<void()> action, QWidget* parent) {
  auto* button = new QPushButton(icon + QStringLiteral(" ") + tmp_(key), parent);
  button->setObjectName(name);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton { border: 1px solid #2563EB; color: #2563EB; border-radius: 8px; "
                     "padding: 3px 6px; background: white; }"));
  QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
    if (action) action();
  });
  return button;
}

}  // namespace

SlotNuovoModifica::SlotNuovoModifica(ProviderContainer& container, const ModificaPanelInputs& inputs,
                                     QWidget* parent)
    : QWidget(parent), container_(container), in_(inputs) {
  setObjectName(QStringLiteral("modifica-slot-nuovo"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  const std::optional<ComponiSlot> slot = container_.read(modificaProvider).slotNuovo;
  if (!slot) {
    setAcceptDrops(true);
    evidenzia(false);
    column->addWidget(testoAi(tmp_("design.modifica_ref_nuovo"), 11, false, QStringLiteral("#374151"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(bottoneVia(QStringLiteral("\u261D"), "design.componi_from_canvas",
                              QStringLiteral("modifica-dal-foglio"), in_.onDalFoglio, this));
    row->addWidget(bottoneVia(
        QStringLiteral("\U0001F5BC"), "design.componi_gallery", QStringLiteral("modifica-galleria"),
        [on = in_.onScegliFoto] {
          if (on) on(SorgenteFoto::galleria);
        },
        this));
    column->addLayout(row);
    return;
  }
  auto* row = new QHBoxLayout;
  auto* thumb = new QLabel(this);
  thumb->setFixedSize(32, 32);
  const QImage image = QImage::fromData(slot->bytes);
  if (image.isNull()) {
    thumb->setStyleSheet(QStringLiteral("background: #DBEAFE; border-radius: 4px;"));
  } else {
    thumb->setPixmap(QPixmap::fromImage(
        image.scaled(32, 32, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 32, 32)));
  }
  row->addWidget(thumb);
  row->addWidget(
      testoAi(S::current()->t(aiComposeRoleLabelKey(slot->role)), 11, true, QStringLiteral("#111827"), this),
      1);
  auto* remove = new QPushButton(QStringLiteral("\u2715"), this);
  remove->setObjectName(QStringLiteral("modifica-slot-togli"));
  remove->setToolTip(tmp_("design.componi_remove"));
  ProviderContainer* c = &container_;
  connect(remove, &QPushButton::clicked, this, [c] { c->notifier(modificaProvider)->svuotaSlot(); });
  row->addWidget(remove);
  column->addLayout(row);
}

void SlotNuovoModifica::evidenzia(bool on) {
  setStyleSheet(
      on ? QStringLiteral("#modifica-slot-nuovo { border: 1px solid #2563EB; background: #EFF6FF; "
                          "border-radius: 10px; }")
         : QStringLiteral("#modifica-slot-nuovo { border: 1px solid #D1D5DB; border-radius: 10px; }"));
  setAttribute(Qt::WA_StyledBackground, true);
}

void SlotNuovoModifica::dragEnterEvent(QDragEnterEvent* event) {
  if (byteTrascinati(event->mimeData()).isEmpty()) return;
  evidenzia(true);
  event->acceptProposedAction();
}

void SlotNuovoModifica::dragLeaveEvent(QDragLeaveEvent*) {
  evidenzia(false);
}

void SlotNuovoModifica::dropEvent(QDropEvent* event) {
  evidenzia(false);
  const QByteArray bytes = byteTrascinati(event->mimeData());
  if (bytes.isEmpty()) return;
  event->acceptProposedAction();
  if (in_.onBytes) in_.onBytes(bytes);
}

UnifiedModificaPanel::UnifiedModificaPanel(ProviderContainer& container, ModificaPanelInputs inputs,
                                           QWidget* parent)
    : QWidget(parent), container_(container), in_(std::move(inputs)) {
  setObjectName(QStringLiteral("modifica-pannello"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(10, 10, 10, 10);
  column_->setSpacing(8);
  subState_ = container_.watch(modificaProvider, [this](const ModificaState&) { aggiorna(); });
  subListino_ = container_.watch(listinoAiProvider, [this](const auto&) { aggiorna(); });
  aggiorna();
}

void UnifiedModificaPanel::aggiorna() {
  if (container_.isDisposed()) return;
  const ModificaState state = container_.read(modificaProvider);
  ProviderContainer* c = &container_;
  // The prompt field and the zone section live as long as the open state, so typing and
  // painting keep their place across rebuilds.
  auto* prompt = findChild<CampoPromptAi*>(QStringLiteral("modifica-prompt"));
  auto* zona = findChild<DipingiZonaSezione*>(QStringLiteral("zona-modifica"));
  if (!state.aperto) {
    if (corpo_) corpo_->deleteLater();
    corpo_ = nullptr;
    if (prompt) prompt->deleteLater();
    if (zona) zona->deleteLater();
    setFixedSize(0, 0);
    return;
  }
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (!prompt)
    prompt = new CampoPromptAi(in_.controllerPrompt, QStringLiteral("modifica-prompt"),
                               tmp_("design.modifica_hint"), this);
  if (!zona) zona = new DipingiZonaSezione(container_, this);
  if (corpo_) {
    corpo_->layout()->removeWidget(prompt);
    corpo_->layout()->removeWidget(zona);
    prompt->setParent(this);
    zona->setParent(this);
    corpo_->deleteLater();
  }
  corpo_ = new QWidget(this);
  auto* body = new QVBoxLayout(corpo_);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->addWidget(testoAi(QStringLiteral("\u270E ") + tmp_("design.modifica_title"), 13, true,
                          QStringLiteral("#111827"), corpo_),
                  1);
  auto* close = new QPushButton(QStringLiteral("\u2715"), corpo_);
  close->setObjectName(QStringLiteral("modifica-chiudi"));
  connect(close, &QPushButton::clicked, this, [c] { c->notifier(modificaProvider)->chiudi(); });
  head->addWidget(close);
  body->addLayout(head);
  if (state.caricamentoSessione) {
    body->addWidget(
        testoAi(tmp_("design.modifica_sessione_lettura"), 11, false, QStringLiteral("#6B7280"), corpo_));
  } else if (state.sessioneScaduta) {
    QLabel* note =
        testoAi(tmp_("design.modifica_sessione_scaduta"), 11, false, QStringLiteral("#92400E"), corpo_);
    note->setStyleSheet(note->styleSheet() +
                        QStringLiteral("background: #FEF3C7; border-radius: 8px; padding: 6px;"));
    body->addWidget(note);
  }
  if (!state.promptOriginale.isEmpty()) {
    body->addWidget(
        testoAi(tmp_("design.modifica_prompt_originale"), 10, true, QStringLiteral("#374151"), corpo_));
    QLabel* made = testoAi(state.promptOriginale, 11, false, QStringLiteral("#374151"), corpo_);
    made->setMaximumHeight(made->fontMetrics().lineSpacing() * 3 + 2);
    body->addWidget(made);
  }
  // A widget given a new parent is hidden until shown again.
  zona->setParent(corpo_);
  body->addWidget(zona);
  zona->show();
  prompt->setParent(corpo_);
  body->addWidget(prompt);
  prompt->show();
  if (!state.refs.empty() && !state.sessioneScaduta) {
    body->addWidget(testoAi(tmp_("design.modifica_refs"), 11, true, QStringLiteral("#374151"), corpo_));
    auto* row = new QHBoxLayout;
    for (const AiComposeRef& ref : state.refs) {
      const bool ticked = state.refsSpuntati.contains(ref.id);
      QPushButton* pill =
          pillolaAi((ticked ? QStringLiteral("\u25C9 ") : QStringLiteral("\u25CB ")) + ref.name,
                    QStringLiteral("modifica-ref-") + ref.id, ticked, corpo_);
      connect(pill, &QPushButton::clicked, this,
              [c, id = ref.id] { c->notifier(modificaProvider)->alternaRef(id); });
      row->addWidget(pill);
    }
    row->addStretch();
    body->addLayout(row);
  }
  body->addWidget(new SlotNuovoModifica(container_, in_, corpo_));
  body->addWidget(sceltaTierAi(
      state.tier, QStringLiteral("modifica-tier-"),
      [c](ImageGenTier tier) { c->notifier(modificaProvider)->impostaTier(tier); }, corpo_));
  auto* esiti = new QHBoxLayout;
  for (const EsitoModifica esito : {EsitoModifica::sostituisci, EsitoModifica::accanto}) {
    const bool mine = state.esito == esito;
    const bool replace = esito == EsitoModifica::sostituisci;
    QPushButton* pill = pillolaAi(
        (mine ? QStringLiteral("\u25C9 ") : QStringLiteral("\u25CB ")) +
            tmp_(replace ? "design.modifica_esito_sostituisci" : "design.modifica_esito_accanto"),
        replace ? QStringLiteral("modifica-esito-sostituisci") : QStringLiteral("modifica-esito-accanto"),
        mine, corpo_);
    connect(pill, &QPushButton::clicked, this,
            [c, esito] { c->notifier(modificaProvider)->impostaEsito(esito); });
    esiti->addWidget(pill, 1);
  }
  body->addLayout(esiti);
  if (state.errore) body->addWidget(messaggioErroreAi(state.erroreKind, state.errore, corpo_));
  const std::optional<ListinoAi> listino = container_.read(listinoAiProvider).listino;
  body->addWidget(bottoneAi(QStringLiteral("modifica-tasto"),
                            conCosto(tmp_("design.modifica_btn"), listino, VoceAi::modifica), state.inCorso,
                            tmp_("design.modifica_running"), in_.onApplica, corpo_));
  column_->addWidget(corpo_);
}

}  // namespace orv::ui
