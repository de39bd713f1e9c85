#pragma once

// Pictures sent to the back end to come back as stencils: the AI stencil job's payload, the
// job handed to the editor's job flow, and each finished stencil kept in the ready list
// (newest first) until the artist opens or discards it.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class DesignScreenStencilQueue {
 public:
  explicit DesignScreenStencilQueue(DesignScreenState& state) : s_(state) {}

  // "prompt", "mode", "reference_image_base64" (the picture on white), "stencil_line_weight",
  // "stencil_realism" and the stencil image fields of the preferences, in this order. Throws
  // "export_error" when the picture gives no PNG.
  Json _buildStencilJobPayload(const QImage& image) const;
  // Queues one AI stencil job; true once the back end took it. A failure to build or post
  // the job is shown as the back end's error.
  QCoro::Task<bool> _queueStencilFromImage(QString label, QImage image,
                                           std::optional<int> sheetIndex = std::nullopt);
  // A finished stencil job with an image: a new ready item at the front of the list.
  void _addStencilReadyItem(const AiJobState& job, const QString& label, std::optional<int> sheetIndex,
                            const std::optional<QString>& sourceLayerName = std::nullopt);

 private:
  DesignScreenState& s_;
};

// The payload of an AI stencil job for a PNG already on white; `tag` names the upload.
Json stencilJobPayload(const QByteArray& png, double lineWeight, double realism, const Json& imageFields,
                       const QString& tag);

}  // namespace orv::ui
