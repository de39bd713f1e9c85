#include "orv_canvas_ui/src/features/design/widgets/brush_cards/needle_picker_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/theme/app_theme.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/with_opacity.h"
#include "orv_design_core/src/brushes/needle_track_config.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

constexpr int kCardWidth = 92;
constexpr int kStripHeight = 96;
constexpr QRgb kBaselineColour = 0xFF6B7280;
constexpr QRgb kNeedleColour = 0xFF374151;

// The six colours the picker takes from the theme in force at `w`.
struct PickerColours {
  QColor accent, border, card, text, secondary, muted;
  bool dark = false;
};

PickerColours pickerColours(const QWidget* w) {
  const ThemeBrightness brightness = AppTheme::brightnessAt(w);
  const AppThemeData theme = AppTheme::_buildTheme(brightness);
  const OrvPalette& palette = orvPalette(brightness);
  PickerColours c;
  c.dark = brightness == ThemeBrightness::dark;
  c.accent = theme.colorScheme.primary;
  c.border = palette.border.isValid() ? palette.border : theme.colorScheme.onBackground;
  c.card = palette.card.isValid() ? palette.card : theme.colorScheme.surface;
  c.text = theme.colorScheme.onSurface;
  c.secondary = c.text;
  c.secondary.setAlphaF(0.72);
  c.muted = c.text;
  c.muted.setAlphaF(0.55);
  return c;
}

QLabel* pickerLabel(const QString& text, double size, QFont::Weight weight, const QColor& colour,
                    QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSizeF(size * 0.75);
  font.setWeight(weight);
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
  return label;
}

// The dialog's card: its rounded fill, then the header, the divider and the sections.
class NeedlePickerCard final : public QWidget {
 public:
  explicit NeedlePickerCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("needle-picker"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A soft shadow under the raised card.
    for (int i = 6; i >= 1; --i) {
      p.setBrush(QColor(0, 0, 0, 6));
      p.drawRoundedRect(QRectF(rect()).adjusted(-i / 2.0, 0, i / 2.0, i), 14 + i / 2.0, 14 + i / 2.0);
    }
    p.setBrush(QColor::fromRgba(pickerColours(this).dark ? 0xFF22222C : 0xFFF2F2F6));
    p.drawRoundedRect(QRectF(rect()), 14, 14);
  }
};

// The page over the whole window: the card at the top centre, resized with the window.
class NeedlePickerPage final : public QWidget {
 public:
  NeedlePickerPage(NeedlePickerCard* card, QWidget* content) : card_(card), content_(content) {
    setObjectName(QStringLiteral("needle-picker-page"));
    setAttribute(Qt::WA_NoSystemBackground);
    card_->setParent(this);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const QSizeF limits = needlePickerCardLimits(size());
    const int w = int(std::round(limits.width()));
    // The header and divider above the sections' own height, up to the limit.
    const int h = std::min(int(std::floor(limits.height())), 58 + content_->sizeHint().height());
    card_->setGeometry((width() - w) / 2, 48, w, h);
  }

 private:
  NeedlePickerCard* card_;
  QWidget* content_;
};

}  // namespace

std::vector<NeedlePickerSectionData> needlePickerSections(const NeedlePickerStrings& strings) {
  using P = TattooNeedlePreset;
  return {
      {strings.liner, {P::rl3, P::rl5, P::rl7, P::rl9, P::rl11, P::rl14}},
      {strings.shader, {P::rs5, P::rs7, P::rs9, P::rs11, P::rs14, P::rs18}},
      {strings.roundMagnum,
       {P::rm7, P::rm9, P::rm11, P::rm13, P::rm15, P::rm17, P::rm19, P::rm21, P::rm23, P::rm25, P::rm27,
        P::rm31, P::rm35, P::rm41, P::rm49}},
      {strings.magnum,
       {P::mg5, P::mg7, P::mg9, P::mg11, P::mg13, P::mg15, P::mg17, P::mg19, P::mg23, P::mg27, P::mg31}},
      {strings.flat, {P::fl5, P::fl7, P::fl9, P::fl11, P::fl13, P::fl15}},
  };
}

QSizeF needlePickerCardLimits(QSizeF screen) {
  return {std::clamp(screen.width() - 16, 0.0, 560.0), std::max(0.0, screen.height() * 0.55)};
}

void NeedleFootprintPainter::paint(Canvas& canvas, QSizeF size) const {
  const double w = size.width();
  const double h = size.height();
  const double y0 = 0.62 * h;
  canvas.drawLine(QPointF(4, y0), QPointF(w - 4, y0), CanvasPaint::stroke(kBaselineColour, 1.2, Qt::FlatCap));
  const double spread = barSpreadPx(preset_);
  for (const NeedleTrackConfig& needle : trackConfigs(preset_)) {
    const double dx = std::clamp(needle.lateral * spread * 2.8, -0.44 * w, 0.44 * w);
    const QPointF centre(w / 2 + dx, y0 - 3 - (needle.alongOffset * 10 + needle.depth * 10));
    const double radius = std::clamp(needle.sizeMul * 2, 1.1, 3.2);
    CanvasPaint dot = CanvasPaint::fill(kNeedleColour);
    dot.setAlpha(std::clamp(needle.opacityMul * 0.45 + 0.45, 0.2, 1.0));
    canvas.drawCircle(centre, radius, dot);
  }
}

NeedleStripCard::NeedleStripCard(TattooNeedlePreset preset, bool selected, std::function<void()> onTap,
                                 QWidget* parent)
    : QWidget(parent), preset_(preset), selected_(selected), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("needle-card-") + presetName(preset));
  setFixedSize(kCardWidth, kStripHeight);
  setCursor(Qt::PointingHandCursor);
  setToolTip(label(preset));
}

