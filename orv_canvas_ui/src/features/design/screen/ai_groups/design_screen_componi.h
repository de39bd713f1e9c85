#pragma once

// Where the AI result images of the open project came from, by image URL: recorded when a
// job succeeds and rebuilt from the saved results when the project loads.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/ai/ai_compose_invio.h"
#include "orv_canvas_ui/src/features/design/ai/ai_origine_risultato.h"
#include "orv_canvas_ui/src/features/design/ai/attesa_immagine.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/records/ai_result_record.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/text_edit_controller.h"

class QWidget;

namespace orv::ui {

enum class ImageGenTier;
struct AiJobBridgeItem;
struct AiJobErrore;
struct ArtoBersaglio;
struct DesignScreenBridge;

// The four outcomes of a compose-mode job; exactly one ends a turn.
struct TurnoCompose {
  std::function<void(const AiJobErrore&)> onErrore;
  std::function<void(const AiJobState&)> onFallito;
  std::function<void(const AiJobState&)> onFatto;
  std::function<void()> onSospeso;
};

// The error's code for the turn's state: its text without "Exception: "; "cancelled" marks a
// request the HTTP client cancelled.
bool erroreAnnullato(const AiJobErrore& error);
QString codiceDi(const AiJobErrore& error);
// The request fields of the tier with the editor's image choices; the selected style.
Json tierFieldsOf(DesignScreenState& s, ImageGenTier tier);
QString stileScelto(DesignScreenState& s);
// The API error notice of a job's failure.
void avvisoErroreAi(DesignScreenState& s, const AiJobErrore& error);
// A result's bytes, or its picture; none when the editor went meanwhile, and none with the
// API error notice when it cannot be had.
QCoro::Task<std::optional<QByteArray>> byteDelRisultato(DesignScreenState& s, QString url);
QCoro::Task<std::optional<QImage>> immagineDelRisultato(DesignScreenState& s, QString url);

// The failed, suspended and error outcomes of a turn of either panel's notifier: failed and
// error keep their code (and kind), a cancelled request only ends the turn.
template <typename Notifier>
void esitiDelTurno(TurnoCompose& h, DesignScreenState* screen, AliveToken alive,
                   std::shared_ptr<Notifier> notifier) {
  h.onFallito = [notifier](const AiJobState& job) { notifier->turnoFallito(job.error, job.errorKind); };
  h.onSospeso = [notifier] { notifier->turnoSospeso(); };
  h.onErrore = [screen, alive, notifier](const AiJobErrore& error) {
    if (erroreAnnullato(error)) {
      notifier->turnoSospeso();
      return;
    }
    notifier->turnoFallito(codiceDi(error));
    if (alive.isAlive()) avvisoErroreAi(*screen, error);
  };
}

class DesignScreenComponi {
 public:
  explicit DesignScreenComponi(DesignScreenState& state) : s_(state) {}

  // Under the job's image URL: its id and session, the prompt and tier of its compose
  // request (the job's tier without one) and its references. Nothing without an image URL.
  void _registraOrigineAi(const AiJobState& job);
  // The origin of a restored result under `key`; nothing when the record names no job.
  void _registraOrigineAiDaRecord(const QString& key, const AiResultRecord& record);
  std::optional<AiOrigineRisultato> _origineAi(const std::optional<QString>& url) const;
  // The job and session of the image's URL onto the image, when the URL is an AI result.
  void _applyAiOriginTo(ImageElement& image) const;
  // By the image's URL, else by its job id.
  std::optional<AiOrigineRisultato> _origineAiDellImmagine(const ImageElement& image) const;

  // Compose turns.
  QWidget* _buildUnifiedComponiChromePanel(QWidget* parent);
  void _registerComponiChrome(DesignScreenBridge& bridge);
  std::shared_ptr<TextEditController> _componiPrompt() const;
  QCoro::Task<> _applyComponi();
  // Sends a compose-mode job. After the failed handler ran, the error call that follows
  // it for the same job is dropped, so a failure is told once and keeps its kind.
  QCoro::Task<> _inviaTurnoCompose(AiComposeInvio invio, QString label, TurnoCompose handlers, Json payload,
                                   QString tag);
  QCoro::Task<> _pickComponiPhoto(int slot, SorgenteFoto source);
  QCoro::Task<> _riempiSlotDaBarraAi(int slot, AiJobBridgeItem item);
  void _scegliArtoBersaglio(const ImageElement& image);
  QCoro::Task<> _posaMotivoSulBraccio(ArtoBersaglio target, QString url);

  // The request to tap an image on the sheet.
  void _armaAttesaImmagine(DestinatarioImmagine target, int slot = 0);
  void _disarmaAttesaImmagine();
  // A press of the object select while a request is armed: true when it delivered an image
  // (the press is then the request's); a press beside every image leaves it armed.
  bool _toccoPerAttesa(QPointF workspacePoint);
  // Gives the tapped image to the armed request: selected first (on its sheet), unless the
  // edit panel's extra slot asked, which keeps the edited image selected.
  void _consegnaAlTocco(const ImageHit& hit);
  QCoro::Task<> _consumaImmagineDalFoglio(AttesaImmagine request, ImageElementPtr image);
  QCoro::Task<std::optional<QByteArray>> _byteDaGalleria(SorgenteFoto source);

 private:
  DesignScreenState& s_;
};

// "draft" and "finalDrawing" (also the older "final") as the tier; none for anything else.
std::optional<ImageGenTier> imageGenTierFromName(const std::optional<QString>& name);
QString imageGenTierName(ImageGenTier tier);

}  // namespace orv::ui
