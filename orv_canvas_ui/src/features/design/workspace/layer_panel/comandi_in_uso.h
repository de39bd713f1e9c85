#pragma once

// The commands of the layer in use at the bottom of the layer panel: opacity, blend, and
// the commands the panel's scope offers for it (mirror, duplicate, delete, alpha lock,
// clipping, filters, text to image). It keeps only whether the blend chooser is open and
// calls the callbacks it is given.

#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/features/design/workspace/bridge/layer_info.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/riquadro_maschera.h"
#include "platform/src/haptics.h"

class QLabel;
class QSlider;

namespace orv::ui {

struct ComandiInUsoCallbacks {
  std::function<void(double opacity)> onOpacity;
  std::function<void(const QString& blend)> onBlend;
  std::function<void()> onDuplicate;
  // Absent callbacks are commands not offered.
  std::function<void()> onMirror;
  std::function<void()> onDelete;
  std::function<void()> onToImage;
  std::function<void(bool on)> onAlphaLock;
  std::function<void(bool on)> onClipping;
  std::function<void()> onFilters;
  std::function<void(AzioneMaschera action)> onMask;
};

class ComandiInUso : public QWidget {
  Q_OBJECT
 public:
  ComandiInUso(const LayerInfo& row, ComandiInUsoCallbacks callbacks, Haptics& haptics,
               QWidget* parent = nullptr);

  const QString& layerId() const { return layerId_; }
  bool chooserOpen() const { return chooserOpen_; }
  // The row's values again, for the same layer.
  void present(const LayerInfo& row);

 private:
  void buildChooser();
  void setChooserOpen(bool open);
  void presentMask(const LayerInfo& row);

  QString layerId_;
  QString blend_;
  ComandiInUsoCallbacks callbacks_;
  Haptics& haptics_;
  bool chooserOpen_ = false;
  QLabel* heading_;
  QLabel* percent_;
  QSlider* slider_;
  QWidget* blendPill_;
  QWidget* chooser_;
  QWidget* maskSlot_ = nullptr;
  QWidget* maskBox_ = nullptr;
  std::optional<std::pair<QString, std::optional<MascheraInfo>>> maskShown_;
};

}  // namespace orv::ui
