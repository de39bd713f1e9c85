#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_zone.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_select_overlay.h"
#include "orv_canvas_ui/src/features/mannequin/articola_sulla_vista.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/with_opacity.h"

namespace orv::ui {

namespace {

constexpr int kSpinner = 28;
constexpr int kCorner = 14;

QString zoneKey(ManichinoMotherZone zone, bool hint) {
  const QString base = zone == ManichinoMotherZone::rig ? QStringLiteral("workspace.manichino_zone_rig")
                                                        : QStringLiteral("workspace.manichino_zone_mesh");
  return hint ? base + QStringLiteral("_hint") : base;
}

}  // namespace

ManichinoZoneActivePill::ManichinoZoneActivePill(std::uint32_t accent, std::function<void()> onTap,
                                                 QWidget* parent)
    : QWidget(parent), accent_(accent), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("manichino-zona-pillola"));
  setCursor(Qt::PointingHandCursor);
}

void ManichinoZoneActivePill::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  updateGeometry();
  update();
}

QSize ManichinoZoneActivePill::sizeHint() const {
  QFont f = font();
  f.setPixelSize(11);
  const QString text = S::current()->t(active_ ? QStringLiteral("workspace.manichino_active_zone_hint")
                                               : QStringLiteral("workspace.manichino_activate_zone"));
  return QSize(QFontMetrics(f).horizontalAdvance(text) + 38, 26);
}

void ManichinoZoneActivePill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(active_ ? QPen(Qt::NoPen) : QPen(withAlpha(accent_, 0.35), 1));
  painter.setBrush(active_ ? withAlpha(accent_, 0.10) : QColor(Qt::transparent));
  painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  const QPointF dot(14, height() / 2.0);
  painter.setPen(QPen(withAlpha(accent_, 1), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(dot, 6, 6);
  if (active_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(accent_, 1));
    painter.drawEllipse(dot, 3, 3);
  }
  QFont f = font();
  f.setPixelSize(11);
  f.setBold(active_);
  painter.setFont(f);
  painter.setPen(withAlpha(accent_, 1));
  painter.drawText(QRectF(26, 0, width() - 30, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   S::current()->t(active_ ? QStringLiteral("workspace.manichino_active_zone_hint")
                                           : QStringLiteral("workspace.manichino_activate_zone")));
}

void ManichinoZoneActivePill::mouseReleaseEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

ManichinoZoneCard::ManichinoZoneCard(ManichinoZoneCardInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("manichino-zona-") + manichinoMotherZoneName(inputs_.zone));
  const std::shared_ptr<const S> testi = S::current();
  title_ = new QLabel(testi->t(zoneKey(inputs_.zone, false)), this);
  QFont bold = title_->font();
  bold.setBold(true);
  bold.setPixelSize(14);
  title_->setFont(bold);
  hint_ = new QLabel(testi->t(zoneKey(inputs_.zone, true)), this);
  QFont small = hint_->font();
  small.setPixelSize(11);
  hint_->setFont(small);
  hint_->setStyleSheet(QStringLiteral("color: rgba(13,17,23,0.6);"));
  pill_ = new ManichinoZoneActivePill(
      inputs_.accent,
      [this] {
        if (inputs_.onActivate) inputs_.onActivate();
      },
      this);
  pill_->setActive(inputs_.isActive);
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("manichino-zona-corpo"));
  disegno_ = new ManichinoZoneDrawing(body_);
  spinner_.setInterval(16);
  connect(&spinner_, &QTimer::timeout, this, [this] {
    turn_ = (turn_ + 8) % 360;
    body_->update();
  });
  rebuildBody();
}

ManichinoZoneCard::~ManichinoZoneCard() {
  // The view and the handles listen to the body: they go before it can.
  delete giunti_;
  delete vista_;
  if (ascoltato_) ascoltato_->removeListener(ascolto_);
  if (pittore_) pittore_->motoreTela.removeListener(ascoltoPittore_);
}

void ManichinoZoneCard::setInputs(ManichinoZoneCardInputs inputs) {
  const bool modeChanged = inputs.interactMode != inputs_.interactMode;
  inputs_ = std::move(inputs);
  pill_->setActive(inputs_.isActive);
  rebuildBody();
  if (modeChanged && inputs_.onInteractModeChanged) inputs_.onInteractModeChanged();
}

void ManichinoZoneCard::turnBody(const PassoADueDita& step) {
  MagliaInterna* body = inputs_.body;
  if (!body) return;
  const QSizeF size = body->riquadro();
  giraColPasso(
      step, [body](double yaw, double pitch) { body->gira(yaw, pitch); },
      [body](double ratio) { body->ingrandisci(body->camera().zoom * ratio); },
      std::min(size.width(), size.height()));
}

