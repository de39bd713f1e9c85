#pragma once

// TocchiSullaVista: touch-to-skin for the in-process body view. It maps through a hit-test
// index of the view's current projection, built when a stroke opens, and answers the
// facing masks and posed meshes a stroke asks for from small most-recent caches.

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/tocchi_sul_corpo.h"
#include "orv_design_core/src/corpo/tocco_sulla_vista.h"

namespace orv::ui {

class TocchiSullaVista : public TocchiSulCorpo {
 public:
  static constexpr std::size_t kMaschere = 32;
  static constexpr std::size_t kPose = 8;
  using Maschera = std::shared_ptr<const std::vector<std::uint8_t>>;

  explicit TocchiSullaVista(MagliaInterna& modello) : modello_(modello) {}

  QCoro::Task<bool> prepara() override;
  std::vector<float> mappa(const std::vector<float>& punti) const override;
  std::shared_ptr<const AtlanteIsole> atlante() const override;

  // The body pose a stroke records: the view's, when it shows a posed mesh.
  std::optional<PosaCorpo> posaDelTratto() const;
  // One byte per triangle of the loaded mesh (posed with the pose when it holds bones): 1
  // where it faces a viewer at that yaw and pitch.
  Maschera davanti(double yaw, double pitch, const std::optional<PosaCorpo>& posa = std::nullopt);

  const std::shared_ptr<const ToccoSullaVista>& indice() const { return indice_; }
  std::size_t maschereTenute() const { return maschere_.size(); }

 private:
  struct VoceMaschera {
    // Weak: the cache keeps no mesh alive.
    std::weak_ptr<const MagliaGlb> maglia;
    double yaw, pitch;
    Maschera maschera;
  };
  struct VocePosa {
    MagliaGlbPtr maglia;
    PosaCorpo posa;
    MagliaGlbPtr inPosa;
  };

  MagliaInterna& modello_;
  std::shared_ptr<const ToccoSullaVista> indice_;
  std::deque<VoceMaschera> maschere_;
  std::deque<VocePosa> pose_;
};

// The facing bytes of a mesh for a camera's yaw and pitch: 1 for each triangle whose
// corners are valid vertices and whose view area is negative (it faces the viewer).
std::vector<std::uint8_t> triangoliDavanti(const MagliaGlb& maglia, double yaw, double pitch);

}  // namespace orv::ui
