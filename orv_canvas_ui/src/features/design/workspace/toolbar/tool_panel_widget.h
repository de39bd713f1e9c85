#pragma once

// The tool panels the canvas overlay stands beside the editor zone and beside each
// floating sheet: export in A4 tiles, save and share for the editor (with the stencil
// paper panel under them), share and move-to-editor for a floating sheet.

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/section_tool_panel.h"
#include "platform/src/haptics.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct DesignScreenBridge;

inline constexpr int kToolPanelWidth = 208;

// "One sheet" below 2 tiles, else the count in the many-sheets text.
QString sheetTilesLabel(int tiles);
// Anchors the share sheet at the pressed control when it is laid out, then opens the share
// dialog of the editor.
void captureShareAnchorAndExport(DesignScreenBridge& bridge, const QWidget* control);
std::vector<SectionAction> actionsForSection(ProviderContainer& container);
std::vector<SectionAction> floatingSheetActions(ProviderContainer& container, int sheetIndex);

// The editor zone's panel.
class ToolPanelWidget : public QWidget {
  Q_OBJECT
 public:
  ToolPanelWidget(ProviderContainer& container, Haptics& haptics, QWidget* parent = nullptr);
  SectionToolPanel* card() const { return card_; }

 private:
  SectionToolPanel* card_;
  ProviderSubscription bridgeWatch_;
};

class FloatingSheetToolPanel : public QWidget {
  Q_OBJECT
 public:
  FloatingSheetToolPanel(ProviderContainer& container, int sheetIndex, QWidget* parent = nullptr);
  SectionToolPanel* card() const { return card_; }
  // The actions follow the sheet's rows of the last publication.
  void refresh();

 private:
  ProviderContainer& container_;
  int sheetIndex_;
  SectionToolPanel* card_ = nullptr;
  std::size_t shown_ = 0;
};

}  // namespace orv::ui
