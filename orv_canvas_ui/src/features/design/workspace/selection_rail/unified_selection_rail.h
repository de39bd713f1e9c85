#pragma once

// The card of round actions beside the current selection (duplicate, transform, stencil,
// edit, new layer, delete; cut, copy, object and transform for a contour), with the
// transform card or the AI edit card beside it. It is built at its natural size; whoever
// places it draws it scaled by scale(). It reports its natural height and width ratio
// after the frame in which they change.

#include <QFuture>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_actions.h"
#include "orv_canvas_ui/src/features/design/workspace/selection_rail/trasforma_scheda.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/widget_key.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/haptics.h"

class QHBoxLayout;

namespace orv::ui {

struct DesignScreenBridge;
class SelectionRailButton;

struct UnifiedSelectionRailInputs {
  using Comando = std::function<void()>;
  UnifiedSelectionKind kind = UnifiedSelectionKind::none;
  // Target on-screen height.
  double height = 340;
  std::function<void(double)> onWidthRatio;
  std::function<void(double)> onNaturalHeight;
  bool pixelCut = false;
  bool outsideSheets = false;
  Comando onCut;
  Comando onCopy;
  Comando onDuplicate;
  Comando onObject;
  // Builds the AI edit card; set only while the AI edit panel works on this selection.
  std::function<QWidget*()> editCard;
  Comando onCloseEditCard;
  std::function<void(const std::shared_ptr<WidgetKey>& anchor)> onStencil;
  Comando onAddLayer;
  Comando onEdit;
  Comando onDelete;
  bool meshDeformOn = false;
  // A grid or wrap deformation is in progress: the transform card stays open.
  bool piegaInCorso = false;
  // The transform card's grid, wrap and shaping of the selected image.
  Comando onGrid;
  std::function<void(ParteDelCorpo, double)> onWrap;
  std::function<void(GestoModella)> onModella;
  std::function<void(std::optional<double>, std::optional<double>)> onModellaBrush;
  std::optional<GestoModella> gestoModella;
  double modellaSize = 60;
  double modellaStrength = 0.3;
  Comando onConfirmGrid;
  Comando onCancelGrid;
  std::function<void(bool)> onUniform;
  std::function<void(bool)> onMeshDeform;
  // Free scaling: whether the editor's transform is free, and setting it free.
  bool libera = false;
  std::function<void(bool)> onLibera;
  // The selection's measures and typed measures applied to it.
  std::function<std::optional<MisureSelezione>()> misure;
  std::function<bool(std::optional<double>, std::optional<double>, std::optional<double>, bool)>
      impostaMisure;
  Comando onFlipX;
  Comando onFlipY;
  // The rectangle selection holds texts, and turning them into images.
  bool selezioneHaTesti = false;
  std::function<QFuture<int>()> testoInImmagine;
};

class UnifiedSelectionRail : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "unified-selection-rail";

  UnifiedSelectionRail(UnifiedSelectionRailInputs inputs, FrameScheduler& frames, Haptics& haptics,
                       QWidget* parent = nullptr);
  ~UnifiedSelectionRail() override;

  // A rebuild with new inputs; the open card and a pending contour transform carry over.
  void setInputs(UnifiedSelectionRailInputs inputs);
  // A new target height alone only changes the scale: nothing is rebuilt.
  void setTargetHeight(double height) { inputs_.height = height; }

  RailCardState cardState() const { return state_; }
  double naturalHeight() const;
  double widthRatio() const;
  double scale() const;
  // The button of an action by its id ("rail-duplica", …); none when not shown.
  SelectionRailButton* button(const QString& id) const;
  const std::shared_ptr<WidgetKey>& stencilKey() const { return stencilKey_; }
  QWidget* editCard() const { return editCard_.data(); }
  TrasformaScheda* transformCard() const { return transformCard_.data(); }

 private:
  void rebuild();
  QWidget* buildCard(const std::vector<RailAction>& actions);
  std::function<void()> tapFor(const RailAction& action);
  void togglePopup();
  void trasformaContorno();
  void chiudiScheda();
  void syncSideCard();
  TrasformaScheda::Inputs cardInputs();
  void refreshLit();
  void report();
  void tell(std::optional<double>& last, double value, const std::function<void(double)>& to);

  UnifiedSelectionRailInputs inputs_;
  FrameScheduler& frames_;
  Haptics& haptics_;
  RailCardState state_;
  std::shared_ptr<WidgetKey> stencilKey_ = std::make_shared<WidgetKey>();
  std::optional<double> reportedWidthRatio_;
  std::optional<double> reportedNaturalHeight_;
  QHBoxLayout* row_;
  QWidget* cards_ = nullptr;
  std::map<QString, SelectionRailButton*> buttons_;
  QPointer<QWidget> editCard_;
  QPointer<TrasformaScheda> transformCard_;
  QWidget* transformBox_ = nullptr;
  int mainActions_ = 0;
  bool secondCard_ = false;
  ListenerSubscription stencilWatch_;
  AliveFlag alive_;
};

}  // namespace orv::ui
