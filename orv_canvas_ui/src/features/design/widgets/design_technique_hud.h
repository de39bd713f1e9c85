#pragma once

// The technique panel at the top left of the canvas: pick one of five techniques, draw,
// and see whether the gesture lies inside the technique's envelope; record strokes as a
// demonstration, note it, save it as a lesson and send the saved lessons. It keeps no
// state: the editor builds it again from its own values.

#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/technique/design_tattoo_technique.h"
#include "platform/src/text_edit_controller.h"

namespace orv::ui {

struct DesignTechniqueHudParams {
  TattooTechnique technique = TattooTechnique::linea;
  std::function<void(TattooTechnique)> onTechnique{};
  TechniqueEval evaluation{};
  bool recording = false;
  int recordedStrokes = 0;
  TextEditController* noteController = nullptr;
  std::function<void()> onToggleRecord{};
  std::function<void()> onSaveLesson{};
  std::function<void()> onOpenEngineTuning{};
  std::function<void()> onClose{};
  std::function<void()> onSendLessons{};
  std::optional<QString> lessonsState{};
  // Taken into the panel, which owns it from then on.
  QWidget* memoryLine = nullptr;
};

class DesignTechniqueHud final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 300;

  DesignTechniqueHud(DesignTechniqueHudParams params, int screenHeight, QWidget* parent = nullptr);

  // The banner's text and colour for an evaluation.
  static std::pair<QString, QColor> _statusBanner(const TechniqueEval& evaluation);
  // The colour of a metric's dot.
  static QColor dotColour(const TechniqueEval& evaluation, TechStatus status);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DesignTechniqueHudParams params_;
};

}  // namespace orv::ui
