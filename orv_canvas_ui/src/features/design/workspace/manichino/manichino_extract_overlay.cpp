#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_extract_overlay.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_extract_menu.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr QRgb kBluRitaglio = 0xFF2563EB;
constexpr int kAltezzaVistaFoto = 300;
constexpr int kLarghezzaDialogoFoto = 520;
constexpr int kLatoManiglia = 36;
constexpr double kPassoTratti = 10;
constexpr double kLungoTratto = 6;

QPointF limitatoAllaFoto(QPointF p) {
  return {std::clamp(p.x(), 0.0, 1.0), std::clamp(p.y(), 0.0, 1.0)};
}

// The painter of the crop rectangle and the measuring line, in view coordinates.
class Riquadro final : public QWidget {
 public:
  explicit Riquadro(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("estrai-foto-disegno"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void imposta(QRectF rettangolo, QPointF a, QPointF b) {
    if (rettangolo == rettangolo_ && a == a_ && b == b_) return;
    rettangolo_ = rettangolo;
    a_ = a;
    b_ = b;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor velo = QColor::fromRgba(kBluRitaglio);
    velo.setAlphaF(0.08f);
    p.fillRect(rettangolo_, velo);
    p.setPen(QPen(QColor::fromRgba(kBluRitaglio), 2));
    const QRectF r = rettangolo_;
    const std::pair<QPointF, QPointF> lati[] = {{r.topLeft(), r.topRight()},
                                                {r.topRight(), r.bottomRight()},
                                                {r.bottomRight(), r.bottomLeft()},
                                                {r.bottomLeft(), r.topLeft()}};
    for (const auto& [da, a] : lati) {
      const std::vector<QLineF> tratti = trattiDelLato(da, a);
      p.drawLines(tratti.data(), int(tratti.size()));
    }
    p.setPen(QPen(QColor::fromRgba(kBluRitaglio), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a_, b_);
  }

 private:
  QRectF rettangolo_;
  QPointF a_;
  QPointF b_;
};

QPushButton* tastoDialogoFoto(const QString& testo, const QString& chiave, QWidget* parent) {
  auto* b = new QPushButton(testo, parent);
  b->setObjectName(chiave);
  b->setAccessibleName(testo);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

// One 36 × 36 handle centred on its point: a white dot of 16 with a 3 px blue ring.
class ManigliaRitaglio final : public QWidget {
 public:
  ManigliaRitaglio(FotoDaRitagliare* vista, int quale, const QString& chiave)
      : QWidget(vista), vista_(vista), quale_(quale) {
    setObjectName(chiave);
    setFixedSize(kLatoManiglia, kLatoManiglia);
    setCursor(Qt::SizeAllCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(kBluRitaglio), 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(11.5, 11.5, 13, 13));
  }
  void mousePressEvent(QMouseEvent* e) override { ultimo_ = e->globalPosition(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPointF ora = e->globalPosition();
    const QPointF delta = ora - ultimo_;
    ultimo_ = ora;
    vista_->trascina(quale_, delta);
  }

 private:
  FotoDaRitagliare* vista_;
  int quale_;
  QPointF ultimo_;
};

std::optional<double> cmScritti(const QString& testo) {
  QString t = testo.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v) || v <= 0) return std::nullopt;
  return v;
}

std::optional<QSizeF> misuraDelRitaglio(QPointF a, QPointF b, QSizeF ritaglio, double cm) {
  const double d = std::hypot(b.x() - a.x(), b.y() - a.y());
  if (!(d > 1) || !(cm > 0)) return std::nullopt;
  const double k = cm * 10 / d;
  return QSizeF(ritaglio.width() * k, ritaglio.height() * k);
}

std::vector<QLineF> trattiDelLato(QPointF da, QPointF a) {
  std::vector<QLineF> out;
  const double lunghezza = std::hypot(a.x() - da.x(), a.y() - da.y());
  if (!(lunghezza > 0)) return out;
  const QPointF verso = (a - da) / lunghezza;
  for (double s = 0; s < lunghezza; s += kPassoTratti) {
    out.emplace_back(da + verso * s, da + verso * std::min(s + kLungoTratto, lunghezza));
  }
  return out;
}

QRectF fotoNelRiquadro(QSizeF foto, QSizeF riquadro) {
  if (foto.width() <= 0 || foto.height() <= 0) return {};
  const double s = std::min(riquadro.width() / foto.width(), riquadro.height() / foto.height());
  const QSizeF misura(foto.width() * s, foto.height() * s);
  return {QPointF((riquadro.width() - misura.width()) / 2, (riquadro.height() - misura.height()) / 2),
          misura};
}

FotoDaRitagliare::FotoDaRitagliare(const QImage& foto, std::function<void(RitaglioFoto)> onChanged,
                                   QWidget* parent)
    : QWidget(parent), foto_(foto), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("estrai-foto-vista"));
  setFixedHeight(kAltezzaVistaFoto);
  disegno_ = new Riquadro(this);
  const QString chiavi[] = {QStringLiteral("estrai-foto-angolo-1"), QStringLiteral("estrai-foto-angolo-2"),
                            QStringLiteral("estrai-foto-a"), QStringLiteral("estrai-foto-b")};
  for (int i = 0; i < 4; ++i) maniglie_.push_back(new ManigliaRitaglio(this, i, chiavi[i]));
  disponi();
}

QRectF FotoDaRitagliare::rettangoloFoto() const {
  return fotoNelRiquadro(QSizeF(foto_.size()), QSizeF(size()));
}

QPointF FotoDaRitagliare::sulloSchermo(QPointF f) const {
  const QRectF r = rettangoloFoto();
  return {r.left() + f.x() * r.width(), r.top() + f.y() * r.height()};
}

QPointF FotoDaRitagliare::dalloSchermo(QPointF p) const {
  const QRectF r = rettangoloFoto();
  if (r.width() <= 0 || r.height() <= 0) return {};
  return limitatoAllaFoto({(p.x() - r.left()) / r.width(), (p.y() - r.top()) / r.height()});
}

void FotoDaRitagliare::setRitaglio(const RitaglioFoto& ritaglio) {
  ritaglio_ = ritaglio;
  disponi();
}

void FotoDaRitagliare::trascina(int quale, QPointF delta) {
  RitaglioFoto nuovo = ritaglio_;
  QPointF* punti[] = {&nuovo.tl, &nuovo.br, &nuovo.a, &nuovo.b};
  *punti[quale] = dalloSchermo(sulloSchermo(*punti[quale]) + delta);
  if (onChanged_) onChanged_(nuovo);
}

void FotoDaRitagliare::disponi() {
  disegno_->setGeometry(rect());
  static_cast<Riquadro*>(disegno_)->imposta(
      QRectF(sulloSchermo(ritaglio_.tl), sulloSchermo(ritaglio_.br)).normalized(), sulloSchermo(ritaglio_.a),
      sulloSchermo(ritaglio_.b));
  const QPointF punti[] = {ritaglio_.tl, ritaglio_.br, ritaglio_.a, ritaglio_.b};
  for (int i = 0; i < 4; ++i) {
    const QPointF s = sulloSchermo(punti[i]);
    maniglie_[i]->move(int(std::round(s.x() - kLatoManiglia / 2.0)),
                       int(std::round(s.y() - kLatoManiglia / 2.0)));
    maniglie_[i]->raise();
  }
}

void FotoDaRitagliare::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rettangoloFoto(), foto_);
}

