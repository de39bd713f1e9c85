#pragma once

// The small states the workspace shares with the mounted editor besides the bridge:
// overlay requests, reference pictures, the stencil live camera and the session records
// only the teardown touches. Every provider depends on the host configuration.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// A full-screen section another subsystem asks the workspace to open; the workspace resets
// it to none once opened.
extern const NotifierProvider<StateNotifier<std::optional<WorkspaceMegaSection>>>
    workspaceOverlayRequestProvider;

struct UnifiedSelectState {};
class UnifiedSelectNotifier : public StateNotifier<UnifiedSelectState> {
 public:
  UnifiedSelectNotifier() : StateNotifier<UnifiedSelectState>(UnifiedSelectState{}) {}
};
extern const NotifierProvider<UnifiedSelectNotifier> unifiedSelectProvider;

struct UnifiedReferenceItem {
  QString id;
  QString fileName;
};

struct UnifiedReferenceState {
  std::vector<UnifiedReferenceItem> items;
};

class UnifiedReferenceNotifier : public StateNotifier<UnifiedReferenceState> {
 public:
  UnifiedReferenceNotifier() : StateNotifier<UnifiedReferenceState>(UnifiedReferenceState{}) {}
  // Publishes a new list with the item appended; the previous record is left as it was.
  void add(UnifiedReferenceItem item);
};
extern const NotifierProvider<UnifiedReferenceNotifier> unifiedReferenceProvider;

struct QuickEditMenuState {};
class QuickEditMenuNotifier : public StateNotifier<QuickEditMenuState> {
 public:
  QuickEditMenuNotifier() : StateNotifier<QuickEditMenuState>(QuickEditMenuState{}) {}
};
extern const NotifierProvider<QuickEditMenuNotifier> quickEditMenuProvider;

struct WorkspaceSnapshot {};
class WorkspaceSnapshotNotifier : public StateNotifier<std::optional<WorkspaceSnapshot>> {
 public:
  WorkspaceSnapshotNotifier() : StateNotifier<std::optional<WorkspaceSnapshot>>(std::nullopt) {}
};
extern const NotifierProvider<WorkspaceSnapshotNotifier> workspaceSnapshotProvider;

enum class WorkspaceMode { explore };
class WorkspaceModeNotifier : public StateNotifier<WorkspaceMode> {
 public:
  WorkspaceModeNotifier() : StateNotifier<WorkspaceMode>(WorkspaceMode::explore) {}
};
extern const NotifierProvider<WorkspaceModeNotifier> workspaceModeProvider;

extern const NotifierProvider<StateNotifier<bool>> stencilLiveCameraProvider;
// The live camera was opened from the host and returns to it when closed.
extern const NotifierProvider<StateNotifier<bool>> fotocameraTornaAllOspiteProvider;

struct StencilLiveSnapshot {
  friend bool operator==(const StencilLiveSnapshot&, const StencilLiveSnapshot&) = default;
};
// Entries carry nothing to compare: every new list is published.
class StencilLiveSnapshotsNotifier : public StateNotifier<std::vector<StencilLiveSnapshot>> {
 public:
  StencilLiveSnapshotsNotifier() : StateNotifier<std::vector<StencilLiveSnapshot>>({}) {}

 protected:
  bool updateShouldNotify(const std::vector<StencilLiveSnapshot>&,
                          const std::vector<StencilLiveSnapshot>&) const override {
    return true;
  }
};
extern const NotifierProvider<StencilLiveSnapshotsNotifier> stencilLiveCameraSnapshotsProvider;

// A finished body scan handed from the stencil camera to the mannequin section; each
// hand-off is a new marker, told apart by identity.
struct ManichinoArScanHandoff {};
extern const NotifierProvider<StateNotifier<std::shared_ptr<const ManichinoArScanHandoff>>>
    manichinoArScanHandoffProvider;

// Closes the live camera: both flags false; answers whether it was to return to the host.
bool chiudiFotocamera(StateNotifier<bool>& liveCamera, StateNotifier<bool>& tornaAllOspite);

}  // namespace orv::ui
