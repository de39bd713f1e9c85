#pragma once

// The orbit camera of every body view, the orthographic projection that frames a mesh in a
// view, and PianoAvvolgimento: one mesh seen through one camera at one view size, with the
// projection, depth registry and facing values every picture and hit test of it shares.

#include <QPointF>
#include <QSizeF>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/maglia_glb.h"

namespace orv {

struct Corpo3d;

struct CameraMaglia {
  // Radians about the vertical axis; free, never wrapped.
  double yaw = 0.35;
  // Radians; gira keeps it within -1.4..1.4.
  double pitch = -0.15;
  // conZoom keeps it within 0.4..4.0.
  double zoom = 1.0;

  // A non-finite zoom keeps the old one.
  CameraMaglia conZoom(double nuovo) const;
  // A non-finite step keeps the old angle.
  CameraMaglia gira(double dYaw, double dPitch) const;
  friend bool operator==(const CameraMaglia&, const CameraMaglia&) = default;
};

// The camera of a 3D body record on a sheet, unclamped.
CameraMaglia cameraDi(const Corpo3d& corpo);
// A copy of the record with the camera's yaw, pitch and zoom.
Corpo3d conCamera(const Corpo3d& corpo, const CameraMaglia& camera);

struct ProiezioneMaglia {
  // View x, y per vertex (y down, logical pixels).
  std::vector<float> punti;
  // Per vertex; larger is nearer the viewer.
  std::vector<float> profondita;
  // The front-facing triangles, farthest first.
  std::vector<std::int32_t> triangoli;
  double scala = 1.0;
  double lato = 0.0;
  CameraMaglia camera;
};
using ProiezioneMagliaPtr = std::shared_ptr<const ProiezioneMaglia>;

ProiezioneMaglia proiettaMaglia(const CameraMaglia& camera, QSizeF vista, const MagliaGlb& maglia);
// Nothing when the mesh cannot be framed in the view.
std::optional<QPointF> proiettaPunto(const CameraMaglia& camera, QSizeF vista, const MagliaGlb& maglia,
                                     double x, double y, double z);

class RegistroProfondita;

class PianoAvvolgimento {
 public:
  PianoAvvolgimento(MagliaGlbPtr maglia, QSizeF riquadro, CameraMaglia camera);
  ~PianoAvvolgimento();

  const MagliaGlbPtr& maglia() const { return maglia_; }
  QSizeF riquadro() const { return riquadro_; }
  const CameraMaglia& camera() const { return camera_; }
  // Each computed once, on first use.
  const ProiezioneMagliaPtr& proiezione() const;
  const RegistroProfondita& registro() const;
  const std::vector<float>& diFronte() const;

  // The same size and exactly the same camera numbers.
  bool vale(QSizeF riquadro, const CameraMaglia& camera) const;

 private:
  MagliaGlbPtr maglia_;
  QSizeF riquadro_;
  CameraMaglia camera_;
  mutable std::once_flag proiezioneFatta_;
  mutable ProiezioneMagliaPtr proiezione_;
  mutable std::once_flag registroFatto_;
  mutable std::unique_ptr<RegistroProfondita> registro_;
  mutable std::once_flag diFronteFatto_;
  mutable std::vector<float> diFronte_;
};
using PianoAvvolgimentoPtr = std::shared_ptr<const PianoAvvolgimento>;

}  // namespace orv
