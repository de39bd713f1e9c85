#pragma once

// The design editor screen: owns the editor state for as long as one project stays
// mounted, shows its canvas area with the pieces placed over it and the save-failure banner, opens the
// project after the first frame and saves it once more when it goes.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class CanvasStackChrome;
class DesignCanvasArea;
class SaveFailedBanner;

class DesignScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "design-screen";

  // Which project to open and autosave into; neither gives a new draft.
  struct Ids {
    std::optional<QString> portfolioProjectId;
    std::optional<QString> draftId;
  };

  // `prepare` runs on the fresh state before its start-up (stores, hooks of the host).
  DesignScreen(DesignScreenServices services, Ids ids, QWidget* parent = nullptr,
               const std::function<void(DesignScreenState&)>& prepare = {});
  ~DesignScreen() override;

  DesignScreenState& state() const { return *state_; }
  DesignCanvasArea& canvasArea() const { return *canvasArea_; }
  SaveFailedBanner& saveFailedBanner() const { return *banner_; }
  CanvasStackChrome& canvasStackChrome() const { return *chrome_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeBanner();

  // Shared with the final save, which may end after the screen is gone.
  std::shared_ptr<DesignScreenState> state_;
  DesignCanvasArea* canvasArea_ = nullptr;
  std::unique_ptr<CanvasStackChrome> chrome_;
  SaveFailedBanner* banner_ = nullptr;
  ProviderSubscription sectionSubscription_;
};

}  // namespace orv::ui
