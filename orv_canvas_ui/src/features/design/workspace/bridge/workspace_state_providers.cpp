#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {
namespace {

// A provider of notifier N, made again for every new host configuration.
template <typename N, typename... Args>
typename NotifierProvider<N>::Create madeForTheHost(Args... initial) {
  return [=](ProviderRef& ref) {
    ref.watch(canvasHostConfigProvider);
    return std::make_shared<N>(initial...);
  };
}

}  // namespace

void UnifiedReferenceNotifier::add(UnifiedReferenceItem item) {
  UnifiedReferenceState next = state();
  next.items.push_back(std::move(item));
  setState(std::move(next));
}

bool chiudiFotocamera(StateNotifier<bool>& liveCamera, StateNotifier<bool>& tornaAllOspite) {
  const bool tornava = tornaAllOspite.state();
  liveCamera.setState(false);
  tornaAllOspite.setState(false);
  return tornava;
}

const NotifierProvider<StateNotifier<std::optional<WorkspaceMegaSection>>> workspaceOverlayRequestProvider(
    madeForTheHost<StateNotifier<std::optional<WorkspaceMegaSection>>>(
        std::optional<WorkspaceMegaSection>{}));
const NotifierProvider<UnifiedSelectNotifier> unifiedSelectProvider(madeForTheHost<UnifiedSelectNotifier>());
const NotifierProvider<UnifiedReferenceNotifier> unifiedReferenceProvider(
    madeForTheHost<UnifiedReferenceNotifier>());
const NotifierProvider<QuickEditMenuNotifier> quickEditMenuProvider(madeForTheHost<QuickEditMenuNotifier>());
const NotifierProvider<WorkspaceSnapshotNotifier> workspaceSnapshotProvider(
    madeForTheHost<WorkspaceSnapshotNotifier>());
const NotifierProvider<WorkspaceModeNotifier> workspaceModeProvider(madeForTheHost<WorkspaceModeNotifier>());
const NotifierProvider<StateNotifier<bool>> stencilLiveCameraProvider(
    madeForTheHost<StateNotifier<bool>>(false));
const NotifierProvider<StateNotifier<bool>> fotocameraTornaAllOspiteProvider(
    madeForTheHost<StateNotifier<bool>>(false));
const NotifierProvider<StencilLiveSnapshotsNotifier> stencilLiveCameraSnapshotsProvider(
    madeForTheHost<StencilLiveSnapshotsNotifier>());
const NotifierProvider<StateNotifier<std::shared_ptr<const ManichinoArScanHandoff>>>
    manichinoArScanHandoffProvider(
        madeForTheHost<StateNotifier<std::shared_ptr<const ManichinoArScanHandoff>>>(
            std::shared_ptr<const ManichinoArScanHandoff>{}));

}  // namespace orv::ui