void FotoDaRitagliare::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  disponi();
}

ManichinoExtractOverlay::ManichinoExtractOverlay(const QImage& foto, std::function<void()> onCancel,
                                                 OnPlace onPlace, QWidget* parent)
    : QWidget(parent), foto_(foto), onCancel_(std::move(onCancel)), onPlace_(std::move(onPlace)) {
  setObjectName(QStringLiteral("estrai-foto-popup"));
  setMaximumWidth(kLarghezzaDialogoFoto);
  setFixedWidth(kLarghezzaDialogoFoto);
  const std::shared_ptr<const S> t = S::current();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setAttribute(Qt::WA_TranslucentBackground);
  scroll->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll);
  auto* body = new QWidget;
  scroll->setWidget(body);
  // The card below shows through (a scroll area fills its content by default).
  body->setAutoFillBackground(false);
  body_ = body;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 18, 20, 16);
  column->setSpacing(12);
  auto* title = new QLabel(t->t(QStringLiteral("workspace.estrai_voce_foto")), body);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  title->setFont(bold);
  column->addWidget(title);
  vista_ = new FotoDaRitagliare(
      foto_, [this](RitaglioFoto r) { setRitaglio(r); }, body);
  column->addWidget(vista_);
  auto* hint = new QLabel(t->t(QStringLiteral("workspace.estrai_foto_come")), body);
  hint->setWordWrap(true);
  column->addWidget(hint);
  auto* label = new QLabel(t->t(QStringLiteral("design.corpo3d_manuale_cm")), body);
  column->addWidget(label);
  auto* campo = new QHBoxLayout();
  cm_ = new QLineEdit(body);
  cm_->setObjectName(QStringLiteral("estrai-foto-cm"));
  cm_->setFixedWidth(200);
  cm_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  cm_->setAccessibleName(label->text());
  label->setBuddy(cm_);
  campo->addWidget(cm_);
  campo->addWidget(new QLabel(QStringLiteral("cm"), body));
  campo->addStretch(1);
  column->addLayout(campo);
  auto* row = new QHBoxLayout();
  QPushButton* annulla = tastoDialogoFoto(t->t(QStringLiteral("design.corpo3d_annulla")),
                                          QStringLiteral("estrai-foto-annulla"), body);
  annulla->setFlat(true);
  connect(annulla, &QPushButton::clicked, this, [this] {
    if (onCancel_) onCancel_();
  });
  row->addWidget(annulla);
  row->addStretch(1);
  metti_ = tastoDialogoFoto(t->t(QStringLiteral("workspace.estrai_foto_metti")),
                            QStringLiteral("estrai-foto-metti"), body);
  metti_->setStyleSheet(
      QStringLiteral("QPushButton{background:#2563EB;color:white;padding:6px 14px;border-radius:8px}"
                     "QPushButton:disabled{background:#93C5FD}"));
  connect(metti_, &QPushButton::clicked, this, [this] { _metti(); });
  row->addWidget(metti_);
  column->addLayout(row);
  connect(cm_, &QLineEdit::textChanged, this, [this] { aggiornaMetti(); });
  connect(cm_, &QLineEdit::returnPressed, this, [this] {
    if (metti_->isEnabled()) _metti();
  });
  aggiornaMetti();
  body->adjustSize();
  resize(sizeHint());
}

