#pragma once

// Fills the brush registry with the factory brushes: eight classic brushes with drawn tips,
// three tattoo-machine brushes, and on demand a pen and a machine brush per needle preset.

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv {

// Stamp parameters of a pen needle tip brush.
struct _PenStampVisual {
  int tipSizePx;
  double spacing;
  double flow;
  double sizeJitter;
  double scatter;
  double angleJitter;
  double pressureToSize;
  double pressureToOpacity;
  bool followDirection;
  double taperIn;
  double taperOut;
  bool grainEnabled;
  double grainDepth;
};

// Stamp parameters of a machine needle tip brush.
struct _MachineStampVisual {
  double flow;
  double pressureToOpacity;
  double scatter;
  double sizeJitter;
  double spacing;
  int tipSizePx;
};

class DesignBrushFactory {
 public:
  static constexpr int kDefaultsVersion = 13;
  static constexpr int kTipRasterVersion = 9;

  // Process-wide: the built-in brushes are loaded while this is below 13.
  static int& loadedDefaultsVersion();
  // Pen and machine tip brush id to the tip raster version it was built with.
  static QHash<QString, int>& _tipRasterVersions();

  static QCoro::Task<void> ensureDefaultsLoaded();
  // Back to factory settings for the classic and machine brushes; tip brushes are kept.
  static QCoro::Task<void> reloadBuiltInDefaults();
  static QCoro::Task<void> ensurePenTipBrush(TattooNeedlePreset preset);
  static QCoro::Task<void> ensureMachineTipBrush(TattooNeedlePreset preset);
  // The pen and machine tip brushes among the ids ("pen.tip." or "machine.tip." and a
  // preset's name), made sure of in turn; other ids are left to the registry as it is.
  static QCoro::Task<void> ensureTipBrushesNamed(std::vector<QString> brushIds);

  static _PenStampVisual _penStampVisualParams(TattooNeedlePreset preset);
  static _MachineStampVisual _machineStampVisualParams(TattooNeedlePreset preset);

  // The procedural tips, white on transparent.
  static QImage _makeSolidCircleTip();
  static QImage _makeSoftCircleTip(int size, double core);
  static QImage _makeGrainTip(int size, double density);
  static QImage _makeCharcoalTip();

 private:
  static QCoro::Task<void> _registerClassicBrushes();
  static QCoro::Task<void> _registerMachineBrushes();
};

// The presets of the classic-brush popup.
enum class DesignBrushPreset {
  classicPen,
  airbrush,
  technicalLine,
  pressureWidth,
  inker,
  dryInk,
  pencil6B,
  wetBrush,
  charcoal,
  watercolor,
  lavaggio,
  pennarello,
  pennarelloPelle,
  pennino,
  puntini,
  frusta,
  schizzi,
  graffio,
  sumi,
  motivo,
  secchiello,
  sfumino,
};
inline constexpr int kDesignBrushPresetCount = 22;

// Receives the pen stabilisation, minimum sample distance (px), speed-opacity flag, pen
// width and pressure-width flag, in this order.
using PenValuesCallback = std::function<void(double, double, bool, double, bool)>;
using WetMixCallback = std::function<void(double)>;

// The pen callback once, then the wet-mix callback once.
void applyBrushPresetToPenState(const PenValuesCallback& penValues, const WetMixCallback& wetMix,
                                DesignBrushPreset preset);

}  // namespace orv
