#pragma once

// The pieces of the mannequin's vertical tool strip that other sections' small strips
// share: the panel frame that stacks the entries with a divider between every two, the
// grip on top (a drag-handle icon with no gesture of its own) and the divider. Entries
// are 40 px tall and a divider 1 px, so one strip row is 41 px.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_modes.h"
#include "orv_design_core/src/corpo/body_sex.h"
#include "platform/src/animation_controller.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"

class QSlider;
class QVBoxLayout;

namespace orv::ui {

inline constexpr int kManichinoToolbarButton = 40;
inline constexpr int kManichinoToolbarRow = 41;

// 1 px tall: a line 0.5 px thick, 6 px in from both ends.
class ManichinoToolbarDivider : public QWidget {
  Q_OBJECT
 public:
  explicit ManichinoToolbarDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// An 18 px drag-handle icon with 11 px above and below and 10 px at the sides.
class ManichinoToolbarGrip : public QWidget {
  Q_OBJECT
 public:
  explicit ManichinoToolbarGrip(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The strip's rounded light panel; each entry added after the first comes after a divider.
class ManichinoToolbarFrame : public QWidget {
  Q_OBJECT
 public:
  explicit ManichinoToolbarFrame(QWidget* parent = nullptr);

  void addEntry(QWidget* entry);
  int entryCount() const { return entries_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* column_;
  int entries_ = 0;
};

struct ManichinoToolbarInputs {
  std::uint32_t accent = 0xFF2563EB;
  ManichinoTool tool = ManichinoTool::orbit;
  std::function<void(ManichinoTool)> onTool{};
  // The user touched the page since the last tool choice: the side panel hides.
  bool panelCollapsed = false;
  bool rigActive = true;
  std::function<void()> onBrushMenu{};
  std::function<void()> onEraserMenu{};
  double lightAzimuth = 0.65;
  double lightElevation = 0.85;
  std::function<void(double)> onAzimuth{};
  std::function<void(double)> onElevation{};
  std::function<void()> onResetView{};
  std::function<void()> onResetPose{};
  std::vector<BodySex> bodies{BodySex::neutral};
  BodySex rigBody = BodySex::neutral;
  std::function<void(BodySex)> onBody{};
  std::function<void(WorkspaceMegaSection)> onSection{};
  std::function<void()> onUndo{};
  std::function<void()> onRedo{};
  bool canUndo = false;
  bool canRedo = false;
};

class WorkspaceSectionNavExpandCard;

// The mannequin page's vertical tool strip: grip, the tools in order, undo, redo and the
// sections button, and beside it the light or articulate panel of the current tool (or the
// card of the other sections while they are open), lined up with its button's row and
// revealed sideways over 220 ms. It keeps no document state: the canvas hands it its
// inputs on every rebuild and hears every action back.
class ManichinoToolbar : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::int64_t kRevealMicros = 220'000;
  static constexpr int kPanelWidth = 210;
  static constexpr int kGap = 6;

  ManichinoToolbar(ManichinoToolbarInputs inputs, TimerService& timers, Haptics& haptics,
                   QWidget* parent = nullptr);
  ~ManichinoToolbar() override;

  void setInputs(ManichinoToolbarInputs inputs);
  const ManichinoToolbarInputs& inputs() const { return inputs_; }

  bool sectionsOpen() const { return sectionsOpen_; }
  // The side panel's reveal, 0 hidden to 1 shown.
  const AnimationController& panelReveal() const { return ctrl_; }
  const AnimationController& sectionsReveal() const { return sectionsCtrl_; }
  // The top of the side element: the row of the current tool, or of the sections button.
  int expandTopOffset() const;
  QWidget* strip() const { return strip_; }
  QWidget* sidePanel() const { return panel_; }
  QWidget* button(const QString& name) const;
  QSlider* azimuthSlider() const { return azimuth_; }
  QSlider* elevationSlider() const { return elevation_; }

  void tapTool(ManichinoTool tool);
  void toggleSections();

 private:
  void buildStrip();
  void buildPanel();
  void collapseSections();
  void place();

  ManichinoToolbarInputs inputs_;
  TimerService& timers_;
  Haptics& haptics_;
  AnimationController ctrl_;
  AnimationController sectionsCtrl_;
  ListenerSubscription ctrlWatch_;
  ListenerSubscription sectionsWatch_;
  bool sectionsOpen_ = false;
  ManichinoToolbarFrame* strip_ = nullptr;
  QWidget* panelClip_ = nullptr;
  QWidget* panel_ = nullptr;
  QWidget* sectionsClip_ = nullptr;
  WorkspaceSectionNavExpandCard* sectionsCard_ = nullptr;
  QSlider* azimuth_ = nullptr;
  QSlider* elevation_ = nullptr;
  std::map<QString, QWidget*> buttons_;
  bool builtRigActive_ = true;
  ManichinoTool builtPanelTool_ = ManichinoTool::select;
};

// The tool's name in element keys: "select", "orbit", ... "addImage".
QString manichinoToolName(ManichinoTool tool);

}  // namespace orv::ui