void NeedleStripCard::paintEvent(QPaintEvent*) {
  const PickerColours c = pickerColours(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double line = selected_ ? 2 : 1;
  p.setPen(QPen(selected_ ? c.accent : c.border, line));
  p.setBrush(selected_ ? withAlpha(c.accent, 0.08) : withAlpha(c.card, 0.5));
  p.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), 10, 10);

  QFont labelFont = font();
  labelFont.setPointSizeF(10 * 0.75);
  labelFont.setWeight(selected_ ? QFont::Bold : QFont::DemiBold);
  QFont codeFont = font();
  codeFont.setPointSizeF(8 * 0.75);
  codeFont.setWeight(QFont::DemiBold);
  const int labelH = QFontMetrics(labelFont).height();
  const int codeH = QFontMetrics(codeFont).height();
  const QRect inner = rect().adjusted(6, 6, -6, -6);
  const int drawingH = std::max(1, inner.height() - 4 - labelH - codeH);

  const qreal ratio = devicePixelRatioF();
  QImage footprint(QSize(int(std::ceil(inner.width() * ratio)), int(std::ceil(drawingH * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
  footprint.fill(Qt::transparent);
  {
    QPainterCanvas canvas(footprint);
    canvas.scale(ratio, ratio);
    NeedleFootprintPainter(preset_).paint(canvas, QSizeF(inner.width(), drawingH));
  }
  footprint.setDevicePixelRatio(ratio);
  p.drawImage(inner.topLeft(), footprint);

  p.setFont(labelFont);
  p.setPen(selected_ ? c.accent : c.secondary);
  const QRect labelBox(inner.left(), inner.top() + drawingH + 4, inner.width(), labelH);
  p.drawText(labelBox, Qt::AlignCenter,
             QFontMetrics(labelFont).elidedText(label(preset_), Qt::ElideRight, inner.width()));
  p.setFont(codeFont);
  p.setPen(c.muted);
  p.drawText(QRect(inner.left(), labelBox.bottom() + 1, inner.width(), codeH), Qt::AlignCenter,
             industryCode(preset_));
}

void NeedleStripCard::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

NeedlePickerSection::NeedlePickerSection(const QString& title, const std::vector<TattooNeedlePreset>& presets,
                                         TattooNeedlePreset selected,
                                         const std::function<void(TattooNeedlePreset)>& onPick,
                                         QWidget* parent)
    : QWidget(parent) {
  const PickerColours c = pickerColours(parent);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 10);
  column->setSpacing(6);
  QLabel* heading = pickerLabel(title, 11, QFont::Bold, c.muted, this);
  QFont font = heading->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
  heading->setFont(font);
  column->addWidget(heading);
  auto* strip = new QWidget;
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  for (const TattooNeedlePreset preset : presets)
    row->addWidget(new NeedleStripCard(preset, preset == selected, [onPick, preset] { onPick(preset); }));
  row->addStretch(1);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("needle-strip"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setFixedHeight(kStripHeight + 8);
  scroll->setStyleSheet(
      QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  scroll->setWidget(strip);
  column->addWidget(scroll);
}

NeedlePickerSectionList::NeedlePickerSectionList(TattooNeedlePreset selected,
                                                 std::function<void(TattooNeedlePreset)> onPick,
                                                 const NeedlePickerStrings& strings, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("needle-picker-sections"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 10);
  column->setSpacing(0);
  for (const NeedlePickerSectionData& section : needlePickerSections(strings))
    column->addWidget(new NeedlePickerSection(section.title, section.presets, selected, onPick, this));
  column->addStretch(1);
}

QFuture<std::optional<bool>> showNeedlePickerBar(QWidget* context, TattooNeedlePreset current,
                                                 std::function<void(TattooNeedlePreset)> onPick,
                                                 const NeedlePickerStrings& strings) {
  return showCanvasOverlayDialog<bool>(
      QColor(0, 0, 0, int(std::round(0.45 * 255))), context,
      [context, current, onPick = std::move(onPick), strings](CanvasDialogClose<bool> close,
                                                              QVariantAnimation*) {
        const PickerColours c = pickerColours(context);
        auto* card = new NeedlePickerCard(nullptr);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(14, 8, 6, 8);
        header->addWidget(pickerLabel(strings.title, 13, QFont::Bold, c.text, card), 1);
        auto* closeButton = new QToolButton(card);
        closeButton->setObjectName(QStringLiteral("needle-picker-close"));
        closeButton->setText(QStringLiteral("\u2715"));
        closeButton->setToolTip(strings.close);
        closeButton->setAutoRaise(true);
        QPalette palette = closeButton->palette();
        palette.setColor(QPalette::ButtonText, c.muted);
        closeButton->setPalette(palette);
        QObject::connect(closeButton, &QToolButton::clicked, card, [close] { close(std::nullopt); });
        header->addWidget(closeButton);
        column->addLayout(header);
        auto* divider = new QFrame(card);
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1; border: none;").arg(c.border.name(QColor::HexArgb)));
        column->addWidget(divider);
        // A pick reaches the caller first, then the dialog closes, also for the current card.
        auto* list = new NeedlePickerSectionList(
            current,
            [onPick, close](TattooNeedlePreset preset) {
              if (onPick) onPick(preset);
              close(true);
            },
            strings);
        auto* scroll = new QScrollArea(card);
        scroll->setObjectName(QStringLiteral("needle-picker-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
        return new NeedlePickerPage(card, list);
      },
      220);
}

}  // namespace orv::ui
