#pragma once

// Builders of the simple command kinds: the moment an edit is committed they encode it as
// a command. Pure: they read and encode, never change the document.

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/text/text_element.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

namespace CanvasCommands {

// {"x", "y", "w", "h", "rot"}.
Json geomJson(QPointF position, QSizeF size, double rotation);
Json geomJson(const ImageElement& image);

// "layer" is written whenever a header is given (when the layer was made for the stroke);
// "strokes" and "machine" are always written, each element in its project form.
CanvasCommandPtr strokeAdd(int sheet, const QString& layerId, bool createdLayer,
                           std::optional<Json> layerHeader, const std::vector<DrawStrokePtr>& strokes = {},
                           const std::vector<MachineStrokePtr>& machine = {});
CanvasCommandPtr textAdd(int sheet, const QString& layerId, const TextElement& text);
// `index` is the text's position in the layer's text list.
CanvasCommandPtr textReplace(int sheet, const QString& layerId, int index, const TextElement& before,
                             const TextElement& after);
CanvasCommandPtr layerMove(int sheet, int from, int to);
// `horizontal` toggles the horizontal mirroring, else the vertical one.
CanvasCommandPtr imageFlip(const QString& imageId, bool horizontal);
// Takes two geomJson maps.
CanvasCommandPtr imageTransform(const QString& imageId, Json before, Json after);

}  // namespace CanvasCommands

}  // namespace orv::ui
