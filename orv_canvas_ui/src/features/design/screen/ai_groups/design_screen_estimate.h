#pragma once

// The estimate of the workspace: the photo of a design goes to the back end, which answers
// a price, a duration and a complexity. The editor keeps the photo, whether a request runs
// and the last answer while it is open (nothing is saved with the project), and builds the
// panel that shows them. Requests are numbered: only the latest one's answer is shown and
// only its end clears the running flag, so an earlier photo's late answer never overwrites
// the newer one's.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/json/json_box.h"

class QWidget;

namespace orv::ui {

struct DesignScreenBridge;

struct EstimateRecord {
  std::optional<QString> photoPath;
  QByteArray photoBytes;
  bool running = false;
  std::optional<JsonBox> result;
  // The number of the latest request; answers of any other are dropped.
  std::uint64_t latestRequest = 0;
  // Goes up whenever what the panel shows changed.
  ValueNotifier<int> revision{0};

  static std::shared_ptr<EstimateRecord> of(const DesignScreenState& state);
};

class DesignScreenEstimate {
 public:
  explicit DesignScreenEstimate(DesignScreenState& state) : s_(state) {}

  // The panel over the estimate state, rebuilt whenever it changes.
  QWidget* _buildUnifiedEstimateChromePanel(QWidget* parent);
  void _registerEstimateChrome(DesignScreenBridge& bridge);

  // A photo from the gallery (JPEG 85, at most 1024 px wide), then its estimate.
  QCoro::Task<> _pickEstimatePhoto();
  // The tapped canvas image's pixels as PNG, then its estimate; a notice when the pixels
  // cannot be had.
  QCoro::Task<> _consumeEstimateCanvasImage(ImageElementPtr element);
  // The bytes, unchanged, in the temporary folder as "estimate_<ms>.jpg", then their
  // estimate; empty bytes do nothing.
  void _setEstimatePhotoBytes(const QByteArray& bytes);
  // Forgets the photo and the answer.
  void _clearEstimatePhoto();
  // Sends the photo (when one is set) with the selected style to "/tools/estimate".
  QCoro::Task<> _runEstimate();

 private:
  void _setPhoto(std::optional<QString> path, QByteArray bytes);
  void _changed();
  DesignScreenState& s_;
};

}  // namespace orv::ui
