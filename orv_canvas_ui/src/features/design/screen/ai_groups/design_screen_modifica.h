#pragma once

// The editor's AI edit of one image in turns: opening the panel on the selected image with
// its session, sending a turn with the painted zone, the marks and the extra reference, and
// putting the result in the image's place (inside the zone only, with undo) or beside it.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "orv_design_core/src/photo/zona_maschera.h"
#include "platform/src/text_edit_controller.h"

class QWidget;

namespace orv::ui {

enum class EsitoModifica;
struct DesignScreenBridge;

class DesignScreenModifica {
 public:
  explicit DesignScreenModifica(DesignScreenState& state) : s_(state) {}

  void _apriPannelloModifica();
  QCoro::Task<> _caricaSessioneModifica(QString sessionId);
  void _azzeraSegniModifica();
  QCoro::Task<> _applyModifica();
  QCoro::Task<> _applicaEsitoModifica(AiJobState job, EsitoModifica esito, std::optional<QString> imageId,
                                      std::optional<ZonaMaschera> zona);
  QCoro::Task<> _sostituisciImmagineConRisultatoAi(QString imageId, QString url,
                                                   std::optional<ZonaMaschera> zona);
  // The image's aspect fitted inside the box; the box itself for an empty image or box.
  static QSizeF _dimensioneAdattata(QSizeF box, const QImage& image);
  QCoro::Task<> _pickModificaPhoto(SorgenteFoto source);
  std::shared_ptr<TextEditController> _modificaPrompt() const;
  QWidget* _buildUnifiedModificaChromePanel(QWidget* parent);
  void _registerModificaChrome(DesignScreenBridge& bridge);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
