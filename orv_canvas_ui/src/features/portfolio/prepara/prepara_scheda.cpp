#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_scheda.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/portfolio/prepara/firma_controller.h"
#include "orv_canvas_ui/src/features/portfolio/prepara/immagine_proposta.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString testoScheda(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

// A text of at most two lines, the last cut with "…", laid out again at every width.
class TestoDueRighe final : public QLabel {
 public:
  TestoDueRighe(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
    setObjectName(QStringLiteral("valore"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumHeight(fontMetrics().height() * 2);
    setText(full_);
  }
  const QString& testo() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    setText(righeTesto(full_, font(), std::max(1, width()), 2).join(QLatin1Char('\n')));
  }

 private:
  QString full_;
};

// A field row: a tap edits it on the studio face.
class RigaCampo final : public QWidget {
 public:
  RigaCampo(std::function<void()> tapped, QWidget* parent) : QWidget(parent), tapped_(std::move(tapped)) {
    if (tapped_) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (tapped_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      tapped_();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor(0xE5, 0xE7, 0xEB));
  }

 private:
  std::function<void()> tapped_;
};

QPushButton* bottone(const QString& text, const QString& key, const QString& style, int height) {
  auto* button = new QPushButton(text);
  button->setObjectName(key);
  button->setFixedHeight(height);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(style);
  return button;
}

}  // namespace

