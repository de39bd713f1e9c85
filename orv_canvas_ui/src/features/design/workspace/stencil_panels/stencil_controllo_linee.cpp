#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_controllo_linee.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/stencil/stencil_studio_misure.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

constexpr QRgb kRossoAvviso = 0xFFDC4A3C;

QString testoLineaFine(const LineeSottili& linee) {
  const QString mm = mmLeggibili(linee.piuSottileMm);
  if (linee.numeroLinee == 1)
    return S::current()->t(QStringLiteral("stencil_passi.linea_fine"), {{"mm", mm}});
  return S::current()->t(QStringLiteral("stencil_passi.linee_fini"),
                         {{"count", QString::number(linee.numeroLinee)}, {"mm", mm}});
}

QLabel* etichetta(const QString& text, const QString& key, QWidget* parent, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setWordWrap(true);
  QFont f = label->font();
  f.setPixelSize(13);
  f.setBold(bold);
  label->setFont(f);
  return label;
}

// The red picture stretched over the selected design, with the thinnest line's width in a
// red pill just above that line.
class LineeSulFoglio final : public QWidget {
 public:
  LineeSulFoglio(QImage rossa, std::optional<QRectF> riquadro, QString testo, QSizeF size)
      : rossa_(std::move(rossa)), riquadro_(riquadro), testo_(std::move(testo)) {
    setAttribute(Qt::WA_TranslucentBackground);
    resize(size.toSize());
    if (!riquadro_) return;
    auto* pill = new QLabel(testo_, this);
    pill->setObjectName(QStringLiteral("stencil-linee-sul-foglio"));
    const double f = std::clamp(size.width() / 34, 9.0, 22.0);
    QFont font = pill->font();
    font.setPixelSize(static_cast<int>(std::round(f)));
    font.setBold(true);
    pill->setFont(font);
    pill->setStyleSheet(
        QStringLiteral("color: white; background: #DC4A3C; border-radius: %1px; padding: 2px 8px;")
            .arg(static_cast<int>(f * 0.6)));
    pill->adjustSize();
    const double centre = (riquadro_->left() + riquadro_->right()) / 2 * size.width();
    const double top = riquadro_->top() * size.height() - 2.4 * f;
    // A pill above the picture's top would be cut off by the view holding it.
    pill->move(static_cast<int>(std::round(centre - pill->width() / 2.0)),
               static_cast<int>(std::round(std::max(0.0, top))));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), rossa_);
  }

 private:
  QImage rossa_;
  std::optional<QRectF> riquadro_;
  QString testo_;
};

}  // namespace

QImage immagineRossa(const LineeSottili& linee) {
  const int w = linee.larghezza;
  const int h = linee.altezza;
  QImage out(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  if (w <= 0 || h <= 0) return out;
  const int r = raggioMascheraRossa(w, h);
  const QRgb red = qRgba(220, 74, 60, 208);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!linee.maschera[static_cast<std::size_t>(y) * w + x]) continue;
      for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(yy));
        for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx) row[xx] = red;
      }
    }
  }
  return out;
}

