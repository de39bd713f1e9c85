#pragma once

// The one hub through which the workspace and the mounted editor talk: the editor writes
// a snapshot of what the workspace shows into it after every edit; readers see the last
// written value of each field.

#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/measure_shape_mode.h"
#include "orv_design_core/src/machine_stroke_analysis.h"

#include "platform/src/change_notifier.h"
#include "platform/src/provider_container.h"
#include "platform/src/state_notifier.h"

namespace orv::ui {

struct DesignScreenBridge {
  // Object select and shaping.
  bool selectUniformEnabled = false;
  bool deformationGridActive = false;
  double modellaSize = 60.0;
  double modellaStrength = 0.3;

  // Measures.
  bool measuresRulerActive = false;
  MeasureShapeMode measureShapeMode = MeasureShapeMode::line;

  // Symmetry of the tool state.
  bool symmetryVertical = false;
  bool symmetryHorizontal = false;
  int symmetryAxes = 0;
  bool symmetryRadial = false;
  bool symmetryEditMode = false;
  // A perspective guide is set.
  bool perspectiveActive = false;

  // Machine simulation, practice sessions and the last stroke's analysis; the revision
  // goes up by one with every simulation publication.
  bool simulationMode = false;
  bool blowoutSimulation = false;
  bool sessionRecording = false;
  int sessionStrokeCount = 0;
  std::optional<MachineStrokeAnalysis> lastStrokeAnalysis;
  bool canOpenLastStrokeAnalysis = false;
  std::function<void()> toggleSimulationMode;
  std::function<void()> toggleBlowoutSimulation;
  std::function<void()> toggleSessionRecording;
  std::function<void()> openLastStrokeAnalysis;
  std::shared_ptr<ValueNotifier<int>> simulationRevision = std::make_shared<ValueNotifier<int>>(0);
};

// Holds the one bridge object; publications write into it in place.
class DesignScreenBridgeNotifier : public StateNotifier<std::shared_ptr<DesignScreenBridge>> {
 public:
  DesignScreenBridgeNotifier()
      : StateNotifier<std::shared_ptr<DesignScreenBridge>>(std::make_shared<DesignScreenBridge>()) {}
};

// Depends on the host configuration.
extern const NotifierProvider<DesignScreenBridgeNotifier> designScreenBridgeProvider;

// Raised by every publication of the editor; workspace screens rebuild from the bridge
// when it changes.
class UnifiedSelectionEpochNotifier : public StateNotifier<int> {
 public:
  UnifiedSelectionEpochNotifier() : StateNotifier<int>(0) {}
};

extern const NotifierProvider<UnifiedSelectionEpochNotifier> unifiedSelectionEpochProvider;

}  // namespace orv::ui
