#pragma once

// The generate section's panel as the editor fills it: the prompt the editor keeps, its
// models, sizes, tier and styles, the generate action, and the quality and proportions
// block among the panel's advanced options. Registered on the bridge for the workspace.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/text_edit_controller.h"

class QWidget;

namespace orv::ui {

struct DesignScreenBridge;

// The shape a size names ("genera_pannello.quadrato", "…verticale", "…orizzontale"); none
// unless it is two whole numbers joined by "x".
std::optional<QString> nomeProporzione(const QString& size);

class DesignScreenGeneraChrome {
 public:
  explicit DesignScreenGeneraChrome(DesignScreenState& state) : s_(state) {}

  // The panel, refreshed whenever the selected style or the image choices change.
  QWidget* _buildUnifiedGeneraChromePanel(QWidget* parent);
  // The tier chips, and the proportion chips of a final drawing; rebuilt after each choice.
  QWidget* _generaQualitaEProporzioni(QWidget* parent);
  // The generate prompt, kept by the editor across panels.
  std::shared_ptr<TextEditController> _generaPrompt() const;
  // The style the panel shows: the selected one, unless it is neither known nor a main style.
  QString _shownStyle() const;
  void _registerGeneraChrome(DesignScreenBridge& bridge);

  // The styles sheet over the editor: the style list, each style's page in its place.
  void _openWorkspaceStylesSheet();
  // The page of one style inside the sheet.
  QWidget* _buildSheetStyleEditor(const QString& style, std::function<void()> back,
                                  std::function<void()> refresh, QWidget* parent);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
