#pragma once

// The compose side panel: four input slots, the limb target, the prompt, the session's
// references, the tier and the compose button, over the compose state. It owns no data:
// every choice goes to the compose notifier or back to the editor through its inputs.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/componi_caselle.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/provider_container.h"
#include "platform/src/text_edit_controller.h"

class QVBoxLayout;

namespace orv::ui {

// The user text of a compose failure: "design.componi_err_input", "…_provider" or
// "…_internal" by its kind, else the generic text with {code} the error or "—".
QString testoErroreCompose(const std::optional<QString>& kind, const std::optional<QString>& errore);

struct ComponiPanelInputs {
  std::shared_ptr<TextEditController> controllerPrompt;
  std::function<void(int, SorgenteFoto)> onScegliFoto;
  std::function<void(int)> onDalFoglio;
  std::function<void()> onScegliArto;
  std::function<void(int, const QByteArray&)> onBytes;
  std::function<void(int, const AiJobBridgeItem&)> onRisultatoAi;
  std::function<void()> onComponi;
};

class UnifiedComponiSidePanel : public QWidget {
  Q_OBJECT
 public:
  UnifiedComponiSidePanel(ProviderContainer& container, ComponiPanelInputs inputs, QWidget* parent = nullptr);

  // Open inside a movable popup, while the open flag is set, or while a turn runs.
  bool aperto() const;
  // The title row's tap.
  void apriChiudi();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void aggiorna();
  QWidget* bloccoArto(QWidget* parent);

  ProviderContainer& container_;
  ComponiPanelInputs in_;
  QVBoxLayout* column_ = nullptr;
  QWidget* titolo_ = nullptr;
  QWidget* chiuso_ = nullptr;
  QWidget* corpo_ = nullptr;
  CaselleComponi* caselle_ = nullptr;
  QVBoxLayout* dinamico_ = nullptr;
  QWidget* dinamicoOwner_ = nullptr;
  bool inPopup_ = false;
  ProviderSubscription subState_, subAttesa_, subAperto_, subListino_;
};

}  // namespace orv::ui
