#pragma once

// MagliaInterna: the state of one 3D body view (the mesh and its pose, the skin textures,
// camera, view size and light, the designs applied to the skin and the pending one with
// its live preview). A change notifier the view element redraws on; its owner creates it
// and calls dispose when done. User-interface thread only.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/avvolgimento.h"
#include "orv_design_core/src/corpo/body_sex.h"
#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/corpo/luce_maglia.h"
#include "orv_design_core/src/corpo/maglia_glb.h"
#include "orv_design_core/src/corpo/posa_corpo.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

// The raw pixels of a skin: width × height × 4 bytes, rows top to bottom, premultiplied RGBA.
struct PelleRgba {
  QByteArray byte;
  int larghezza = 0;
  int altezza = 0;
};

class MagliaInterna : public ChangeNotifier {
 public:
  // Prints a design onto a skin through a bundle; answers the new skin or nothing.
  using Stampatore = std::function<QCoro::Task<std::optional<QImage>>(
      QImage disegno, QImage pelle, PianoAvvolgimentoPtr piano, PosaAvvolgimento posa)>;
  static constexpr std::int64_t kPausaAnteprimaMicros = 70'000;
  static constexpr QRgb kPelleDiBase = 0xFF6E5A4F;

  // Without a printer the wrap runs on a worker.
  explicit MagliaInterna(TimerService& timers, Stampatore stampatore = {});
  ~MagliaInterna() override;

  bool pronta() const;
  bool avvolgibile() const;
  std::optional<QSize> misuraPelle() const;
  std::optional<QSize> misuraInPosa() const;
  // The displayed mesh: posed, else loaded.
  MagliaGlbPtr magliaMostrata() const { return magliaInPosa_ ? magliaInPosa_ : maglia_; }
  // The displayed skin: preview, else baked, else base (null without one).
  const QImage& pelleMostrata() const;
  PianoAvvolgimentoPtr piano();

  const MagliaGlbPtr& maglia() const { return maglia_; }
  const MagliaGlbPtr& magliaInPosa() const { return magliaInPosa_; }
  const std::optional<QString>& percorso() const { return percorso_; }
  const PosaCorpo& posaCorpo() const { return posaCorpo_; }
  const QImage& pelle() const { return pelle_; }
  const QImage& pelleCotta() const { return pelleCotta_; }
  const QImage& anteprima() const { return anteprima_; }
  const QImage& disegno() const { return disegno_; }
  bool haDisegno() const { return disegnoByte_.has_value(); }
  const PosaAvvolgimento& posa() const { return posa_; }
  const std::vector<AvvolgimentoFatto>& avvolti() const { return avvolti_; }
  const CameraMaglia& camera() const { return camera_; }
  QSizeF riquadro() const { return riquadro_; }
  const std::optional<LuceMaglia>& luce() const { return luce_; }
  bool applicando() const { return applicando_; }
  // Alive until dispose: what side tables keyed by this view check.
  AliveToken vivo() const { return vivo_.token(); }
  // How many preview renders started (tests read it).
  int anteprimeAvviate() const { return anteprimeAvviate_; }

  QCoro::Task<bool> carica(QString percorso, bool rileggi = false);
  QCoro::Task<bool> caricaByte(QByteArray byte, QString percorso, bool rileggi = false);
  QCoro::Task<bool> caricaDalBundle(BodySex sex = BodySex::neutral);
  static std::optional<QString> glbAccantoAllUsdz(const QString& percorso);
  static QString nomeProgetto(BodySex sex);

  void misuraRiquadro(QSizeF misura);
  void impostaCamera(const CameraMaglia& camera);
  void ingrandisci(double zoom);
  void gira(double dYaw, double dPitch);
  void impostaPosaCorpo(const std::optional<PosaCorpo>& posa);
  void impostaLuce(const LuceMaglia& luce);

  bool iniziaPosa(const QByteArray& byte);
  void muoviPosa(const PosaAvvolgimento& posa);
  void annulla();
  QCoro::Task<bool> applica(std::function<QCoro::Task<>()> dopo);

  std::vector<Json> perIlProgetto() const;
  QCoro::Task<> daProgetto(std::vector<Json> voci);

  std::optional<PelleRgba> pelleRgba() const;
  std::optional<PelleRgba> pelleFissataRgba() const;

  void dispose();

 private:
  void sporca();
  void avviaSePuoi();
  QCoro::Task<> anteprimaViva();
  QCoro::Task<> ridipingi();
  void chiudiDisegno();
  void cambiaVista();

  TimerService& timers_;
  Stampatore stampatore_;
  AliveFlag vivo_;
  MagliaGlbPtr maglia_;
  std::optional<QString> percorso_;
  PosaCorpo posaCorpo_;
  MagliaGlbPtr magliaInPosa_;
  QImage pelle_;
  QImage pelleCotta_;
  QImage anteprima_;
  QImage disegno_;
  std::optional<QByteArray> disegnoByte_;
  PosaAvvolgimento posa_;
  std::vector<AvvolgimentoFatto> avvolti_;
  CameraMaglia camera_;
  QSizeF riquadro_{0, 0};
  std::optional<LuceMaglia> luce_;
  PianoAvvolgimentoPtr piano_;
  TimerHandle timer_;
  bool inCorso_ = false;
  bool sporca_ = false;
  bool applicando_ = false;
  // Raised by every load and re-bake: a print begun before one lands on nothing.
  std::uint64_t generazione_ = 0;
  // Raised whenever the pending design opens or closes.
  std::uint64_t serieDisegno_ = 0;
  int anteprimeAvviate_ = 0;
};

}  // namespace orv::ui
