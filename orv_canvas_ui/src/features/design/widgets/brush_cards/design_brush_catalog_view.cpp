#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_catalog_view.h"

#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/theme/orv_colors.h"

namespace orv::ui {
namespace {

// The light cards of the editor's popups keep dark text whatever the theme.
constexpr QRgb kLightText = 0xFF1F2937;
constexpr QRgb kLightMuted = 0xFF6B7280;
constexpr QRgb kLightAccent = 0xFF2563EB;

QColor textColour(bool light, const QWidget* w) {
  return light ? QColor::fromRgba(kLightText) : OrvColors::orvTextPrimary(w);
}
QColor mutedColour(bool light, const QWidget* w) {
  return light ? QColor::fromRgba(kLightMuted) : OrvColors::orvTextMuted(w);
}
QColor accentColour(bool, const QWidget*) {
  return QColor::fromRgba(kLightAccent);
}

QLabel* sectionHeading(const QString& title, bool light, QWidget* parent) {
  auto* heading = new QLabel(title.toUpper(), parent);
  QFont font = heading->font();
  font.setPointSizeF(8);
  font.setBold(true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  heading->setFont(font);
  QPalette palette = heading->palette();
  palette.setColor(QPalette::WindowText, mutedColour(light, parent));
  heading->setPalette(palette);
  return heading;
}

}  // namespace

std::vector<DesignBrushSection> remapDesignBrushSections(const std::vector<DesignBrushSection>& sections,
                                                         const std::function<bool(const QString&)>& selected,
                                                         const std::function<void(const QString&)>& pick) {
  std::vector<DesignBrushSection> out;
  out.reserve(sections.size());
  for (const DesignBrushSection& section : sections) {
    DesignBrushSection copy{section.title, {}};
    for (const DesignBrushTileData& tile : section.tiles) {
      DesignBrushTileData t = tile;
      t.selected = selected && selected(tile.id);
      t.onTap = [pick, id = tile.id] {
        if (pick) pick(id);
      };
      t.hasSettings = false;
      copy.tiles.push_back(std::move(t));
    }
    out.push_back(std::move(copy));
  }
  return out;
}

QString formatNeedleMm(const QString& languageCode, double diameterMm) {
  const QString primary = languageCode.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
  QString text = QString::number(std::isfinite(diameterMm) ? diameterMm : 0.0, 'f', 2);
  if (primary != QLatin1String("en")) text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text + QStringLiteral(" mm");
}

QString needleTileLabel(int count, NeedleFamily family, const QString& languageCode, double diameterMm) {
  return familyDisplayCode(family) + QLatin1Char(' ') + QString::number(count) + QStringLiteral(" · ") +
         formatNeedleMm(languageCode, diameterMm);
}

int needleTileCount(NeedleFamily family, bool simulation) {
  const std::vector<int> counts = availableCounts(family);
  if (counts.empty()) return 0;
  return simulation ? counts[counts.size() / 2] : counts.front();
}

QString lineCorrectionPercent(double value) {
  const double v = std::isfinite(value) ? value : 0.0;
  return QString::number(static_cast<long long>(std::round(v * 100))) + QLatin1Char('%');
}

DesignBrushCatalogView::DesignBrushCatalogView(Props props, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("brush-catalog-view"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  bool first = true;
  for (const DesignBrushSection& section : props.sections) {
    if (section.tiles.empty()) continue;
    if (!first) column->addSpacing(10);
    first = false;
    column->addWidget(sectionHeading(section.title, props.lightCard, this));
    column->addSpacing(4);
    for (const DesignBrushTileData& tile : section.tiles)
      column->addWidget(
          new DesignBrushTile(tile, props.onOpenSettings, props.settingsTooltip, props.lightCard, this));
  }
}

DesignBrushTile::DesignBrushTile(DesignBrushTileData tile, std::function<void(const QString&)> onOpenSettings,
                                 const QString& settingsTooltip, bool lightCard, QWidget* parent)
    : QWidget(parent),
      tile_(std::move(tile)),
      onOpenSettings_(std::move(onOpenSettings)),
      lightCard_(lightCard) {
  setObjectName(QStringLiteral("brush-tile-") + tile_.id);
  setMinimumHeight(44);
  setCursor(Qt::PointingHandCursor);
  // The settings button is drawn and hit-tested by the row itself: a child button per row
  // would double what the chooser costs to open.
  if (tile_.hasSettings) setToolTip(settingsTooltip);
}

bool DesignBrushTile::onSettingsButton(QPointF at) const {
  return tile_.hasSettings && at.x() >= width() - kSettingsSide;
}

QSize DesignBrushTile::sizeHint() const {
  return {240, tile_.description ? 52 : 44};
}

void DesignBrushTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = accentColour(lightCard_, this);
  const QRectF box = QRectF(rect()).adjusted(0.5, 1.5, -0.5, -1.5);
  if (tile_.selected) {
    QColor tint = accent;
    tint.setAlphaF(0.12);
    p.setBrush(tint);
    p.setPen(QPen(accent, 1.2));
    p.drawRoundedRect(box, 10, 10);
  }
  const int right = width() - (tile_.hasSettings ? kSettingsSide : 8);
  QFont font = this->font();
  p.setPen(textColour(lightCard_, this));
  p.drawText(QRectF(8, 0, 24, height()), Qt::AlignCenter, tile_.icon);
  font.setBold(tile_.selected);
  p.setFont(font);
  const int textLeft = 40;
  const int checkRoom = tile_.selected ? 20 : 0;
  const QRectF labelBox(textLeft, 0, right - textLeft - checkRoom,
                        tile_.description ? height() / 2.0 + 4 : height());
  p.drawText(labelBox, (tile_.description ? Qt::AlignBottom : Qt::AlignVCenter) | Qt::AlignLeft,
             p.fontMetrics().elidedText(tile_.label, Qt::ElideRight, int(labelBox.width())));
  if (tile_.description) {
    QFont small = this->font();
    small.setPointSizeF(small.pointSizeF() * 0.82);
    p.setFont(small);
    p.setPen(mutedColour(lightCard_, this));
    const QRectF descBox(textLeft, height() / 2.0 + 4, labelBox.width(), height() / 2.0 - 4);
    p.drawText(descBox, Qt::AlignTop | Qt::AlignLeft,
               p.fontMetrics().elidedText(*tile_.description, Qt::ElideRight, int(descBox.width())));
  }
  if (tile_.selected) {
    p.setPen(accent);
    p.setFont(this->font());
    p.drawText(QRectF(right - 20, 0, 20, height()), Qt::AlignCenter, QStringLiteral("✓"));
  }
  if (tile_.hasSettings) {
    p.setPen(mutedColour(lightCard_, this));
    p.setFont(this->font());
    p.drawText(QRectF(width() - kSettingsSide, 0, kSettingsSide, height()), Qt::AlignCenter,
               QStringLiteral("⋯"));
  }
}

void DesignBrushTile::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressedAtMs_ = QDateTime::currentMSecsSinceEpoch();
}

void DesignBrushTile::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressedAtMs_ < 0) return;
  const qint64 held = QDateTime::currentMSecsSinceEpoch() - pressedAtMs_;
  pressedAtMs_ = -1;
  if (!rect().contains(event->position().toPoint())) return;
  if (onSettingsButton(event->position()) || (held >= kLongPressMs && tile_.hasSettings)) {
    if (onOpenSettings_) onOpenSettings_(tile_.id);
    return;
  }
  // The action may rebuild the popup that holds this tile.
  if (const auto tap = tile_.onTap) tap();
}

DesignBrushChip::DesignBrushChip(bool lightCard, QString label, std::function<void()> onTap, bool selected,
                                 QWidget* parent)
    : QWidget(parent),
      lightCard_(lightCard),
      label_(std::move(label)),
      onTap_(std::move(onTap)),
      selected_(selected) {
  setObjectName(QStringLiteral("brush-chip-") + label_);
  setMinimumHeight(34);
  setCursor(Qt::PointingHandCursor);
}

QSize DesignBrushChip::sizeHint() const {
  return {fontMetrics().horizontalAdvance(label_) + 24, 34};
}

void DesignBrushChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = accentColour(lightCard_, this);
  const double line = selected_ ? 1.5 : 1.0;
  const QRectF box = QRectF(rect()).adjusted(line, line, -line, -line);
  p.setPen(QPen(selected_ ? accent : mutedColour(lightCard_, this), line));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box, 9, 9);
  QFont font = this->font();
  font.setBold(selected_);
  p.setFont(font);
  p.setPen(selected_ ? accent : textColour(lightCard_, this));
  p.drawText(rect(), Qt::AlignCenter, label_);
}

void DesignBrushChip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (const auto tap = onTap_) tap();
}

}  // namespace orv::ui