QSize ManichinoExtractOverlay::sizeHint() const {
  // The whole content when the window has room, else what it allows (the rest scrolls).
  return {kLarghezzaDialogoFoto, std::min(body_->sizeHint().height(), maximumHeight())};
}

void ManichinoExtractOverlay::setRitaglio(const RitaglioFoto& ritaglio) {
  ritaglio_ = ritaglio;
  vista_->setRitaglio(ritaglio_);
}

void ManichinoExtractOverlay::aggiornaMetti() {
  metti_->setEnabled(cmScritti(cm_->text()).has_value() && !busy_);
}

void ManichinoExtractOverlay::_metti() {
  const std::optional<double> cm = cmScritti(cm_->text());
  if (busy_ || !cm) return;
  busy_ = true;
  aggiornaMetti();
  const auto libera = [this] {
    busy_ = false;
    aggiornaMetti();
  };
  const double P = foto_.width(), Q = foto_.height();
  const RitaglioFoto& r = ritaglio_;
  const double left = std::min(r.tl.x(), r.br.x()), top = std::min(r.tl.y(), r.br.y());
  const double w = std::abs(r.tl.x() - r.br.x()) * P, h = std::abs(r.tl.y() - r.br.y()) * Q;
  const std::optional<QSizeF> misura = misuraDelRitaglio(
      QPointF(r.a.x() * P, r.a.y() * Q), QPointF(r.b.x() * P, r.b.y() * Q), QSizeF(w, h), *cm);
  if (w < 4 || h < 4 || !misura) {
    libera();
    return;
  }
  QImage raster(int(std::round(w)), int(std::round(h)), QImage::Format_ARGB32_Premultiplied);
  if (raster.isNull()) {
    libera();
    return;
  }
  raster.fill(Qt::transparent);
  {
    QPainter p(&raster);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, w, h), foto_, QRectF(left * P, top * Q, w, h));
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!raster.save(&buffer, "PNG") || png.isEmpty()) {
    libera();
    return;
  }
  // The dialog closes once placed; busy stays set until it is gone.
  if (onPlace_) onPlace_(png, misura->width(), misura->height());
}

void ManichinoExtractOverlay::paintEvent(QPaintEvent*) {
  dipingiCartaEstrai(this);
}

}  // namespace orv::ui
