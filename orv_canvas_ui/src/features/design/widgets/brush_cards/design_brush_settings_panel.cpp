#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_settings_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/cursore_avanzato.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_stroke_preview.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_correzione_modi.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/cambio_animato.h"

namespace orv::ui {
namespace {

QString testoPannello(const QString& key) {
  return S::current()->t(key);
}

// The fold row: a tune icon, the label and a chevron that turns by half a turn while open.
class RigaPiega final : public QWidget {
 public:
  RigaPiega(std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), onTap_(std::move(onTap)), giro_(new CambioAnimato(this, 180, false)) {
    setObjectName(QStringLiteral("brush-avanzate-piega"));
    setFixedHeight(36);
    setCursor(Qt::PointingHandCursor);
  }
  void setAperta(bool aperta) { giro_->vai(aperta); }
  double giroDelChevron() const { return giro_->valore() * 180.0; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(settings_kit::text(0.86));
    p.drawText(QRect(0, 0, 22, height()), Qt::AlignCenter, QStringLiteral("🎚"));
    p.drawText(QRect(26, 0, width() - 52, height()), Qt::AlignLeft | Qt::AlignVCenter,
               testoPannello(QStringLiteral("design.brush_advanced")));
    p.translate(width() - 11, height() / 2.0);
    p.rotate(giroDelChevron());
    p.drawText(QRect(-11, -height() / 2, 22, height()), Qt::AlignCenter, QStringLiteral("▾"));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
  CambioAnimato* giro_;
};

std::optional<QString> percentuale(double v) {
  return QString::number(std::lround(v * 100)) + QLatin1Char('%');
}

}  // namespace

bool stessiValoriDelPannello(const StampBrush& a, const StampBrush& b) {
  const auto tip = [](const StampBrush& s) { return s.tipImage ? s.tipImage->cacheKey() : 0; };
  return a.id == b.id && a.name == b.name && a.spacing == b.spacing && a.flow == b.flow &&
         a.scatter == b.scatter && a.sizeJitter == b.sizeJitter && a.angleJitter == b.angleJitter &&
         a.hardness == b.hardness && a.streamline == b.streamline && a.correzioneModo == b.correzioneModo &&
         a.completaLinea == b.completaLinea && a.lisciaSpessore == b.lisciaSpessore && tip(a) == tip(b);
}

DesignBrushSettingsPanel::DesignBrushSettingsPanel(Props props, QWidget* parent)
    : QWidget(parent), props_(std::move(props)), brush_(props_.brush) {
  setObjectName(QStringLiteral("brush-settings-panel"));
  colonna_ = new QVBoxLayout(this);
  colonna_->setContentsMargins(0, 0, 0, 0);
  colonna_->setSpacing(6);
  if (!props_.advancedOnly) {
    titolo_ = settings_kit::makeLabel(QString(), 14, QFont::Bold, settings_kit::text(0.9), this);
    colonna_->addWidget(titolo_);
    anteprima_ = new DesignBrushStrokePreview(brush_, props_.previewColor, 72, this);
    colonna_->addWidget(anteprima_);
    streamline_ = _slider(
        testoPannello(QStringLiteral("design.brush_streamline")), brush_.streamline, 0, 1,
        [this](double v) {
          StampBrush next = brush_;
          next.streamline = v;
          _patch(next);
        },
        QStringLiteral("brush-streamline"));
    colonna_->addWidget(streamline_);
    auto* fold = new RigaPiega([this] { setAvanzateAperte(!aperto_); }, this);
    piega_ = fold;
    colonna_->addWidget(fold);
  }
  _costruisciAvanzati();
  _mostra();
}

CursoreAvanzato* DesignBrushSettingsPanel::_slider(const QString& label, double value, double min, double max,
                                                   std::function<void(double)> onMove, const QString& chiave,
                                                   std::function<std::optional<QString>(double)> testo) {
  return new CursoreAvanzato(label, value, min, max, std::move(onMove), std::move(testo), chiave, this);
}

void DesignBrushSettingsPanel::_costruisciAvanzati() {
  if (avanzati_) {
    avanzati_->hide();
    avanzati_->setParent(nullptr);
    avanzati_->deleteLater();
  }
  correzione_ = nullptr;
  spaziatura_ = flusso_ = dispersione_ = variazione_ = rotazione_ = nullptr;
  avanzati_ = new QWidget(this);
  avanzati_->setObjectName(QStringLiteral("brush-avanzate"));
  auto* column = new QVBoxLayout(avanzati_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(settings_kit::makeLabel(testoPannello(QStringLiteral("design.avanzate_traccia")), 12,
                                            QFont::DemiBold, settings_kit::text(0.86), avanzati_));
  if (props_.taraturaFissa) {
    QLabel* note = settings_kit::makeLabel(testoPannello(QStringLiteral("design.avanzate_taratura_fissa")),
                                           11, QFont::Normal, settings_kit::text(0.55), avanzati_);
    note->setObjectName(QStringLiteral("avanzate-taratura-fissa"));
    note->setWordWrap(true);
    column->addWidget(note);
    colonna_->addWidget(avanzati_);
    return;
  }
  correzione_ = new PennelloCorrezioneModi(
      brush_, [this](const StampBrush& b) { _patch(b); }, avanzati_);
  column->addWidget(correzione_);
  const auto write = [this](auto field) {
    return [this, field](double v) {
      StampBrush next = brush_;
      next.*field = v;
      _patch(next);
    };
  };
  if (props_.spaziaturaAgisce) {
    spaziatura_ =
        _slider(testoPannello(QStringLiteral("design.brush_spacing")), brush_.spacing, 0.01, 0.4,
                write(&StampBrush::spacing), QStringLiteral("avanzate-spaziatura"), [](double v) {
                  return std::optional(S::current()->t(QStringLiteral("design.avanzate_della_punta"),
                                                       {{QStringLiteral("n"), *percentuale(v)}}));
                });
    column->addWidget(spaziatura_);
  }
  flusso_ = _slider(testoPannello(QStringLiteral("design.brush_flow")), brush_.flow, 0.05, 1,
                    write(&StampBrush::flow), QStringLiteral("avanzate-flusso"), percentuale);
  dispersione_ = _slider(testoPannello(QStringLiteral("design.brush_scatter")), brush_.scatter, 0, 0.6,
                         write(&StampBrush::scatter), QStringLiteral("avanzate-dispersione"), percentuale);
  variazione_ = _slider(testoPannello(QStringLiteral("design.brush_size_jitter")), brush_.sizeJitter, 0, 0.6,
                        write(&StampBrush::sizeJitter), QStringLiteral("avanzate-variazione"), percentuale);
  rotazione_ = _slider(
      testoPannello(QStringLiteral("design.brush_angle_jitter")), 0, 0, 1,
      [this](double v) {
        StampBrush next = brush_;
        next.angleJitter = v * std::numbers::pi;
        _patch(next);
      },
      QStringLiteral("avanzate-rotazione"),
      [](double v) { return std::optional(QString::number(std::lround(v * 180)) + QStringLiteral("°")); });
  for (QWidget* w : {static_cast<QWidget*>(flusso_), static_cast<QWidget*>(dispersione_),
                     static_cast<QWidget*>(variazione_), static_cast<QWidget*>(rotazione_)})
    column->addWidget(w);
  colonna_->addWidget(avanzati_);
}

double DesignBrushSettingsPanel::giroDelChevron() const {
  return piega_ ? static_cast<const RigaPiega*>(piega_)->giroDelChevron() : 0.0;
}

void DesignBrushSettingsPanel::setAvanzateAperte(bool aperto) {
  aperto_ = aperto;
  _mostra();
}

void DesignBrushSettingsPanel::setProps(Props props) {
  const bool otherBrush = props.brush.id != brush_.id;
  const bool rebuild =
      props.taraturaFissa != props_.taraturaFissa || props.spaziaturaAgisce != props_.spaziaturaAgisce;
  if (otherBrush) aperto_ = false;
  if (otherBrush || !stessiValoriDelPannello(props.brush, brush_)) brush_ = props.brush;
  props_ = std::move(props);
  if (rebuild) _costruisciAvanzati();
  _mostra();
}

void DesignBrushSettingsPanel::_patch(const StampBrush& brush) {
  brush_ = brush;
  _mostra();
  if (props_.onChanged) props_.onChanged(brush_);
}

void DesignBrushSettingsPanel::_mostra() {
  if (titolo_) {
    const QString title = props_.title.value_or(brush_.name);
    titolo_->setText(titolo_->fontMetrics().elidedText(title, Qt::ElideRight, std::max(80, width())));
    titolo_->setToolTip(title);
  }
  if (anteprima_) anteprima_->setBrush(brush_, props_.previewColor);
  if (streamline_) streamline_->setValore(brush_.streamline);
  if (piega_) static_cast<RigaPiega*>(piega_)->setAperta(aperto_);
  avanzati_->setVisible(props_.advancedOnly || aperto_);
  if (correzione_) correzione_->setBrush(brush_);
  if (spaziatura_) spaziatura_->setValore(brush_.spacing);
  if (flusso_) flusso_->setValore(brush_.flow);
  if (dispersione_) dispersione_->setValore(brush_.scatter);
  if (variazione_) variazione_->setValore(brush_.sizeJitter);
  if (rotazione_) rotazione_->setValore(std::clamp(brush_.angleJitter / std::numbers::pi, 0.0, 1.0));
}

}  // namespace orv::ui