EsitoControlloLinee controllaLinee(const QImage& design, QSizeF cm) {
  EsitoControlloLinee esito;
  QImage image = design;
  const int lato = std::max(image.width(), image.height());
  const int target = latoControlloLinee(std::max(cm.width(), cm.height()), lato);
  if (target != lato && target > 0) {
    const double k = double(target) / lato;
    image = image.scaled(std::max(1, int(std::round(image.width() * k))),
                         std::max(1, int(std::round(image.height() * k))), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
  }
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  const QByteArray bytes(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
  esito.linee = trovaLineeSottili(bytes, rgba.width(), rgba.height(), rgba.width() / (cm.width() * 10));
  if (esito.linee && esito.linee->numeroLinee > 0) esito.rossa = immagineRossa(*esito.linee);
  esito.immagine = std::move(image);
  return esito;
}

StencilControlloLinee::StencilControlloLinee(std::shared_ptr<DesignScreenBridge> bridge, QWidget* parent)
    : QWidget(parent), bridge_(std::move(bridge)) {
  setObjectName(QStringLiteral("stencil-controllo-linee"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  mostraVerdetto();
  startUnawaited(u"ZR Design: ", _controlla());
}

StencilControlloLinee::~StencilControlloLinee() {
  *vivo_ = false;
  // Only the check's own drawing goes: another panel may have put its own there since.
  if (builder_ && bridge_ && bridge_->vistaSopraSelezione &&
      bridge_->vistaSopraSelezione->value() == builder_)
    bridge_->vistaSopraSelezione->setValue(nullptr);
}

QCoro::Task<void> StencilControlloLinee::_controlla() {
  const std::shared_ptr<bool> vivo = vivo_;
  const auto finish = [this, vivo] {
    if (!*vivo) return;
    lavora_ = false;
    mostraVerdetto();
  };
  if (!bridge_->stencilToSizeSource) {
    finish();
    co_return;
  }
  QFuture<std::optional<StencilToSizeSource>> asked = bridge_->stencilToSizeSource(false);
  std::optional<StencilToSizeSource> source = co_await asked;
  if (!*vivo || !source || source->immagine.isNull()) {
    finish();
    co_return;
  }
  if (!(source->cm.width() > 0)) {
    finish();
    co_return;
  }
  // Resampling, the search and the red picture all run on the worker: at 2400 pixels each
  // takes longer than a frame.
  auto cerca = [image = source->immagine, cm = source->cm] { return controllaLinee(image, cm); };
  EsitoControlloLinee esito = co_await runOnWorker(std::move(cerca));
  if (!*vivo) co_return;
  esito_ = std::move(esito);
  lavora_ = false;
  mostraVerdetto();
  if (esito_->rossa && esito_->linee) _mettiSulFoglio();
}

void StencilControlloLinee::mostraVerdetto() {
  delete verdetto_;
  verdetto_ = new QWidget(this);
  auto* column = new QVBoxLayout(verdetto_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  const auto strings = S::current();
  if (!esito_) {
    if (lavora_)
      column->addWidget(etichetta(strings->t(QStringLiteral("stencil_passi.linee_controllo")),
                                  QStringLiteral("stencil-linee-controllo"), verdetto_));
  } else if (!esito_->linee) {
    column->addWidget(etichetta(strings->t(QStringLiteral("stencil_passi.linee_non_misurabili")),
                                QStringLiteral("stencil-linee-non-misurabili"), verdetto_));
  } else if (esito_->linee->numeroLinee == 0) {
    column->addWidget(
        etichetta(strings->t(QStringLiteral("stencil_passi.linee_ok"), {{"mm", mmLeggibili(kLineaMinimaMm)}}),
                  QStringLiteral("stencil-linee-ok"), verdetto_, true));
  } else {
    QLabel* pill =
        etichetta(testoLineaFine(*esito_->linee), QStringLiteral("stencil-linee-avviso"), verdetto_, true);
    pill->setAlignment(Qt::AlignCenter);
    pill->setStyleSheet(
        QStringLiteral("color: white; background: #%1; border-radius: 8px; padding: 6px 10px;")
            .arg(kRossoAvviso & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    column->addWidget(pill);
    column->addWidget(etichetta(
        strings->t(QStringLiteral("stencil_passi.linee_aiuto"), {{"mm", mmLeggibili(kLineaMinimaMm)}}),
        QStringLiteral("stencil-linee-aiuto"), verdetto_));
  }
  layout()->addWidget(verdetto_);
}

void StencilControlloLinee::_mettiSulFoglio() {
  if (!bridge_->vistaSopraSelezione) return;
  const QImage rossa = *esito_->rossa;
  const std::optional<QRectF> riquadro = esito_->linee->riquadroPiuSottile;
  const QString testo = S::current()->t(QStringLiteral("stencil_passi.linea_fine"),
                                        {{"mm", mmLeggibili(esito_->linee->piuSottileMm)}});
  builder_ = std::make_shared<const DesignScreenBridge::VistaSopraSelezione>(
      [rossa, riquadro, testo](QSizeF size) -> QWidget* {
        return new LineeSulFoglio(rossa, riquadro, testo, size);
      });
  bridge_->vistaSopraSelezione->setValue(builder_);
}

}  // namespace orv::ui
