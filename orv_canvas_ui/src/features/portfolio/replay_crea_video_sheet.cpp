#include "orv_canvas_ui/src/features/portfolio/replay_crea_video_sheet.h"

#include <qcoro/qcorofuture.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"

namespace orv::ui {
namespace {

QString testoChiave(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

QLabel* sectionTitle(const char* key, QWidget* parent) {
  auto* label = new QLabel(testoChiave(key).toUpper(), parent);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 0.85);
  label->setFont(font);
  return label;
}

QPushButton* chip(const QString& text, const QString& key, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setCheckable(true);
  button->setAutoExclusive(false);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton{border:1px solid #c9ccd3;border-radius:14px;padding:4px "
                     "12px;background:white;color:#1f2329}"
                     "QPushButton:checked{background:#2563eb;border-color:#2563eb;color:white}"));
  return button;
}

// Each word's first letter upper case, as the field capitalises while typing.
QString capitalised(const QString& text) {
  QString out = text;
  bool start = true;
  for (QChar& c : out) {
    if (c.isSpace()) {
      start = true;
    } else if (start) {
      c = c.toUpper();
      start = false;
    }
  }
  return out;
}

}  // namespace

_Anteprima::_Anteprima(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("crea_video_anteprima"));
}

void _Anteprima::set(FormatoVideo formato, QString caption, QImage frame) {
  formato_ = formato;
  caption_ = std::move(caption);
  frame_ = std::move(frame);
  updateGeometry();
  update();
}

double _Anteprima::aspetto() const {
  if (const std::optional<QSize> fixed = misuraFissa(formato_))
    return double(fixed->width()) / fixed->height();
  return 1072.0 / 1516.0;
}

QSize _Anteprima::sizeHint() const {
  const int h = std::max(height(), 200);
  return {static_cast<int>(h * aspetto()), h};
}

