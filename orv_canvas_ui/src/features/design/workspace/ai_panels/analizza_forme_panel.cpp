#include "orv_canvas_ui/src/features/design/workspace/ai_panels/analizza_forme_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/guscio_pannello_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_widget_kit.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"

namespace orv::ui {
namespace {

constexpr quint32 kBluAnalisi = 0xFF2563EB;

QString testoAnalisi(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// One line of small text; an error line is bold and in the accent colour.
QLabel* _riga(const QString& text, QWidget* parent, bool errore = false, bool bold = false,
              QColor colour = QColor::fromRgba(0xFF0D1117)) {
  QLabel* label = settings_kit::makeLabel(text, 12, errore || bold ? QFont::Bold : QFont::Normal,
                                          errore ? QColor::fromRgba(kBluAnalisi) : colour, parent);
  label->setWordWrap(true);
  return label;
}

// A framed box of one flaw: strong frame for a serious one.
class RiquadroErrore final : public QWidget {
 public:
  RiquadroErrore(const ErroreForma& errore, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("analizza_forme_errore"));
    setProperty("bordoAlfa", opacita(errore));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    if (!errore.zona.isEmpty()) column->addWidget(_riga(errore.zona, this, false, true));
    column->addWidget(_riga(errore.problema, this));
    if (!errore.correzione.isEmpty())
      column->addWidget(_riga(QStringLiteral("\u2192 ") + errore.correzione, this, false, false,
                              QColor::fromRgba(kBluAnalisi)));
  }
  static double opacita(const ErroreForma& errore) {
    return errore.gravita == QStringLiteral("grave") ? 0.8 : 0.3;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor edge = QColor::fromRgba(kBluAnalisi);
    edge.setAlphaF(float(property("bordoAlfa").toDouble()));
    painter.setPen(QPen(edge, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
  }
};

// An outlined button, disabled without a callback, with a small spinner while running.
QPushButton* _bottone(const QString& text, const QString& icon, const std::function<void()>& onTap,
                      const QString& key, bool inCorso, QWidget* parent) {
  auto* button = pillButton(key, inCorso ? text : icon + QLatin1Char(' ') + text, parent);
  button->setEnabled(static_cast<bool>(onTap));
  button->setStyleSheet(QStringLiteral(
      "QPushButton { color: #2563EB; background: white; border: 1px solid #2563EB; "
      "border-radius: 8px; padding: 7px; font-weight: 600; }"
      "QPushButton:disabled { color: rgba(37, 99, 235, 110); border-color: rgba(37, 99, 235, 90); }"));
  if (inCorso) {
    auto* spinner = new QProgressBar(button);
    spinner->setObjectName(QStringLiteral("analizza_forme_spinner"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(14, 14);
    spinner->move(10, 9);
  }
  if (onTap) QObject::connect(button, &QPushButton::clicked, button, [onTap] { onTap(); });
  return button;
}

}  // namespace

AnalizzaFormePanel::AnalizzaFormePanel(ProviderContainer& container, AnalizzaFormePanelInputs inputs,
                                       QWidget* parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("analizza_forme_pannello"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(12, 12, 12, 12);
  inPopup_ = DentroPopupSpostabile::di(parent);
  const auto rebuild = [this](const auto&) { ricostruisci(); };
  watches_.push_back(container_.watch(analizzaFormeProvider, rebuild));
  watches_.push_back(container_.watch(listinoAiProvider, rebuild));
  ricostruisci();
}

QSize AnalizzaFormePanel::sizeHint() const {
  return aperto_ ? QWidget::sizeHint() : QSize(0, 0);
}

QSize AnalizzaFormePanel::minimumSizeHint() const {
  return aperto_ ? QWidget::minimumSizeHint() : QSize(0, 0);
}

void AnalizzaFormePanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (inPopup_ || !DentroPopupSpostabile::di(this)) return;
  inPopup_ = true;
  ricostruisci();
}

void AnalizzaFormePanel::paintEvent(QPaintEvent*) {
  if (inPopup_ || !aperto_) return;
  disegnaGuscioPannelloAi(*this, QColor::fromRgba(kBluAnalisi));
}

void AnalizzaFormePanel::ricostruisci() {
  togliPiuTardi(body_);
  if (container_.isDisposed()) return;
  const AnalizzaFormeState state = container_.notifier(analizzaFormeProvider)->state();
  aperto_ = state.aperto;
  column_->setContentsMargins(aperto_ ? QMargins(12, 12, 12, 12) : QMargins());
  if (!aperto_) {
    updateGeometry();
    return;
  }
  body_ = new QWidget(this);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  if (!inPopup_) {
    auto* header = new QHBoxLayout;
    header->addWidget(_riga(QStringLiteral("\u2317"), body_, false, true, QColor::fromRgba(kBluAnalisi)));
    header->addWidget(_riga(testoAnalisi("design.analizza_forme_title"), body_, false, true), 1);
    auto* close = new QToolButton(body_);
    close->setObjectName(QStringLiteral("analizza_forme_chiudi"));
    close->setText(QStringLiteral("\u2715"));
    close->setAutoRaise(true);
    ProviderContainer* container = &container_;
    connect(close, &QToolButton::clicked, this, [container] {
      if (!container->isDisposed()) container->notifier(analizzaFormeProvider)->chiudi();
    });
    header->addWidget(close);
    column->addLayout(header);
  }
  if (!state.esito) {
    column->addWidget(_riga(testoAnalisi("design.analizza_forme_spiega"), body_));
  } else {
    const EsitoAnalisiForme& esito = *state.esito;
    QLabel* verdict =
        _riga(testoAnalisi(esito.corretto ? "design.analizza_forme_ok" : "design.analizza_forme_ko"), body_,
              false, true, esito.corretto ? QColor::fromRgba(kBluAnalisi) : QColor::fromRgba(0xFF0D1117));
    verdict->setObjectName(QStringLiteral("analizza_forme_verdetto"));
    column->addWidget(verdict);
    if (!esito.sintesi.isEmpty()) column->addWidget(_riga(esito.sintesi, body_));
    for (const ErroreForma& errore : esito.errori) column->addWidget(new RiquadroErrore(errore, body_));
  }
  if (state.errore) {
    QLabel* line = _riga(testoAnalisi("design.analizza_forme_errore"), body_, true);
    line->setObjectName(QStringLiteral("analizza_forme_riga_errore"));
    column->addWidget(line);
  }
  if (state.disegnoInviato) {
    QLabel* line = _riga(testoAnalisi("design.analizza_forme_disegno_inviato"), body_);
    line->setObjectName(QStringLiteral("analizza_forme_disegno_inviato"));
    column->addWidget(line);
  }
  const bool pronta = state.fase == FaseAnalizzaForme::pronta;
  const auto when = [pronta](const std::function<void()>& f) { return pronta ? f : std::function<void()>(); };
  if (!state.esito || state.fase == FaseAnalizzaForme::analisi) {
    const bool running = state.fase == FaseAnalizzaForme::analisi;
    column->addWidget(
        _bottone(testoAnalisi(running ? "design.analizza_forme_in_corso" : "design.analizza_forme_btn"),
                 QStringLiteral("\u2317"), when(inputs_.onAnalizza),
                 QStringLiteral("analizza_forme_analizza"), running, body_));
  } else {
    if (!state.esito->corretto) {
      column->addWidget(_bottone(testoAnalisi("design.analizza_forme_modifica_ai"), QStringLiteral("\u270E"),
                                 when(inputs_.onModificaAi), QStringLiteral("analizza_forme_modifica"), false,
                                 body_));
    }
    const std::optional<ListinoAi> listino = container_.notifier(listinoAiProvider)->state().listino;
    column->addWidget(_bottone(conCostoUnaImmagine(testoAnalisi("design.analizza_forme_disegno_ai"), listino),
                               QStringLiteral("\u270D"), when(inputs_.onDisegnoAi),
                               QStringLiteral("analizza_forme_disegna"),
                               state.fase == FaseAnalizzaForme::linee, body_));
    auto* again = new QPushButton(testoAnalisi("design.analizza_forme_di_nuovo"), body_);
    again->setObjectName(QStringLiteral("analizza_forme_di_nuovo"));
    again->setFlat(true);
    again->setCursor(Qt::PointingHandCursor);
    again->setStyleSheet(QStringLiteral("QPushButton { color: #2563EB; border: none; font-size: 12px; }"));
    again->setEnabled(pronta && inputs_.onAnalizza);
    const auto analyse = inputs_.onAnalizza;
    connect(again, &QPushButton::clicked, this, [analyse] {
      if (analyse) analyse();
    });
    column->addWidget(again);
  }
  column_->addWidget(body_);
  updateGeometry();
  update();
}

}  // namespace orv::ui
