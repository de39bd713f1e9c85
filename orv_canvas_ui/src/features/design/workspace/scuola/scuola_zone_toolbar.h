#pragma once

// The learning section's small floating strip: the grip, the section's label and the
// sections button, in the mannequin strip's frame; the button reveals, sideways over
// 220 ms, the card of chips that fly to another section.

#include <QWidget>
#include <cstdint>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "platform/src/animation_controller.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"

namespace orv::ui {

class ManichinoToolbarFrame;
class WorkspaceSectionNavExpandCard;

// How far down the panel the card sits while it is open.
inline constexpr int kScuolaCartaSotto = 123;

class ScuolaToolbar : public QWidget {
  Q_OBJECT
 public:
  ScuolaToolbar(std::uint32_t colore, std::function<void(WorkspaceMegaSection)> onSection,
                TimerService& timers, Haptics& haptics, QWidget* parent = nullptr);
  ~ScuolaToolbar() override;

  bool espansa() const { return espansa_; }
  const AnimationController& ctrl() const { return _ctrl; }
  // The share of the card shown: _ctrl through an ease-out cubic curve.
  double _widthFactor() const;
  ManichinoToolbarFrame* pannello() const { return pannello_; }
  QWidget* bottoneSezioni() const { return sezioni_; }
  // The clip the card is revealed in; its top is 123 px down while the card is open.
  QWidget* taglioCarta() const { return taglio_; }
  WorkspaceSectionNavExpandCard* carta() const { return carta_; }

  void _toggleSections();
  void _collapseSections();

 private:
  void dispone();

  std::function<void(WorkspaceMegaSection)> onSection_;
  bool espansa_ = false;
  AnimationController _ctrl;
  ListenerSubscription ascolto_;
  ManichinoToolbarFrame* pannello_ = nullptr;
  QWidget* sezioni_ = nullptr;
  QWidget* taglio_ = nullptr;
  WorkspaceSectionNavExpandCard* carta_ = nullptr;
};

}  // namespace orv::ui
