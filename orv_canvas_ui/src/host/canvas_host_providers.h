#pragma once

// The small providers declared beside the host contract. Those scoped with the contract
// watch it, so a new contract gives them fresh values.

#include <QString>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/storage/canvas_tenancy.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

template <typename T>
using HostState = StateNotifier<T>;

// A state that starts anew with each host contract.
template <typename T>
NotifierProvider<HostState<T>> scopedState(T initial) {
  return NotifierProvider<HostState<T>>([initial](ProviderRef& ref) {
    ref.watch(canvasHostConfigProvider);
    return std::make_shared<HostState<T>>(initial);
  });
}

// The back end of the current contract.
extern const Provider<std::shared_ptr<CanvasApi>> canvasApiProvider;
// Set by the storage gate; none until storage is resolved.
extern const NotifierProvider<HostState<std::optional<CanvasTenancy>>> canvasTenancyProvider;

extern const NotifierProvider<HostState<QString>> designSelectedStyleProvider;  // "fineline"
extern const NotifierProvider<HostState<Json>> designGeneratedImagesProvider;   // a list of maps
extern const NotifierProvider<HostState<std::optional<QString>>> pendingDesignUrlProvider;
extern const NotifierProvider<HostState<std::optional<QString>>> linkedDesignHostStudioIdProvider;
extern const NotifierProvider<HostState<std::optional<QString>>> linkedDesignClientIdProvider;
extern const NotifierProvider<HostState<std::optional<QString>>> preferredStencilCameraModeProvider;
extern const NotifierProvider<HostState<bool>> pendingDesignScuolaProvider;

}  // namespace orv::ui
