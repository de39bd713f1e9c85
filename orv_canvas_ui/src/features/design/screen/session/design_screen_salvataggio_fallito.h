#pragma once

// The banner over the canvas while the last autosave failed, with a button that tries
// again at once; a good save takes it away.

#include <QWidget>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/change_notifier.h"
#include "platform/src/status.h"

class QLabel;
class QPushButton;

namespace orv::ui {

class SaveFailedBanner final : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "design-save-failed";
  static constexpr const char* kRetryName = "design-save-failed-retry";

  SaveFailedBanner(DesignScreenState& state, QWidget* parent);

  // Across the top of `area`, from 8 past the frame's left inset to 12 from the right.
  void place(QSize area, double insetX);
  QString text() const;

 private:
  void refresh();

  DesignScreenState& s_;
  QLabel* label_;
  QPushButton* retry_;
  ListenerSubscription subscription_;
  QSize area_;
  double insetX_ = 0;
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
