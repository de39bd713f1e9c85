#pragma once

// The stencil tool: the content of the workspace's movable popup "stencil". Its tabs
// prepare a stencil of the selected design (by AI or by hand, with a before-and-after
// preview), fit it to the body, split it into three layers and print it. It reaches the
// editor only through the bridge's values and actions.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_studio_misure.h"
#include "orv_design_core/src/photo/stencil_manuale_params.h"
#include "platform/src/haptics.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class PillolaStencil;
class StencilAnteprimaAffiancata;

// The hand-stencil parameters of a preset name ("contorni", "realismo", anything else
// "base").
StencilManualeParams presetStencilMano(const QString& preset);

class StencilStrumentoPannello final : public QWidget {
  Q_OBJECT
 public:
  // The tabs: 0 prepare, 1 on the body, 2 split into three layers, 3 print.
  StencilStrumentoPannello(ProviderContainer& container, Haptics& haptics, std::function<void()> onClose,
                           bool sulCorpo, QWidget* parent = nullptr);

  int vista() const { return vista_; }
  bool aMano() const { return aMano_; }
  double spessore() const { return spessore_; }
  OmbreStencil ombre() const { return ombre_; }
  ImageGenTier qualita() const { return qualita_; }
  const StencilManualeParams& parametri() const { return parametri_; }
  QWidget* contenuto() const { return contenuto_; }

 private:
  void _schede();
  void mostraVista(int vista);
  QWidget* _linee();
  void ricostruisciLinee();
  void _aggiornaParametri();
  StencilManualeParams _calcolaParametri() const;
  void _converti();

  ProviderContainer& container_;
  Haptics& haptics_;
  std::function<void()> onClose_;
  int vista_;
  bool aMano_ = false;
  ImageGenTier qualita_ = ImageGenTier::draft;
  QString preset_ = QStringLiteral("base");
  double dettagli_ = 0.4;
  double spessore_;
  OmbreStencil ombre_;
  StencilManualeParams parametri_;
  std::vector<PillolaStencil*> schede_;
  QWidget* contenuto_ = nullptr;
  StencilAnteprimaAffiancata* anteprima_ = nullptr;
  QWidget* scelte_ = nullptr;
};

}  // namespace orv::ui