PreparaScheda::PreparaScheda(std::shared_ptr<FirmaController> firma, AzioniScheda azioni, QWidget* parent)
    : QWidget(parent), firma_(std::move(firma)), azioni_(std::move(azioni)) {
  setObjectName(QStringLiteral("prepara_scheda"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  auto* title = new QLabel(testoScheda("portfolio.prepara_tatuaggio"), this);
  title->setObjectName(QStringLiteral("prepara_scheda_titolo"));
  title->setStyleSheet(QStringLiteral("color:#141414; font-size:22px; font-weight:bold;"));
  column->addWidget(title);

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("background:transparent;"));
  auto* list = new QWidget();
  rows_ = new QVBoxLayout(list);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
  scroll->setWidget(list);
  column->addWidget(scroll, 1);

  answer_ = new QVBoxLayout();
  answer_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(answer_);
  signing_ = _ok();
  answer_->addWidget(signing_);

  QPushButton* send =
      bottone(testoScheda("portfolio.prepara_manda"), QStringLiteral("prepara_manda"),
              QStringLiteral("background:#E0ECFF; color:#1D4ED8; border:none; border-radius:12px;"
                             "font-weight:bold; font-size:15px;"),
              46);
  connect(send, &QPushButton::clicked, this, [this] {
    if (azioni_.manda) azioni_.manda();
  });
  column->addWidget(send);
}

void PreparaScheda::mostra(const Proposta& proposta, const QString& currentId, bool cliente) {
  while (QLayoutItem* item = rows_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const CampoProposta campo : kCampiProposta) {
    if (cliente && valoreCampo(proposta, campo, currentId).isEmpty()) continue;
    rows_->addWidget(_riga(proposta, campo, currentId, cliente));
  }
  if (!cliente) {
    auto* note = new QLabel(testoScheda("portfolio.prepara_nota_studio"));
    note->setObjectName(QStringLiteral("prepara_nota_studio"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:#9CA3AF; font-size:11px; padding-top:10px;"));
    rows_->addWidget(note);
  }
  rows_->addStretch(1);

  delete shownAnswer_;
  shownAnswer_ = nullptr;
  if (proposta.esito) {
    shownAnswer_ = _esito(*proposta.esito, cliente);
    answer_->addWidget(shownAnswer_);
  }
  signing_->setVisible(!proposta.esito && cliente);
}

QWidget* PreparaScheda::_riga(const Proposta& proposta, CampoProposta campo, const QString& currentId,
                              bool cliente) {
  std::function<void()> tapped;
  if (!cliente) {
    tapped = [this, campo] {
      if (azioni_.modifica) azioni_.modifica(campo);
    };
  }
  auto* row = new RigaCampo(std::move(tapped), nullptr);
  row->setObjectName(QStringLiteral("prepara_riga_") + nomeCampo(campo));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 10, 0, 10);
  auto* label = new QLabel(etichettaCampo(campo), row);
  label->setStyleSheet(QStringLiteral("color:#6B7280; font-size:14px;"));
  line->addWidget(label);
  const QString value = valoreCampo(proposta, campo, currentId);
  auto* shown =
      new TestoDueRighe(value.isEmpty() ? testoScheda("portfolio.prepara_da_scrivere") : value, row);
  shown->setStyleSheet(value.isEmpty() ? QStringLiteral("color:#9CA3AF; font-style:italic; font-size:14px;")
                                       : QStringLiteral("color:#141414; font-weight:bold; font-size:14px;"));
  line->addWidget(shown, 1);
  if (!cliente) {
    auto* pencil = new QLabel(QStringLiteral("✎"), row);
    pencil->setStyleSheet(QStringLiteral("color:#9CA3AF; font-size:13px;"));
    line->addWidget(pencil);
  }
  return row;
}

QWidget* PreparaScheda::_ok() {
  auto* area = new QWidget();
  area->setObjectName(QStringLiteral("prepara_firma_area"));
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto* frame = new QWidget(area);
  frame->setObjectName(QStringLiteral("prepara_firma_cornice"));
  frame->setFixedHeight(104);
  frame->setStyleSheet(QStringLiteral(
      "#prepara_firma_cornice { border:1.4px solid #D1D5DB; border-radius:14px; background:white; }"));
  auto* inside = new QVBoxLayout(frame);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->addWidget(new FirmaCampo(firma_, testoScheda("portfolio.prepara_firma_qui"), frame));
  column->addWidget(frame);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  QPushButton* changes =
      bottone(testoScheda("portfolio.prepara_vorrei_cambiare"), QStringLiteral("prepara_cambi"),
              QStringLiteral("background:#E5E7EB; color:#141414; border:none; border-radius:26px;"
                             "font-size:15px;"),
              52);
  QPushButton* approve = bottone(
      QStringLiteral("✓ ") + testoScheda("portfolio.prepara_approvo"), QStringLiteral("prepara_approvo"),
      QStringLiteral("background:#1F7A3E; color:white; border:none; border-radius:26px;"
                     "font-weight:bold; font-size:15px;"),
      52);
  connect(changes, &QPushButton::clicked, this, [this] {
    if (azioni_.cambi) azioni_.cambi();
  });
  connect(approve, &QPushButton::clicked, this, [this] {
    if (azioni_.approva) azioni_.approva();
  });
  buttons->addWidget(changes, 4);
  buttons->addWidget(approve, 5);
  column->addLayout(buttons);
  return area;
}

QWidget* PreparaScheda::_esito(const EsitoProposta& esito, bool cliente) {
  const bool approved = esito.tipo == TipoEsito::approvato;
  auto* box = new QWidget();
  box->setObjectName(QStringLiteral("prepara_esito"));
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet(approved ? QStringLiteral("#prepara_esito { background:#DCF5E3; border-radius:14px; }")
                              : QStringLiteral("#prepara_esito { background:#EEEEEE; border-radius:14px; }"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(14, 12, 14, 12);
  auto* first = new QHBoxLayout();
  auto* icon = new QLabel(approved ? QStringLiteral("✔") : QStringLiteral("✎"), box);
  icon->setStyleSheet(approved ? QStringLiteral("color:#1F7A3E; font-size:18px;")
                               : QStringLiteral("color:#4B5563; font-size:18px;"));
  first->addWidget(icon);
  auto* when =
      new QLabel(testoScheda(approved ? "portfolio.prepara_approvato_il" : "portfolio.prepara_cambi_il",
                             {{QStringLiteral("data"), dataProposta(esito.data)}}),
                 box);
  when->setObjectName(QStringLiteral("prepara_esito_data"));
  when->setStyleSheet(QStringLiteral("color:#141414; font-weight:bold; font-size:14px;"));
  first->addWidget(when, 1);
  if (!cliente) {
    QPushButton* redo =
        bottone(testoScheda("portfolio.prepara_rifai"), QStringLiteral("prepara_rifai"),
                QStringLiteral("background:transparent; color:#1D4ED8; border:none; font-size:14px;"), 28);
    connect(redo, &QPushButton::clicked, this, [this] {
      if (azioni_.rifai) azioni_.rifai();
    });
    first->addWidget(redo);
  }
  column->addLayout(first);
  if (!esito.nota.isEmpty()) {
    auto* note = new QLabel(QStringLiteral("«") + esito.nota + QStringLiteral("»"), box);
    note->setObjectName(QStringLiteral("prepara_esito_nota"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color:#6B7280; font-size:13px;"));
    column->addWidget(note);
  }
  if (esito.firma && QFileInfo(*esito.firma).isFile()) {
    const QImage signature(*esito.firma);
    if (!signature.isNull()) {
      auto* image = new QLabel(box);
      image->setObjectName(QStringLiteral("prepara_esito_firma"));
      image->setPixmap(QPixmap::fromImage(signature.scaledToHeight(56, Qt::SmoothTransformation)));
      image->setAlignment(Qt::AlignLeft);
      column->addWidget(image);
    }
  }
  return box;
}

void PreparaScheda::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), 18, 18);
  painter.fillPath(card, Qt::white);
}

}  // namespace orv::ui
