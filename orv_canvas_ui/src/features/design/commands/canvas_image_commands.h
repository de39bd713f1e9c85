#pragma once

// Builders of the image command kinds and the blob fields of their payloads. Pixels never
// travel in a command: a record or raster side names them by a pending token "tk" until
// the blob is written, then by its "file" with the PNG's "w0" and "h0".

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

namespace CanvasImageCommands {

// "image.add" and "image.remove" share their payload: the owning layer's header, the
// image's index in the layer and the layer's index in its owner list, and the image record.
CanvasCommandPtr add(int sheet, const QString& layerId, bool prunesLayer, Json layerHeader, int imageIndex,
                     int layerIndex, Json imageRecord);
CanvasCommandPtr remove(int sheet, const QString& layerId, bool prunesLayer, Json layerHeader, int imageIndex,
                        int layerIndex, Json imageRecord);
CanvasCommandPtr raster(const QString& imageId, const QString& layerId, Json before, Json after);

// {"tk": token} followed by the geometry keys of the image.
Json rasterSide(const Json& geometry, const QString& token);
// Sets "file", "w0", "h0" in that order and drops "tk".
void bindBlob(Json& recordOrSide, const QString& blobRef, int width, int height);
// The non-empty "file" / "tk", else nothing.
std::optional<QString> blobRefOf(const Json& recordOrSide);
std::optional<QString> tokenOf(const Json& recordOrSide);

}  // namespace CanvasImageCommands

}  // namespace orv::ui
