#pragma once

// Layer groups: grouping the chosen layers, a group's visibility, opacity and blend,
// ungrouping, and the stencil versions of a photo, each change one undo step that puts
// back the layers' order and group values.

#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/state/stato_gruppo_livello.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenGruppi {
 public:
  explicit DesignScreenGruppi(DesignScreenState& state) : s_(state) {}

  // Fills every group command of the bridge that is still empty; each finds its group
  // again at every call, so a stale id changes nothing.
  void _registraGruppi(DesignScreenBridge& bridge);
  // Groups the layers chosen under a selection key, while the editor lives.
  std::function<void(const QString& key)> _raggruppaSceltiAzione();

  // Groups the layers chosen under the key; nothing with fewer than two.
  void _raggruppaScelti(const QString& key);
  // Every layer of the group shows exactly when it is that layer.
  void _mostraSoloVersione(const QString& groupId, const QString& layerId);
  void _metteInFuocoGruppo(const QString& groupId);
  void _mostraGruppo(const QString& groupId, bool visible);
  // An edit with `fine` false is held open, so a whole drag becomes one step.
  void _impostaGruppo(const QString& groupId, bool fine, const std::optional<QString>& fusione,
                      std::optional<double> opacita);
  void _selezionaLivelliDelGruppo(const QString& groupId);
  // Merges the group's layers into one through the chosen layers' merge; nothing for a
  // group of one layer.
  void _unisciGruppo(const QString& groupId);
  void _sciogliGruppo(const QString& groupId);

  void _cambiaGruppi(const std::function<void()>& change);
  void _passoDeiGruppi(const StatoDeiGruppi& before, const std::vector<DesignLayerPtr>& snapshotBefore);
  void _rimettiGruppi(const DesignLayerListPtr& list, const StatoDeiGruppi& state);
  StatoDeiGruppi _statoDeiGruppi() const;
  void _dopoGruppi();

  // Files the layer holding the version image as the next version of the photo's stencil.
  void _versioneStencil(const QString& photoImageId, const QString& versionImageId, const QString& label);
  // The photo a stencil version was traced from; none for any other image.
  ImageElementPtr _fotoDellaVersione(const ImageElement& image) const;

 private:
  std::vector<DesignLayerPtr> layers() const;
  void replaceLayers(const std::vector<DesignLayerPtr>& order, const DesignLayerPtr& active);

  DesignScreenState& s_;
};

}  // namespace orv::ui
