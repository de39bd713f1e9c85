#pragma once

// The vision images of the generate section's styles: example pictures the artist collects
// per style (from the gallery or the portfolio's references), kept in a folder per style
// and listed in the library's preferences, from which the back end writes a style prompt.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/text_edit_controller.h"

namespace orv::ui {

// What the styles sheet shows beside the editor's own state; one per editor.
struct StyleVisionRecord {
  // Style id to its images, in list order.
  std::map<QString, QStringList> paths;
  // One for the whole editor: a request for one style disables the button on every page.
  bool generatingPrompt = false;
  // The style prompt being edited, shared by every style's page.
  std::shared_ptr<TextEditController> stylePrompt = std::make_shared<TextEditController>();
  // Goes up whenever what the sheet shows changed; the sheet rebuilds on it.
  ValueNotifier<int> revision{0};

  static std::shared_ptr<StyleVisionRecord> of(const DesignScreenState& state);
};

class DesignScreenStyleVision {
 public:
  explicit DesignScreenStyleVision(DesignScreenState& state) : s_(state) {}

  // The lists of every style of the style list, keeping only files that still exist.
  void _loadStyleVisionPaths();
  QStringList _styleVisionPaths(const QString& style) const;
  // 0..1: a style is fully learnt at 8 images.
  double _styleAccuracy(const QString& style) const;
  // The style's own folder under the library's "style_vision" folder; none without a
  // library.
  std::optional<std::filesystem::path> _styleVisionFolder(const QString& style) const;

  // A photo from the gallery, copied into the style's folder.
  QCoro::Task<> _addStyleVisionImage(QString style);
  // Deletes the file only when it lies in the style's folder: an imported reference stays
  // in the portfolio.
  void _removeStyleVisionImage(const QString& style, int index);
  QCoro::Task<> _importPortfolioReferencesForStyle(QString style);
  // Stores the list under "style_vision_paths_" + style id, then shows it.
  void _saveStyleVisionPaths(const QString& style, const QStringList& paths);
  // Asks the back end for a prompt from the style's images; it lands in the prompt field,
  // saved only by the page's save.
  QCoro::Task<> _generateStylePromptFromVision(QString style);

 private:
  void _rebuild();
  DesignScreenState& s_;
};

}  // namespace orv::ui
