#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_dialoghi.h"

#include <qcoro/qcorofuture.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/canvas_question_card.h"

namespace orv::ui {
namespace {

// The white card every portfolio dialog draws on.
class Scheda final : public QWidget {
 public:
  explicit Scheda(int width) {
    setAttribute(Qt::WA_StyledBackground, false);
    setFixedWidth(width);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
  }
};

QLabel* titoloDi(const QString& text, QWidget* parent) {
  auto* title = new QLabel(text, parent);
  QFont font = title->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.2);
  title->setFont(font);
  title->setWordWrap(true);
  return title;
}

QPushButton* pulsante(const QString& text, const QString& name, bool filled, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAccessibleName(text);
  if (filled) button->setStyleSheet(QStringLiteral("background:#1F2937; color:white; padding:6px 14px;"));
  return button;
}

}  // namespace

QString testoDi(const char* key, const StringParams& params) {
  return S::current()->t(QString::fromLatin1(key), params);
}

_DialogoTesto::_DialogoTesto(Opzioni opzioni, CanvasDialogClose<QString> close, QWidget* parent)
    : QWidget(parent), opzioni_(std::move(opzioni)), close_(std::move(close)) {
  setObjectName(QStringLiteral("portfolio_dialogo_testo"));
  auto* card = new Scheda(340);
  card->setParent(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 20, 20, 16);
  column->setSpacing(14);
  column->addWidget(titoloDi(opzioni_.titolo, card));
  ctrl_ = new QLineEdit(opzioni_.iniziale, card);
  ctrl_->setObjectName(opzioni_.chiaveCampo);
  ctrl_->setPlaceholderText(opzioni_.suggerimento);
  if (opzioni_.selezionaTutto) ctrl_->selectAll();
  column->addWidget(ctrl_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  const std::shared_ptr<const S> strings = S::current();
  auto* cancel = pulsante(strings->t(QStringLiteral("common.cancel")),
                          QStringLiteral("portfolio_dialogo_annulla"), false, card);
  const QString saveText =
      opzioni_.salva.isEmpty() ? strings->t(QStringLiteral("common.save")) : opzioni_.salva;
  auto* save = pulsante(saveText, opzioni_.chiaveSalva, true, card);
  buttons->addWidget(cancel);
  buttons->addWidget(save);
  column->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, [this] { close_(std::nullopt); });
  connect(save, &QPushButton::clicked, this, [this] { _salva(); });
  connect(ctrl_, &QLineEdit::returnPressed, this, [this] { _salva(); });
  QTimer::singleShot(0, ctrl_, [field = ctrl_] { field->setFocus(Qt::OtherFocusReason); });
}

void _DialogoTesto::_salva() {
  const QString text = ctrl_->text().trimmed();
  if (text.isEmpty() && !opzioni_.vuotoPermesso) return;
  close_(text);
}

QCoro::Task<std::optional<QString>> chiediTesto(QPointer<QWidget> context, _DialogoTesto::Opzioni opzioni) {
  if (!context) co_return std::nullopt;
  QFuture<std::optional<QString>> answer =
      showCanvasDialog<QString>(context.data(), [&opzioni](CanvasDialogClose<QString> close) -> QWidget* {
        return new _DialogoTesto(std::move(opzioni), std::move(close));
      });
  co_return co_await answer;
}

QCoro::Task<std::optional<QString>> _DialogoRinomina(QPointer<QWidget> context, QString titolo) {
  const std::shared_ptr<const S> strings = S::current();
  _DialogoTesto::Opzioni options{.titolo = strings->t(QStringLiteral("portfolio.rename_title")),
                                 .iniziale = titolo,
                                 .suggerimento = strings->t(QStringLiteral("portfolio.rename_hint")),
                                 .chiaveCampo = QStringLiteral("portfolio_rinomina_campo"),
                                 .vuotoPermesso = true,
                                 .selezionaTutto = true,
                                 .salva = strings->t(QStringLiteral("portfolio.rename_save")),
                                 .chiaveSalva = QStringLiteral("portfolio_rinomina_salva")};
  co_return co_await chiediTesto(context, std::move(options));
}

QCoro::Task<bool> chiediConferma(QPointer<QWidget> context, QString titolo, QString corpo, QString conferma,
                                 QString chiaveConferma, bool rosso) {
  if (!context) co_return false;
  const CanvasQuestion question{
      .name = QStringLiteral("portfolio_conferma"),
      .title = titolo,
      .question = corpo,
      .no = S::current()->t(QStringLiteral("common.cancel")),
      .noName = QStringLiteral("portfolio_conferma_annulla"),
      .yes = conferma,
      .yesName = chiaveConferma,
      .yesStyle =
          rosso ? QStringLiteral("background:#D92D20; color:white; font-weight:600; padding:6px 14px;")
                : QStringLiteral("background:#1F2937; color:white; font-weight:600; padding:6px 14px;")};
  QFuture<std::optional<bool>> answer =
      showCanvasDialog<bool>(context.data(), [&question](CanvasDialogClose<bool> close) -> QWidget* {
        return new CanvasQuestionCard(question, std::move(close));
      });
  const std::optional<bool> yes = co_await answer;
  co_return yes.value_or(false);
}

QCoro::Task<std::optional<QString>> scegliDallaLista(QPointer<QWidget> context, QString titolo,
                                                     std::vector<VoceDiLista> voci) {
  if (!context) co_return std::nullopt;
  QFuture<std::optional<QString>> answer =
      showCanvasDialog<QString>(context.data(), [&](CanvasDialogClose<QString> close) -> QWidget* {
        auto* card = new Scheda(360);
        card->setObjectName(QStringLiteral("portfolio_lista"));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(20, 20, 20, 12);
        column->addWidget(titoloDi(titolo, card));
        auto* rows = new QWidget(card);
        rows->setFixedWidth(320);
        auto* rowColumn = new QVBoxLayout(rows);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(2);
        for (const VoceDiLista& voce : voci) {
          const QString text =
              voce.sotto.isEmpty() ? voce.testo : voce.testo + QLatin1Char('\n') + voce.sotto;
          auto* row = new QPushButton(voce.icona, text, rows);
          row->setObjectName(voce.chiave.isEmpty() ? QStringLiteral("portfolio_lista_") + voce.valore
                                                   : voce.chiave);
          row->setAccessibleName(voce.testo);
          row->setFlat(true);
          row->setStyleSheet(QStringLiteral("text-align:left; padding:8px;"));
          QObject::connect(row, &QPushButton::clicked, row, [close, value = voce.valore] { close(value); });
          rowColumn->addWidget(row);
        }
        auto* scroll = new QScrollArea(card);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(rows);
        scroll->setWidgetResizable(false);
        scroll->setMaximumHeight(420);
        scroll->setMinimumHeight(std::min(420, rows->sizeHint().height() + 4));
        column->addWidget(scroll);
        auto* cancel = pulsante(S::current()->t(QStringLiteral("common.cancel")),
                                QStringLiteral("portfolio_lista_annulla"), false, card);
        QObject::connect(cancel, &QPushButton::clicked, cancel, [close] { close(std::nullopt); });
        column->addWidget(cancel, 0, Qt::AlignRight);
        return card;
      });
  co_return co_await answer;
}

}  // namespace orv::ui
