// The history steps of an image added to a layer and of an image taken out of one.

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/layers/screen_layer_lookups.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"

namespace orv::ui {
namespace {

void takeImagesOut(DesignLayer& layer, const QString& id) {
  std::erase_if(layer.images, [&](const ImageElementPtr& image) { return image->id == id; });
}

void deselect(DesignScreenState& s, const QString& id) {
  CanvasStateAccessors a(s);
  if (a._selectedImageId() != id) return;
  a._selectedImageId(std::nullopt);
  a._selectedLayerBounds(std::nullopt);
}

std::size_t clampTo(int index, std::size_t length) {
  return static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(length)));
}

}  // namespace

void DesignScreenLayersMgmt::_commitImageAddHistory(const ImageElementPtr& image, const DesignLayerPtr& layer,
                                                    bool createdLayer, const DesignLayerListPtr& layers) {
  DesignScreenState* state = &s_;
  const QString id = image->id;
  auto undo = [state, id, layer, createdLayer, layers] {
    DesignScreenCommandHost host(*state);
    host.mutate([&] {
      takeImagesOut(*layer, id);
      if (createdLayer && !DesignScreenLayersTyped::_layerHasAnyContent(*layer) && layers->length() >= 2)
        layers->remove(layer);
      deselect(*state, id);
      host.clampActiveLayerIndex();
    });
  };
  auto redo = [state, image, layer, createdLayer, layers] {
    DesignScreenCommandHost(*state).mutate([&] {
      if (createdLayer && !holdsLayer(*layers, layer)) layers->add(layer);
      if (!holdsImage(*layer, image->id)) layer->images.push_back(image);
    });
  };
  if (CanvasCommandPtr command =
          DesignScreenImageCommit(s_)._imageAddCommand(image, *layer, createdLayer, *layers)) {
    DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo),
                                              layer->id);
    return;
  }
  _commitHistory(std::move(undo), std::move(redo));
}

void DesignScreenLayersMgmt::_commitImageRemovalHistory(int imageIndex, const ImageElementPtr& image,
                                                        const DesignLayerPtr& layer, int layerIndex,
                                                        bool layerRemoved, const DesignLayerListPtr& layers) {
  DesignScreenState* state = &s_;
  auto undo = [state, imageIndex, image, layer, layerIndex, layerRemoved, layers] {
    DesignScreenCommandHost host(*state);
    host.mutate([&] {
      if (layerRemoved && !holdsLayer(*layers, layer))
        layers->insert(clampTo(layerIndex, layers->length()), layer);
      if (!holdsImage(*layer, image->id)) {
        layer->images.insert(
            layer->images.begin() + std::ptrdiff_t(clampTo(imageIndex, layer->images.size())), image);
      }
      host.clampActiveLayerIndex();
    });
  };
  auto redo = [state, id = image->id, layer, layerRemoved, layers] {
    DesignScreenCommandHost host(*state);
    host.mutate([&] {
      takeImagesOut(*layer, id);
      if (layerRemoved && holdsLayer(*layers, layer) && layers->length() >= 2) layers->remove(layer);
      deselect(*state, id);
      host.clampActiveLayerIndex();
    });
  };
  if (CanvasCommandPtr command = DesignScreenImageCommit(s_)._imageRemoveCommand(imageIndex, image, *layer,
                                                                                 layerIndex, layerRemoved)) {
    DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo),
                                              layer->id);
    return;
  }
  _commitHistory(std::move(undo), std::move(redo));
}

}  // namespace orv::ui
