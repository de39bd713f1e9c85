#pragma once

// The one-step AI actions on the selection: the AI stencil of the stencil tool (or, in the
// stencil section, the stencil sheet's placement) with the tool's line weight, realism and
// quality; a variant with the artist's words and creativity; a reference clean-up. Each
// captures the selection, sends its image job and puts the result where it belongs.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct AiImageJobSubmit;

class DesignScreenAiTools {
 public:
  explicit DesignScreenAiTools(DesignScreenState& state) : s_(state) {}

  // Keeps both values as the stencil settings, publishes, then runs the AI stencil.
  QCoro::Task<void> _applyStencilWithParams(ImageGenTier tier, double lineWeight, double realism);
  // In the stencil section with placements: the selected placement's AI stencil. Otherwise
  // the selection on white as an AI stencil image job; without a selection the artist is
  // asked to select something first.
  QCoro::Task<void> _applyStencil(std::optional<ImageGenTier> tier = std::nullopt);
  // A variant of the selection at the tier, with the words (none when blank) and the
  // creativity taken to 0..1; the result goes to the front of the personal ready list as
  // "Variante" and the number of variant layers plus one.
  QCoro::Task<void> _applyVarianteWithParams(ImageGenTier tier, std::optional<QString> prompt,
                                             double creativity);
  // A quick variant of the selection at the current tier (creativity 0.45, no words): its
  // result becomes a new layer of its own and stays listed as a ready job.
  QCoro::Task<void> _applyVariante();
  // A clean reference redraw of the selection in the selected style at the tier; the result
  // goes to the front of the personal ready list.
  QCoro::Task<void> _applyReferenceWithQuality(ImageGenTier tier);

  // Captures the selection (on white when asked; the artist is asked to select something
  // when there is none), builds the payload around it and sends the job; errors of the
  // submission are notices.
  QCoro::Task<void> _inviaSelezione(std::function<Json(const QString& reference)> payload, QString label,
                                    AiImageJobSubmit submit, bool suBianco = false);
  // A finished personal result at the front of the ready list, with an id of the prefix and
  // the time; published and counted as one use of the operation.
  void _aggiungiPersonale(const QString& prefix, const QString& label, const QString& url,
                          const QString& operation, const QString& jobId);
  // A finished result at the front of the ready list (the results strip) only, its id the
  // kind, "_" and the time in microseconds, keeping the back end's job that made it; not
  // published.
  void _soloNellaStriscia(const QString& url, const QString& label, const QString& kind,
                          const QString& jobId);
  // The same, and the result on a new draft layer named after the label; then published.
  QCoro::Task<> _risultatoNellaStrisciaEInUnLivello(QString url, QString label, QString kind, QString jobId);
  // The PNG of a sheet image's whole pixels, read back first when they were let go; none
  // (with a notice) when they cannot be had.
  QCoro::Task<std::optional<QByteArray>> _pngDellImmagineSulFoglio(ImageElementPtr image);
  // The tier the editor's choices stand at, and the request fields of a tier.
  ImageGenTier _currentImageTier() const;
  Json _imageGenFieldsForTier(ImageGenTier tier) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
