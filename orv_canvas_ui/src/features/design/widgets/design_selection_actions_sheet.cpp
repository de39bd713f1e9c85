#include "orv_canvas_ui/src/features/design/widgets/design_selection_actions_sheet.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {
namespace {

constexpr int kBottomGap = 90;
constexpr int kSideGap = 16;
constexpr int kRadius = 28;
constexpr int kBarHeight = 52;

// One action: a glyph of size 16 and its label of size 12 side by side.
class ActionChip final : public QWidget {
 public:
  ActionChip(const QString& glyph, const QString& label, bool enabled, std::function<void()> onTap,
             QWidget* parent)
      : QWidget(parent), glyph_(glyph), label_(label), acts_(enabled), onTap_(std::move(onTap)) {
    setFixedSize(widthFor(label_, font()), 44);
    setCursor(acts_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  bool acts() const { return acts_; }
  static int widthFor(const QString& label, QFont font) {
    font.setPixelSize(12);
    return QFontMetrics(font).horizontalAdvance(label) + 16 + 6 + 28;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(acts_ ? OrvColors::orvTextPrimary(this) : OrvColors::orvTextMuted(this));
    QFont icon = font();
    icon.setPixelSize(16);
    p.setFont(icon);
    p.drawText(QRect(14, 0, 18, height()), Qt::AlignCenter, glyph_);
    QFont text = font();
    text.setPixelSize(12);
    p.setFont(text);
    p.drawText(QRect(38, 0, width() - 38, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (acts_ && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    event->accept();
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }

 private:
  QString glyph_;
  QString label_;
  bool acts_;
  std::function<void()> onTap_;
};

class Divider final : public QWidget {
 public:
  explicit Divider(QWidget* parent) : QWidget(parent) { setFixedSize(1, 24); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), OrvColors::orvBorder(this)); }
};

// The rounded panel on the surface colour at 0.96 with a border and a soft shadow.
class ActionsBar final : public QWidget {
 public:
  explicit ActionsBar(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("design_selection_actions_sheet"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = OrvColors::orvSurface(this);
    fill.setAlphaF(0.96f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(shape, fill);
    p.setPen(QPen(OrvColors::orvBorder(this), 1));
    p.drawPath(shape);
  }
};

}  // namespace

QFuture<void> showDesignSelectionActionsSheet(QWidget* context, DesignSelectionActions actions) {
  CanvasDialogOptions options;
  options.barrierColor = Qt::transparent;
  QWidget* window = context ? context->window() : nullptr;
  struct Chip {
    const char* name;
    const char* glyph;
    const char* key;
    bool acts;
    std::function<void()> run;
  };
  const std::vector<Chip> chips = {
      {"sel_menu_cut", "\u2702", "design.sel_menu_cut", actions.cutCopyEnabled, actions.onCut},
      {"sel_menu_copy", "\u2750", "design.sel_menu_copy", actions.cutCopyEnabled, actions.onCopy},
      {"sel_menu_paste", "\u2398", "design.sel_menu_paste", actions.pasteEnabled, actions.onPaste},
      {"sel_menu_duplicate", "\u2295", "design.duplicate", actions.duplicateEnabled, actions.onDuplicate},
      {"sel_menu_undo", "\u21B6", "design.undo", true, actions.onUndo},
      {"sel_menu_redo", "\u21B7", "design.redo", true, actions.onRedo},
  };
  const QFont font = window ? window->font() : QFont();
  int rowWidth = static_cast<int>(chips.size()) - 1;
  for (const Chip& c : chips)
    rowWidth += ActionChip::widthFor(S::current()->t(QString::fromLatin1(c.key)), font);
  int barWidth = rowWidth + 16;
  if (window) {
    barWidth = std::min(barWidth, std::max(window->width() - 2 * kSideGap, 120));
    options.at = QPoint((window->width() - barWidth) / 2, window->height() - kBottomGap - kBarHeight);
  }
  const auto build = [&](CanvasDialogClose<int> close) -> QWidget* {
    auto* bar = new ActionsBar();
    auto* outer = new QHBoxLayout(bar);
    outer->setContentsMargins(8, 4, 8, 4);
    // Sideways scrolling where the screen is too narrow for the six chips.
    auto* scroll = new QScrollArea(bar);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* row = new QWidget(scroll);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    for (std::size_t i = 0; i < chips.size(); ++i) {
      const Chip& c = chips[i];
      if (i > 0) line->addWidget(new Divider(row));
      auto run = c.run;
      auto* chip = new ActionChip(
          QString::fromUtf8(c.glyph), S::current()->t(QString::fromLatin1(c.key)), c.acts,
          [close, run] {
            close(1);
            if (run) run();
          },
          row);
      chip->setObjectName(QString::fromLatin1(c.name));
      line->addWidget(chip);
    }
    scroll->setWidget(row);
    outer->addWidget(scroll);
    bar->setFixedSize(barWidth, kBarHeight);
    return bar;
  };
  QFuture<std::optional<int>> shown = showCanvasDialog<int>(context, build, options);
  return shown.then([](std::optional<int>) {});
}

}  // namespace orv::ui
