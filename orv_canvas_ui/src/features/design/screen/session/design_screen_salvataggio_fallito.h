#pragma once

// The banner over the canvas while the last autosave failed, with a button that tries
// again at once; a good save takes it away.

#include <QWidget>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/panels/screen_banner.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/status.h"

class QPushButton;

namespace orv::ui {

class SaveFailedBanner final : public ScreenBanner {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "design-save-failed";
  static constexpr const char* kRetryName = "design-save-failed-retry";

  SaveFailedBanner(DesignScreenState& state, QWidget* parent);

 private:
  void refresh() override;

  DesignScreenState& s_;
  QPushButton* retry_;
  ListenerSubscription subscription_;
};

class DesignScreenSalvataggioFallito {
 public:
  explicit DesignScreenSalvataggioFallito(DesignScreenState& state) : s_(state) {}

  // The autosave's outcome: its failure, or none after a good save. Nothing once the
  // dispose step began.
  void _segnaSalvataggio(const std::optional<Status>& failure);
  // The banner's text key for a failure.
  static QString _chiaveDelTesto(const Status& failure);
  SaveFailedBanner* _avvisoSalvataggioFallito(QWidget* parent, double insetX);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
