#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_dialoghi.h"

#include <qcoro/qcorofuture.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/base/alive_token.h"

namespace orv::ui {
namespace {

QString testoDialogo(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

QWidget* cartaDialogo(const QString& name, int width) {
  auto* card = new QWidget();
  card->setObjectName(name);
  card->setAttribute(Qt::WA_StyledBackground);
  card->setFixedWidth(width);
  card->setStyleSheet(QStringLiteral("#%1 { background:white; border-radius:18px; }").arg(name));
  return card;
}

QLabel* titoloDialogo(const QString& text, QWidget* parent) {
  auto* title = new QLabel(text, parent);
  title->setStyleSheet(QStringLiteral("color:#141414; font-size:17px; font-weight:bold;"));
  title->setWordWrap(true);
  return title;
}

QHBoxLayout* azioniDialogo(QPushButton* cancel, QPushButton* confirm) {
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  cancel->setFlat(true);
  confirm->setStyleSheet(
      QStringLiteral("background:#1F2937; color:white; font-weight:600; padding:6px 14px;"));
  row->addWidget(cancel);
  row->addWidget(confirm);
  return row;
}

void focusSoon(QWidget* field) {
  QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

QString hintDi(CampoProposta campo) {
  switch (campo) {
    case CampoProposta::zona:
      return testoDialogo("portfolio.prepara_hint_zona");
    case CampoProposta::sedute:
      return testoDialogo("portfolio.prepara_hint_sedute");
    case CampoProposta::tempo:
      return testoDialogo("portfolio.prepara_hint_tempo");
    case CampoProposta::prezzo:
      return testoDialogo("portfolio.prepara_hint_prezzo");
    case CampoProposta::acconto:
      return testoDialogo("portfolio.prepara_hint_acconto");
    case CampoProposta::misura:
      break;
  }
  return {};
}

QString testoDelCampo(const Proposta& p, CampoProposta campo) {
  return valoreCampo(p, campo, QString());
}

std::optional<double> cmContato(const QString& text) {
  QString number = text.trimmed();
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok || !(value > 0) || !(value < 500)) return std::nullopt;
  return value;
}

// A small preview of a work: a light grey square until its picture arrives.
class AnteprimaVersione final : public QLabel {
 public:
  AnteprimaVersione(PortfolioPreviewLoader* loader, const QString& id, QWidget* parent) : QLabel(parent) {
    setFixedSize(44, 44);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background:#E5E7EB; border-radius:6px;"));
    if (loader) carica(*loader, id);
  }

 private:
  QCoro::Task<> carica(PortfolioPreviewLoader& loader, QString id) {
    QPointer<AnteprimaVersione> self(this);
    const std::optional<QByteArray> png = co_await loader.portfolioPreview(id);
    if (!self || !png || png->isEmpty()) co_return;
    const QImage image = QImage::fromData(*png);
    if (image.isNull()) co_return;
    self->setStyleSheet(QString());
    self->setPixmap(QPixmap::fromImage(image.scaled(44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
};

}  // namespace

QString _cm(std::optional<double> value) {
  if (!value) return {};
  return QString::number(*value, 'g', QLocale::FloatingPointShortest);
}

Proposta _misura(const Proposta& proposta, const QString& width, const QString& height) {
  std::map<QString, PosizionePelle> reset = proposta.posizioni;
  for (auto& [id, where] : reset) where = where.copia({.scala = 1});
  const std::optional<double> w = cmContato(width);
  const std::optional<double> h = cmContato(height);
  if (w && h) return proposta.copia({.larghezzaCm = w, .altezzaCm = h, .posizioni = reset});
  return proposta.copia({.posizioni = reset, .togliMisura = true});
}

Proposta _conTesto(const Proposta& proposta, CampoProposta campo, const QString& text) {
  const QString value = text.trimmed();
  switch (campo) {
    case CampoProposta::zona:
      return proposta.copia({.zona = value});
    case CampoProposta::sedute:
      return proposta.copia({.sedute = value});
    case CampoProposta::tempo:
      return proposta.copia({.tempo = value});
    case CampoProposta::prezzo:
      return proposta.copia({.prezzo = value});
    case CampoProposta::acconto:
      return proposta.copia({.acconto = value});
    case CampoProposta::misura:
      break;
  }
  return proposta;
}

_ModificaCampo::_ModificaCampo(Proposta proposta, CampoProposta campo, CanvasDialogClose<Proposta> close,
                               QWidget* parent)
    : QWidget(parent), proposta_(std::move(proposta)), campo_(campo), close_(std::move(close)) {
  setObjectName(QStringLiteral("prepara_modifica"));
  setAttribute(Qt::WA_StyledBackground);
  setFixedWidth(380);
  setStyleSheet(QStringLiteral("#prepara_modifica { background:white; border-radius:18px; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 14);
  column->setSpacing(12);
  column->addWidget(titoloDialogo(etichettaCampo(campo_), this));
  if (campo_ == CampoProposta::misura) {
    auto* row = new QHBoxLayout();
    const auto sizeField = [this](const QString& label, std::optional<double> value, const char* key) {
      auto* field = new QLineEdit(_cm(value), this);
      field->setObjectName(QString::fromLatin1(key));
      field->setPlaceholderText(label);
      field->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), field));
      field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
      return field;
    };
    a_ = sizeField(testoDialogo("portfolio.prepara_larghezza"), proposta_.larghezzaCm, "prepara_larghezza");
    b_ = sizeField(testoDialogo("portfolio.prepara_altezza"), proposta_.altezzaCm, "prepara_altezza");
    row->addWidget(a_, 1);
    row->addWidget(new QLabel(QStringLiteral("×"), this));
    row->addWidget(b_, 1);
    column->addLayout(row);
    connect(b_, &QLineEdit::returnPressed, this, &_ModificaCampo::_salva);
  } else {
    a_ = new QLineEdit(testoDelCampo(proposta_, campo_), this);
    a_->setObjectName(QStringLiteral("prepara_campo"));
    a_->setPlaceholderText(hintDi(campo_));
    a_->setMaxLength(80);
    column->addWidget(a_);
    connect(a_, &QLineEdit::returnPressed, this, &_ModificaCampo::_salva);
  }
  auto* cancel = new QPushButton(testoDialogo("common.cancel"), this);
  cancel->setObjectName(QStringLiteral("prepara_modifica_annulla"));
  auto* save = new QPushButton(testoDialogo("common.save"), this);
  save->setObjectName(QStringLiteral("prepara_modifica_salva"));
  connect(cancel, &QPushButton::clicked, this, [this] { close_(std::nullopt); });
  connect(save, &QPushButton::clicked, this, &_ModificaCampo::_salva);
  column->addLayout(azioniDialogo(cancel, save));
  focusSoon(a_);
}

void _ModificaCampo::_salva() {
  if (campo_ == CampoProposta::misura) {
    close_(_misura(proposta_, a_->text(), b_->text()));
  } else {
    close_(_conTesto(proposta_, campo_, a_->text()));
  }
}

QCoro::Task<std::optional<Proposta>> modificaCampo(QPointer<QWidget> context, Proposta proposta,
                                                   CampoProposta campo) {
  if (!context) co_return std::nullopt;
  QFuture<std::optional<Proposta>> answer =
      showCanvasDialog<Proposta>(context.data(), [&](CanvasDialogClose<Proposta> close) -> QWidget* {
        return new _ModificaCampo(proposta, campo, std::move(close));
      });
  co_return co_await answer;
}

QCoro::Task<std::optional<QString>> chiediNota(QPointer<QWidget> context) {
  if (!context) co_return std::nullopt;
  QFuture<std::optional<QString>> answer =
      showCanvasDialog<QString>(context.data(), [](CanvasDialogClose<QString> close) -> QWidget* {
        QWidget* card = cartaDialogo(QStringLiteral("prepara_nota"), 400);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(20, 20, 20, 14);
        column->addWidget(titoloDialogo(testoDialogo("portfolio.prepara_cosa_cambiare"), card));
        auto* field = new QPlainTextEdit(card);
        field->setObjectName(QStringLiteral("prepara_nota_campo"));
        const int line = field->fontMetrics().lineSpacing();
        field->setMinimumHeight(2 * line + 12);
        field->setMaximumHeight(5 * line + 12);
        auto* counter = new QLabel(QStringLiteral("0/400"), card);
        counter->setObjectName(QStringLiteral("prepara_nota_conteggio"));
        counter->setAlignment(Qt::AlignRight);
        counter->setStyleSheet(QStringLiteral("color:#9CA3AF; font-size:11px;"));
        QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, counter] {
          QString text = field->toPlainText();
          if (text.length() > 400) {
            text.truncate(400);
            field->setPlainText(text);
            field->moveCursor(QTextCursor::End);
          }
          counter->setText(QStringLiteral("%1/400").arg(text.length()));
        });
        column->addWidget(field);
        column->addWidget(counter);
        auto* cancel = new QPushButton(testoDialogo("common.cancel"), card);
        cancel->setObjectName(QStringLiteral("prepara_nota_annulla"));
        auto* send = new QPushButton(testoDialogo("portfolio.prepara_invia"), card);
        send->setObjectName(QStringLiteral("prepara_nota_invia"));
        QObject::connect(cancel, &QPushButton::clicked, card, [close] { close(std::nullopt); });
        QObject::connect(send, &QPushButton::clicked, card,
                         [close, field] { close(field->toPlainText().trimmed()); });
        column->addLayout(azioniDialogo(cancel, send));
        focusSoon(field);
        return card;
      });
  const std::optional<QString> note = co_await answer;
  if (!note || note->trimmed().isEmpty()) co_return std::nullopt;
  co_return note->trimmed();
}

QCoro::Task<std::optional<QString>> scegliVersione(QPointer<QWidget> context, std::vector<QString> candidates,
                                                   std::map<QString, QString> titles, QChar letter,
                                                   PortfolioPreviewLoader* loader) {
  if (!context) co_return std::nullopt;
  QFuture<std::optional<QString>> answer = showCanvasSheet<QString>(
      context.data(),
      [&](CanvasDialogClose<QString> close) -> QWidget* {
        auto* sheet = new QWidget();
        sheet->setObjectName(QStringLiteral("prepara_scegli_versione"));
        auto* column = new QVBoxLayout(sheet);
        column->setContentsMargins(20, 18, 20, 18);
        column->addWidget(titoloDialogo(
            testoDialogo("portfolio.prepara_scegli_versione", {{QStringLiteral("lettera"), QString(letter)}}),
            sheet));
        auto* list = new QWidget();
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        for (const QString& id : candidates) {
          const auto found = titles.find(id);
          const QString title = found == titles.end() || found->second.trimmed().isEmpty()
                                    ? testoDialogo("portfolio.pag_senza_titolo")
                                    : found->second;
          auto* row = new QPushButton(list);
          row->setObjectName(QStringLiteral("prepara_candidato_") + id);
          row->setFlat(true);
          row->setFixedHeight(56);
          row->setCursor(Qt::PointingHandCursor);
          auto* line = new QHBoxLayout(row);
          line->setContentsMargins(4, 4, 4, 4);
          line->addWidget(new AnteprimaVersione(loader, id, row));
          auto* name = new QLabel(title, row);
          name->setObjectName(QStringLiteral("titolo"));
          line->addWidget(name, 1);
          QObject::connect(row, &QPushButton::clicked, row, [close, id] { close(id); });
          rows->addWidget(row);
        }
        rows->addStretch(1);
        auto* scroll = new QScrollArea(sheet);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(list);
        const QWidget* window = context->window();
        const int screenHeight = window ? window->height() : 800;
        scroll->setMaximumHeight(static_cast<int>(screenHeight * 0.7) - 80);
        scroll->setMinimumHeight(std::min(static_cast<int>(candidates.size()) * 58 + 4,
                                          static_cast<int>(screenHeight * 0.7) - 80));
        column->addWidget(scroll);
        return sheet;
      },
      QColor(Qt::white), 18);
  co_return co_await answer;
}

}  // namespace orv::ui