void _Anteprima::paintEvent(QPaintEvent*) {
  const double h = height();
  const double w = std::min<double>(width(), h * aspetto());
  const QRectF box((width() - w) / 2, 0, w, h);
  const bool sheet = formato_ == FormatoVideo::foglio;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath rounded;
  rounded.addRoundedRect(box, sheet ? 4 : 14, sheet ? 4 : 14);
  painter.fillPath(rounded, sheet ? QColor(Qt::white) : QColor::fromRgba(0xFF0B0C10));
  if (sheet) {
    painter.setPen(QPen(QColor(0, 0, 0, 31), 1));
    painter.drawPath(rounded);
  }
  const bool hasCaption = !caption_.isEmpty();
  const Disposizione layout = disposizione(formato_, box.size(), QSizeF(1000, 1414), hasCaption);
  const QRectF area = layout.immagine.translated(box.topLeft());
  painter.setClipPath(rounded);
  painter.fillRect(area, Qt::white);
  if (!frame_.isNull()) {
    const QSizeF fitted = QSizeF(frame_.size()).scaled(area.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                      frame_);
  }
  if (hasCaption) {
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(static_cast<int>(std::clamp(0.05 * w, 7.0, 14.0)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    painter.setFont(font);
    painter.setPen(sheet ? QColor::fromRgba(0xFF3A3D45) : QColor(Qt::white));
    const QRectF band = layout.fascia.translated(box.topLeft());
    const QString line = QFontMetricsF(font).elidedText(caption_.toUpper(), Qt::ElideRight, band.width() - 8);
    painter.drawText(band, Qt::AlignCenter, line);
  }
}

_CreaVideo::_CreaVideo(OpzioniVideo::Caricate caricate, QImage lastFrame, TenantPrefs* prefs,
                       CanvasDialogClose<CreaVideoRisposta> close, QWidget* parent)
    : QWidget(parent),
      prefs_(prefs),
      close_(std::move(close)),
      formato_(caricate.opzioni.formato),
      durata_(caricate.opzioni.durata),
      nomeAcceso_(caricate.nomeAcceso),
      lastFrame_(std::move(lastFrame)) {
  setObjectName(QStringLiteral("crea_video"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 16, 20, 20);
  auto* title = new QLabel(testoChiave("portfolio.video_crea"), this);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
  title->setFont(titleFont);
  outer->addWidget(title);

  auto* body = new QBoxLayout(QBoxLayout::LeftToRight);
  body->setSpacing(20);
  colonna_ = new QWidget(this);
  auto* column = new QVBoxLayout(colonna_);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(sectionTitle("portfolio.video_formato", colonna_));
  auto* formats = new QHBoxLayout;
  for (FormatoVideo f :
       {FormatoVideo::storia, FormatoVideo::post, FormatoVideo::quadrato, FormatoVideo::foglio}) {
    const QByteArray key = "portfolio.video_formato_" + nomeFormato(f).toLatin1();
    QPushButton* button =
        chip(testoChiave(key.constData()), QStringLiteral("crea_video_formato_") + nomeFormato(f), colonna_);
    connect(button, &QPushButton::clicked, this, [this, f] {
      formato_ = f;
      rebuild();
    });
    formats->addWidget(button);
    formatChips_.emplace_back(f, button);
  }
  formats->addStretch();
  column->addLayout(formats);
  column->addWidget(sectionTitle("portfolio.video_durata", colonna_));
  auto* lengths = new QHBoxLayout;
  for (int seconds : {15, 30, 60}) {
    QPushButton* button =
        chip(testoChiave("portfolio.video_secondi", {{QStringLiteral("n"), QString::number(seconds)}}),
             QStringLiteral("crea_video_durata_%1").arg(seconds), colonna_);
    connect(button, &QPushButton::clicked, this, [this, seconds] {
      durata_ = seconds;
      rebuild();
    });
    lengths->addWidget(button);
    lengthChips_.emplace_back(seconds, button);
  }
  lengths->addStretch();
  column->addLayout(lengths);
  auto* note = new QLabel(testoChiave("portfolio.video_finale_nota"), colonna_);
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color:#7a7f89;font-size:11px"));
  column->addWidget(note);
  column->addWidget(sectionTitle("portfolio.video_nome_studio", colonna_));
  auto* nameRow = new QHBoxLayout;
  nome_ = new QLineEdit(caricate.nome, colonna_);
  nome_->setObjectName(QStringLiteral("crea_video_nome"));
  nome_->setPlaceholderText(testoChiave("portfolio.video_nome_hint"));
  nome_->setMaxLength(40);
  connect(nome_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int cursor = nome_->cursorPosition();
    nome_->setText(capitalised(text));
    nome_->setCursorPosition(cursor);
    rebuild();
  });
  acceso_ = new QCheckBox(colonna_);
  acceso_->setObjectName(QStringLiteral("crea_video_nome_acceso"));
  acceso_->setChecked(nomeAcceso_);
  connect(acceso_, &QCheckBox::toggled, this, [this](bool on) {
    nomeAcceso_ = on;
    rebuild();
  });
  nameRow->addWidget(nome_, 1);
  nameRow->addWidget(acceso_);
  column->addLayout(nameRow);
  column->addStretch();
  body->addWidget(colonna_, 1);
  anteprima_ = new _Anteprima(this);
  body->addWidget(anteprima_, 0, Qt::AlignTop | Qt::AlignHCenter);
  outer->addLayout(body, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  auto* save = new QPushButton(QStringLiteral("⤓  ") + testoChiave("portfolio.video_salva"), this);
  save->setObjectName(QStringLiteral("crea_video_salva"));
  save->setMinimumHeight(48);
  save->setStyleSheet(
      QStringLiteral("QPushButton{border:1px solid #2563eb;border-radius:10px;color:#2563eb;"
                     "background:white}"));
  auto* share = new QPushButton(QStringLiteral("⇪  ") + testoChiave("portfolio.video_condividi"), this);
  share->setObjectName(QStringLiteral("crea_video_condividi"));
  share->setMinimumHeight(48);
  share->setStyleSheet(
      QStringLiteral("QPushButton{border:none;border-radius:10px;color:white;background:#2563eb}"));
  connect(save, &QPushButton::clicked, this, [this] { _crea(true); });
  connect(share, &QPushButton::clicked, this, [this] { _crea(false); });
  buttons->addWidget(save, 1);
  buttons->addWidget(share, 1);
  outer->addLayout(buttons);
  setMinimumHeight(460);
  rebuild();
}

QString _CreaVideo::_nomeMostrato() const {
  return nomeAcceso_ ? nome_->text().trimmed() : QString();
}

void _CreaVideo::_crea(bool salva) {
  if (prefs_) {
    // A choice that cannot be remembered still makes its video.
    (void)OpzioniVideo::salva(*prefs_, durata_, formato_, nome_->text(), nomeAcceso_);
  }
  close_(CreaVideoRisposta{OpzioniVideo{formato_, durata_, _nomeMostrato()}, salva});
}

void _CreaVideo::rebuild() {
  for (auto& [f, button] : formatChips_) button->setChecked(f == formato_);
  for (auto& [seconds, button] : lengthChips_) button->setChecked(seconds == durata_);
  nome_->setEnabled(nomeAcceso_);
  anteprima_->set(formato_, _nomeMostrato(), lastFrame_);
  resizeEvent(nullptr);
}

void _CreaVideo::resizeEvent(QResizeEvent*) {
  auto* body = static_cast<QBoxLayout*>(layout()->itemAt(1)->layout());
  const bool wide = width() >= 520;
  body->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  const int h = wide ? 280 : 200;
  anteprima_->setFixedSize(static_cast<int>(h * anteprima_->aspetto()), h);
  body->setContentsMargins(0, 0, 0, 0);
  anteprima_->setContentsMargins(0, wide ? 18 : 16, 0, 0);
}

QCoro::Task<std::optional<CreaVideoRisposta>> mostraCreaVideo(QWidget* context, QImage lastFrame,
                                                              TenantPrefs* prefs) {
  OpzioniVideo::Caricate caricate = prefs ? OpzioniVideo::carica(*prefs) : OpzioniVideo::Caricate{};
  QPointer<QWidget> alive = context;
  if (!alive) co_return std::nullopt;
  QFuture<std::optional<CreaVideoRisposta>> answer = showCanvasSheet<CreaVideoRisposta>(
      context,
      [&](CanvasDialogClose<CreaVideoRisposta> close) -> QWidget* {
        return new _CreaVideo(caricate, lastFrame, prefs, std::move(close));
      },
      QColor(Qt::white), 18);
  co_return co_await answer;
}

}  // namespace orv::ui
