#include "orv_canvas_ui/src/features/design/workspace/shell/unified_tool_hud.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

// White, a light border, fully rounded ends; a tap runs its action when it has one.
class Pillola final : public QWidget {
 public:
  Pillola(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    if (onTap_) setCursor(Qt::PointingHandCursor);
  }
  QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xCF, 0xCF, 0xD8));
    painter.setBrush(Qt::white);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

QLabel* glyph(const QString& text, int size, const QColor& colour, QWidget* parent) {
  QLabel* label = settings_kit::makeLabel(text, size, QFont::Normal, colour, parent);
  return label;
}

QColor labelColour() {
  return {0x16, 0x16, 0x1E};
}

}  // namespace

ToolHudInfo infoForTool(DrawTool tool, SelectionWorkflowMode workflow) {
  const auto info = [](const char* key, const char* glyph, bool marking) {
    return ToolHudInfo{QString::fromLatin1(key), QString::fromUtf8(glyph), marking};
  };
  if (tool == DrawTool::select && workflow == SelectionWorkflowMode::drawContour)
    return info("design.sel_workflow_contour", "\u223F", false);
  switch (tool) {
    case DrawTool::pan:
      return info("workspace.tool_pan", "\u2725", false);
    case DrawTool::pen:
      return info("workspace.tool_brush", "\u270E", true);
    case DrawTool::eraser:
      return info("workspace.tool_eraser", "\u232B", true);
    case DrawTool::select:
      return info("workspace.tool_select", "\u261D", false);
    case DrawTool::text:
      return info("workspace.tool_text", "T", true);
    case DrawTool::machine:
      return info("workspace.tool_machine", "\u2712", true);
    case DrawTool::layerFrame:
      return info("workspace.unified_add_layer", "\u229E", true);
    case DrawTool::symmetry:
      // The same name and mirror glyph as the symmetry button of the left toolbar.
      return info("workspace.sym_mode", "\u21CB", false);
    case DrawTool::eyedropper:
    case DrawTool::quickShape:
      break;
  }
  return info("workspace.tool_pan", "\u270F", false);
}

UnifiedToolHud::UnifiedToolHud(ProviderContainer& container, std::function<void()> onOpenAiResults,
                               QWidget* parent)
    : WorkspaceChromeLayer(parent), container_(container), onOpenAiResults_(std::move(onOpenAiResults)) {
  auto* tool = new Pillola({}, this);
  tool->setObjectName(QStringLiteral("pillola_strumento"));
  dot_ = glyph(QStringLiteral("\u25CF"), 6, settings_kit::accent(), tool);
  icon_ = glyph({}, 14, settings_kit::accent(), tool);
  label_ = settings_kit::makeLabel({}, 12, QFont::DemiBold, labelColour(), tool);
  label_->setObjectName(QStringLiteral("pillola_strumento_testo"));
  tool->row()->addWidget(dot_);
  tool->row()->addWidget(icon_);
  tool->row()->addWidget(label_);
  toolPill_ = tool;
  auto* ai = new Pillola(
      [this] {
        if (onOpenAiResults_) onOpenAiResults_();
      },
      this);
  ai->setObjectName(QStringLiteral("pillola_ai_pronta"));
  ai->row()->addWidget(glyph(QStringLiteral("\u25CF"), 6, QColor(0xEF, 0x44, 0x44), ai));
  ai->row()->addWidget(glyph(QStringLiteral("\u2726"), 13, settings_kit::accent(), ai));
  ai->row()->addWidget(settings_kit::makeLabel(S::current()->t(QStringLiteral("workspace.ai_job_ready")), 12,
                                               QFont::DemiBold, labelColour(), ai));
  ai->row()->addWidget(glyph(QStringLiteral("\u203A"), 9, labelColour(), ai));
  aiPill_ = ai;
  const auto again = [this](const auto&) { refresh(); };
  watches_.push_back(container_.watch(designScreenBridgeProvider, again));
  watches_.push_back(container_.watch(unifiedSelectionEpochProvider, again));
  watches_.push_back(container_.watch(toolStateProvider, again));
  refresh();
}

UnifiedToolHud::~UnifiedToolHud() {
  watches_.clear();
}

QString UnifiedToolHud::toolLabel() const {
  return label_->text();
}

void UnifiedToolHud::refresh() {
  const auto bridge = container_.read(designScreenBridgeProvider);
  const ToolState tool = bridge->_tool();
  const ToolHudInfo info = infoForTool(tool.tool, tool.selectionWorkflow);
  dot_->setVisible(info.marking);
  icon_->setText(info.glyph);
  label_->setText(S::current()->t(info.labelKey));
  toolPill_->adjustSize();
  toolPill_->move(14, 14);
  aiPill_->setVisible(bridge->hasSucceededAiJob);
  aiPill_->adjustSize();
  aiPill_->move(14, toolPill_->geometry().bottom() + 1 + 6);
  updateHitRegion();
}

}  // namespace orv::ui
