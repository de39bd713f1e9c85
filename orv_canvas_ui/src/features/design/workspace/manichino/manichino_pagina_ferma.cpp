#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_pagina_ferma.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_layer_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr double kAltezzaPillola = 32;
constexpr double kMarginePillola = 16;

QString etichettaZona(ManichinoMotherZone zone) {
  return S::current()->t(zone == ManichinoMotherZone::rig ? QStringLiteral("workspace.manichino_zone_rig")
                                                          : QStringLiteral("workspace.manichino_zone_mesh"));
}

QFont fontPillola(const QFont& base) {
  QFont f = base;
  f.setPixelSize(13);
  f.setWeight(QFont::DemiBold);
  return f;
}

}  // namespace

const std::vector<ManichinoMotherZone>& manichinoPageZones() {
  static const std::vector<ManichinoMotherZone> zones{ManichinoMotherZone::rig};
  return zones;
}

ManichinoPaginaFerma::_Segmento::_Segmento(std::uint32_t accent, QWidget* parent)
    : QWidget(parent), accent_(accent) {
  setObjectName(QStringLiteral("manichino-segmento"));
  setCursor(Qt::PointingHandCursor);
}

void ManichinoPaginaFerma::_Segmento::setZone(ManichinoMotherZone active,
                                              std::function<void(ManichinoMotherZone)> onSelectZone) {
  active_ = active;
  onSelectZone_ = std::move(onSelectZone);
  update();
}

void ManichinoPaginaFerma::_Segmento::tap(ManichinoMotherZone zone) {
  if (zone != active_ && onSelectZone_) onSelectZone_(zone);
}

QRectF ManichinoPaginaFerma::_Segmento::pill(int index) const {
  const QFontMetricsF metrics(fontPillola(font()));
  double x = 4;
  const std::vector<ManichinoMotherZone>& zones = manichinoPageZones();
  for (int i = 0; i < index; ++i)
    x += metrics.horizontalAdvance(etichettaZona(zones[std::size_t(i)])) + 2 * kMarginePillola;
  const double w = metrics.horizontalAdvance(etichettaZona(zones[std::size_t(index)])) + 2 * kMarginePillola;
  return QRectF(x, (height() - kAltezzaPillola) / 2, w, kAltezzaPillola);
}

QSize ManichinoPaginaFerma::_Segmento::sizeHint() const {
  const std::vector<ManichinoMotherZone>& zones = manichinoPageZones();
  const QRectF last = pill(int(zones.size()) - 1);
  return QSize(int(std::ceil(last.right() + 4)), int(kAltezzaPillola + 8));
}

void ManichinoPaginaFerma::_Segmento::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor accent = QColor::fromRgba(accent_);
  painter.setPen(QPen(QColor(0xD6, 0xE4, 0xF0), 1));
  painter.setBrush(QColor(255, 255, 255, 245));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
  painter.setFont(fontPillola(font()));
  const std::vector<ManichinoMotherZone>& zones = manichinoPageZones();
  for (int i = 0; i < int(zones.size()); ++i) {
    const QRectF box = pill(i);
    const bool on = zones[std::size_t(i)] == active_;
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? accent : QColor(Qt::transparent));
    painter.drawRoundedRect(box, kAltezzaPillola / 2, kAltezzaPillola / 2);
    painter.setPen(on ? QColor(Qt::white) : QColor(0x1C, 0x1C, 0x1E));
    painter.drawText(box, Qt::AlignCenter, etichettaZona(zones[std::size_t(i)]));
  }
}

void ManichinoPaginaFerma::_Segmento::mouseReleaseEvent(QMouseEvent* event) {
  const std::vector<ManichinoMotherZone>& zones = manichinoPageZones();
  for (int i = 0; i < int(zones.size()); ++i) {
    if (pill(i).contains(event->position())) tap(zones[std::size_t(i)]);
  }
}

ManichinoPaginaFerma::ManichinoPaginaFerma(std::uint32_t accent, QWidget* parent)
    : QWidget(parent), accent_(accent) {
  setObjectName(QStringLiteral("manichino-pagina-ferma"));
  column_ = new QScrollArea(this);
  column_->setObjectName(QStringLiteral("manichino-colonna-livelli"));
  column_->setFrameShape(QFrame::NoFrame);
  column_->setWidgetResizable(false);
  column_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column_->setAlignment(Qt::AlignTop | Qt::AlignRight);
  column_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  column_->viewport()->setAutoFillBackground(false);
  segmento_ = new _Segmento(accent_, this);
  layersButton_ = new _TastoLivelli(
      accent_, false, [this] { toggleLayers(); }, this);
}

void ManichinoPaginaFerma::setZoneCard(QWidget* card) {
  card_ = card;
  if (card_) {
    card_->setParent(this);
    card_->show();
  }
  dispone();
}

void ManichinoPaginaFerma::setLayerPanel(QWidget* panel) {
  if (panel_ == panel) return;
  if (panel_) column_->takeWidget();
  panel_ = panel;
  if (panel_) column_->setWidget(panel_);
  dispone();
}

QWidget* ManichinoPaginaFerma::layerColumn() const {
  return column_;
}

void ManichinoPaginaFerma::setZone(ManichinoMotherZone active,
                                   std::function<void(ManichinoMotherZone)> onSelectZone) {
  segmento_->setZone(active, std::move(onSelectZone));
}

void ManichinoPaginaFerma::toggleLayers() {
  layersOpen_ = !layersOpen_;
  layersButton_->setShown(layersOpen_);
  dispone();
}

void ManichinoPaginaFerma::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dispone();
}

void ManichinoPaginaFerma::dispone() {
  const ManichinoPageLayout l = layout();
  if (card_) card_->setGeometry(l.pageBox.toAlignedRect());
  // The top row: the switch centred in the free width, the layers button on a narrow page.
  const QSize seg = segmento_->sizeHint();
  const QRectF row = l.topRow;
  segmento_->setGeometry(int(row.center().x() - seg.width() / 2.0),
                         int(row.center().y() - seg.height() / 2.0), seg.width(), seg.height());
  segmento_->raise();
  layersButton_->setVisible(l.narrow);
  layersButton_->move(int(row.right() - layersButton_->width()), int(row.top()));
  layersButton_->raise();
  const bool columnShown = panel_ && (!l.narrow || layersOpen_);
  column_->setVisible(columnShown);
  if (!columnShown) return;
  column_->setGeometry(l.layerColumn.toAlignedRect());
  panel_->adjustSize();
  column_->raise();
}

}  // namespace orv::ui
