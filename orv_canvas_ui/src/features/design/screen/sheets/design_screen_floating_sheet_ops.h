#pragma once

// What the workspace's layer panel does to a floating sheet: add a layer (also to a zone's
// mother sheet), move its layers onto the editor sheet, resize it and delete it. Every
// operation checks its index and the kind of sheet first and does nothing when they do
// not fit.

#include <qcoro/qcorotask.h>

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

inline constexpr double kFloatingSheetMinSide = 48;
inline constexpr double kFloatingSheetMaxSide = 4000;

class DesignScreenFloatingSheetOps {
 public:
  // A string key for a notice pill and whether it reports success.
  using Notice = std::function<void(const QString& key, bool ok)>;
  // Asks the artist before a sheet goes; true to go on.
  using Confirm = std::function<QCoro::Task<bool>(QString sheetName)>;
  // The resize dialog: the two fields' texts, or none when it was cancelled.
  using AskSize = std::function<QCoro::Task<std::optional<std::pair<QString, QString>>>(QSizeF current)>;

  explicit DesignScreenFloatingSheetOps(DesignScreenState& state, Notice notice = {})
      : s_(state), notice_(std::move(notice)) {}

  // From the smallest to the largest sample position; none without samples.
  static std::optional<QRectF> _strokePointsBounds(const DrawStroke& stroke);

  void _addLayerToFloatingSheet(int index);
  void _addLayerToZone(WorkspaceMegaSection section);
  // Every kind of content travels (strokes, machine strokes, the mask, images, texts and
  // the group settings), shifted so it lands centred on the editor sheet.
  void _moveFloatingSheetToMother(int index, std::optional<QString> layerId = std::nullopt);
  // Deletion has no undo, so it asks first; answers whether the sheet went.
  QCoro::Task<bool> _confirmDeleteFloatingSheet(int index, Confirm confirm);
  void _deleteFloatingSheet(int index);
  QCoro::Task<void> _beginResizeFloatingSheet(int index, AskSize ask);
  // Each side kept within 48..4000; answers whether the size changed.
  bool _resizeFloatingSheet(int index, QSizeF size);

 private:
  DesignCanvasSheetPtr sheetAt(int index) const;
  bool isFloating(int index) const;
  void addLayerTo(int index);
  void republish();
  DesignScreenState& s_;
  Notice notice_;
};

}  // namespace orv::ui
