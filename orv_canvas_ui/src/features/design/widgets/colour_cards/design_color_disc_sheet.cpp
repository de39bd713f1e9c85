#include "orv_canvas_ui/src/features/design/widgets/colour_cards/design_color_disc_sheet.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/colour_cards/design_color_disc_panel.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {
namespace {

constexpr double kTopBottomInset = 48;
constexpr double kRightInset = 8;

// The raised card: dark in the dark theme, white otherwise.
class DiscSheetCard final : public QWidget {
 public:
  DiscSheetCard() { setObjectName(QStringLiteral("color_disc_sheet")); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 5; i >= 1; --i) {
      p.setBrush(QColor(0, 0, 0, 7));
      p.drawRoundedRect(QRectF(rect()).adjusted(-i / 2.0, 0, i / 2.0, i), 16 + i / 2.0, 16 + i / 2.0);
    }
    p.setBrush(OrvColors::_isDark(this) ? QColor::fromRgba(0xFF22222C) : QColor(Qt::white));
    p.drawRoundedRect(QRectF(rect()), 16, 16);
  }
};

// The page over the window: the card at its place by the right edge, moved in by the
// entrance.
class DiscSheetPage final : public QWidget {
 public:
  explicit DiscSheetPage(DiscSheetCard* card) : card_(card) {
    setObjectName(QStringLiteral("color_disc_sheet_page"));
    setAttribute(Qt::WA_NoSystemBackground);
    card_->setParent(this);
  }
  // 0 away by 15 % of the card's width, 1 at its place.
  void setEntrance(double value) {
    entrance_ = std::clamp(value, 0.0, 1.0);
    place();
  }
  DiscSheetCard* card() const { return card_; }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }

 private:
  void place() {
    const int w = int(std::round(designColorDiscSheetWidth(width())));
    const int h = std::min(card_->sizeHint().height(), std::max(0, height() - int(2 * kTopBottomInset)));
    const double away = (1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(entrance_)) * 0.15 * w;
    card_->setGeometry(int(std::round(width() - kRightInset - w + away)), int(kTopBottomInset), w, h);
  }
  DiscSheetCard* card_;
  double entrance_ = 1;
};

}  // namespace

double designColorDiscSheetWidth(double screenWidth) {
  return std::max(0.0, std::min(0.42 * screenWidth, 320.0));
}

QFuture<std::optional<quint32>> showDesignColorDiscSheet(QWidget* context, quint32 startingColor) {
  return showCanvasOverlayDialog<quint32>(
      QColor(0, 0, 0, int(std::round(0.26 * 255))), context,
      [startingColor](CanvasDialogClose<quint32> close, QVariantAnimation*) -> QWidget* {
        auto* card = new DiscSheetCard;
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(4, 4, 4, 4);
        column->addWidget(new DesignColorDiscPanel({.color = startingColor,
                                                    .onChanged = {},
                                                    .showButtons = true,
                                                    .compact = false,
                                                    .onClose = [close](std::optional<std::uint32_t> chosen) {
                                                      close(chosen ? std::optional<quint32>(*chosen)
                                                                   : std::nullopt);
                                                    }}));
        return new DiscSheetPage(card);
      },
      200,
      [](QWidget* page, double value) {
        auto* sheet = static_cast<DiscSheetPage*>(page);
        sheet->setEntrance(value);
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(sheet->card()->graphicsEffect());
        if (value >= 1) {
          sheet->card()->setGraphicsEffect(nullptr);
          return;
        }
        if (!fade) {
          fade = new QGraphicsOpacityEffect(sheet->card());
          sheet->card()->setGraphicsEffect(fade);
        }
        fade->setOpacity(value);
      });
}

}  // namespace orv::ui
