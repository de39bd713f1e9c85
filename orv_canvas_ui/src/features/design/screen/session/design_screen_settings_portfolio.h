#pragma once

// Saving to the portfolio, the explicit act that turns a draft into a finished work (or
// writes an open portfolio project at once, with a full preview). Autosave keeps drafts
// current; these writes never join its one-save-at-a-time queue.

#include <QByteArray>
#include <QFuture>
#include <QString>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenSettingsPortfolio {
 public:
  explicit DesignScreenSettingsPortfolio(DesignScreenState& state) : s_(state) {}

  QFuture<void> _saveToPortfolio() { return _saveToPortfolioDialog(); }
  // Empty documents are refused; an open portfolio project is written at once; a draft
  // published before updates its work; otherwise the dialog asks for a title and category.
  QFuture<void> _saveToPortfolioDialog();
  QFuture<void> _quickSavePortfolio();
  // Rewrites the portfolio work published from this draft.
  QFuture<void> _aggiornaVoceDiGalleria(const QString& rowId);

 private:
  struct Preview {
    QByteArray png;    // 2048 px long side
    QByteArray thumb;  // 512 px long side
  };
  // Drawn while the editor waits; the 512-px copy is made off the user-interface thread.
  QFuture<Preview> _preview();
  QFuture<void> _publish(const QString& title, const QString& category);
  // The document of now, with the body meshes it names from the draft's folder to copy
  // along into the work's.
  ProjectEncoder _encoderConLeMaglie();
  DesignScreenState& s_;
};

}  // namespace orv::ui