void ManichinoZoneCard::rebuildBody() {
  if (ascoltato_ != inputs_.body) {
    if (ascoltato_) ascoltato_->removeListener(ascolto_);
    ascoltato_ = inputs_.body;
    ascolto_ = ascoltato_ ? ascoltato_->addListener([this] {
      // A body that became ready (or went) swaps the spinner and the view.
      if (bool(vista_) != (inputs_.body && inputs_.body->pronta())) rebuildBody();
    })
                          : 0;
  }
  if (pittore_ != inputs_.drawing.uvPaint) {
    if (pittore_) pittore_->motoreTela.removeListener(ascoltoPittore_);
    pittore_ = inputs_.drawing.uvPaint;
    ascoltoPittore_ = pittore_ ? pittore_->motoreTela.addListener([this] { rebuildBody(); }) : 0;
  }
  // The view shows the skin painter's engine on the body: a new engine, a new view.
  const std::shared_ptr<MotoreGpu> motore = pittore_ ? pittore_->motoreTela.value() : nullptr;
  if (vista_ && motore != motoreMostrato_) {
    delete giunti_;
    giunti_ = nullptr;
    delete vista_;
    vista_ = nullptr;
  }
  const bool ready = inputs_.body && inputs_.body->pronta();
  const bool drawing =
      inputs_.drawing.drawTool == DrawTool::pen || inputs_.drawing.drawTool == DrawTool::eraser;
  if (ready && !vista_) {
    motoreMostrato_ = motore;
    vista_ = new MagliaInternaVista(*inputs_.body, inputs_.accent, kViewGround, !drawing, motore, body_);
    vista_->setObjectName(QStringLiteral("manichino-zona-vista"));
    vista_->show();
  } else if (!ready && vista_) {
    delete vista_;
    vista_ = nullptr;
  }
  if (vista_) vista_->impostaOrbita(!drawing);
  const bool pose = ready && inputs_.interactMode == ManichinoInteractMode::pose;
  if (pose && !giunti_) {
    giunti_ = new ArticolaSullaVista(*inputs_.body, body_);
    giunti_->show();
  } else if (!pose && giunti_) {
    delete giunti_;
    giunti_ = nullptr;
  }
  if (ready) {
    spinner_.stop();
  } else if (!spinner_.isActive()) {
    spinner_.start();
  }
  ManichinoZoneDrawInputs draw = inputs_.drawing;
  draw.onPasso = [this](const PassoADueDita& step) { turnBody(step); };
  disegno_->setInputs(std::move(draw));
  disegno_->raise();
  rebuildSelection();
  layoutBody();
}

void ManichinoZoneCard::rebuildSelection() {
  ManichinoZoneSheets* sheets = inputs_.drawing.sheets;
  // The layer keeps its gesture across rebuilds; it goes with the select tool, or when the
  // zone's sheets are others. A rebuild may come from its own change: it leaves after that.
  if (selezione_ && (!inputs_.selectMode || &selezione_->sheets() != sheets)) {
    selezione_->hide();
    selezione_->deleteLater();
    selezione_ = nullptr;
  }
  if (!inputs_.selectMode || !sheets) return;
  if (!selezione_) {
    selezione_ = new ManichinoZoneSelectOverlay(
        inputs_.accent, *sheets,
        [this] {
          if (inputs_.drawing.onZoneSheetsChanged) inputs_.drawing.onZoneSheetsChanged();
        },
        [this] {
          if (inputs_.onActivate) inputs_.onActivate();
        },
        body_);
    selezione_->setObjectName(QStringLiteral("manichino-zona-selezione"));
    selezione_->show();
  }
  selezione_->setPageScale(inputs_.drawing.pageScale);
  selezione_->raise();
  selezione_->update();
}

void ManichinoZoneCard::layoutBody() {
  const int header = kHeader;
  title_->setGeometry(16, 8, std::max(0, width() - 32 - pill_->sizeHint().width()), 20);
  hint_->setGeometry(16, 28, std::max(0, width() - 32 - pill_->sizeHint().width()), 16);
  const QSize pill = pill_->sizeHint();
  pill_->setGeometry(width() - 12 - pill.width(), (header - pill.height()) / 2, pill.width(), pill.height());
  body_->setGeometry(1, header, std::max(0, width() - 2), std::max(0, height() - header - 1));
  const QRect inside = body_->rect();
  if (vista_) vista_->setGeometry(inside);
  if (giunti_) giunti_->setGeometry(inside);
  disegno_->setGeometry(inside);
  if (selezione_) selezione_->setGeometry(inside);
}

void ManichinoZoneCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutBody();
}

void ManichinoZoneCard::mouseReleaseEvent(QMouseEvent* event) {
  // A tap anywhere in the header makes the zone active.
  if (event->position().y() < kHeader && inputs_.onActivate) inputs_.onActivate();
}

void ManichinoZoneCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 14));
  painter.drawRoundedRect(card.translated(0, 1), kCorner, kCorner);
  painter.setBrush(Qt::white);
  painter.setPen(QPen(QColor(0, 0, 0, 15), 1));
  painter.drawRoundedRect(card, kCorner, kCorner);
  // The body's ground under the view: light grey with the spinner while it loads.
  const QRectF ground = QRectF(body_->geometry());
  QPainterPath clip;
  clip.addRoundedRect(ground.adjusted(0, 0, 0, 0), kCorner - 1, kCorner - 1);
  painter.setClipPath(clip);
  painter.fillRect(ground.adjusted(0, 0, 0, kCorner), QColor(0xE9, 0xED, 0xF2));
  painter.fillRect(ground.adjusted(0, 0, 0, -kCorner), QColor(0xE9, 0xED, 0xF2));
  painter.setClipping(false);
  if (!vista_) {
    QPen pen(withAlpha(inputs_.accent, 1), 2.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QPointF c = ground.center();
    painter.drawArc(
        QRectF(c.x() - kSpinner / 2.0 + 1.25, c.y() - kSpinner / 2.0 + 1.25, kSpinner - 2.5, kSpinner - 2.5),
        -turn_ * 16, 270 * 16);
  }
}

}  // namespace orv::ui
