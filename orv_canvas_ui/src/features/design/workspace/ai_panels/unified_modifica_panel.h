#pragma once

// The AI edit panel over the edit state: the header, the session's note, the prompt that
// made the image, the zone painting, what to change, the session's references, one extra
// reference picture, the tier, where the result goes, the last failure and the button.
// Nothing while the edit state is closed.

#include <QWidget>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/provider_container.h"
#include "platform/src/text_edit_controller.h"

class QVBoxLayout;

namespace orv::ui {

class DipingiZonaSezione;

struct ModificaPanelInputs {
  std::shared_ptr<TextEditController> controllerPrompt;
  std::function<void(SorgenteFoto)> onScegliFoto;
  std::function<void()> onDalFoglio;
  std::function<void(const QByteArray&)> onBytes;
  std::function<void()> onApplica;
};

// The extra reference block: a drop box with the sheet and gallery buttons while empty, the
// slot's thumbnail, role and a remove button once filled.
class SlotNuovoModifica : public QWidget {
  Q_OBJECT
 public:
  SlotNuovoModifica(ProviderContainer& container, const ModificaPanelInputs& inputs,
                    QWidget* parent = nullptr);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void evidenzia(bool on);

  ProviderContainer& container_;
  ModificaPanelInputs in_;
};

class UnifiedModificaPanel : public QWidget {
  Q_OBJECT
 public:
  UnifiedModificaPanel(ProviderContainer& container, ModificaPanelInputs inputs, QWidget* parent = nullptr);

 private:
  void aggiorna();

  ProviderContainer& container_;
  ModificaPanelInputs in_;
  QVBoxLayout* column_ = nullptr;
  QWidget* corpo_ = nullptr;
  ProviderSubscription subState_, subListino_;
};

}  // namespace orv::ui
