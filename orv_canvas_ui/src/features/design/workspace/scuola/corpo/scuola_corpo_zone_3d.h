#pragma once

// The body lessons' geometry on the 3D mannequin: a small 3D vector, the bone that carries
// each vertex, the lesson skeleton built from the mesh's named bones (limb segments with
// their own axes and the torso cut in 24 slices), the per-vertex zones of the course's 28
// body zones, the arm the sleeve lessons use, the zone under a finger, and the lesson lines
// and poses built on them. Model space: y up, the body's front toward +z, its midplane
// x = 0. Nothing is kept: every caller builds what it needs from the mesh.

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_dati.h"
#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/corpo/maglia_glb.h"
#include "orv_design_core/src/corpo/posa_corpo.h"

namespace orv::ui {

struct _Vettore {
  double x = 0;
  double y = 0;
  double z = 0;

  _Vettore operator+(const _Vettore& o) const { return {x + o.x, y + o.y, z + o.z}; }
  _Vettore operator-(const _Vettore& o) const { return {x - o.x, y - o.y, z - o.z}; }
  _Vettore operator*(double k) const { return {x * k, y * k, z * k}; }
  double scalare(const _Vettore& o) const { return x * o.x + y * o.y + z * o.z; }
  _Vettore vettoriale(const _Vettore& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double lunghezza() const;
  std::array<double, 3> lista() const { return {x, y, z}; }
};

// v with its part along each unit vector of `unita` taken out in turn, made unit; none when
// what is left is 1e-9 long or less.
std::optional<_Vettore> _diTraverso(_Vettore v, const std::vector<_Vettore>& unita);

// The position of vertex i of a mesh.
_Vettore _posizione(const MagliaGlb& maglia, std::size_t i);

// One limb segment of the lesson skeleton, from its start joint toward its end.
struct _Segmento {
  // "shoulder", "elbow", "wrist", "hip", "knee", "ankle" or "neck".
  QString nome;
  _Vettore origine;
  _Vettore direzione;
  double lunghezza = 0;
  // +z made perpendicular to the direction.
  _Vettore avanti;
  // Away from the midplane on the segment's side, perpendicular to both others.
  _Vettore fuori;

  // None when the joints are 1e-9 apart or less, or the direction runs along z.
  static std::optional<_Segmento> tra(const QString& nome, _Vettore inizio, _Vettore fine);
  // 0 at the start joint, 1 at the end.
  double t(_Vettore p) const;
  // The offset of p from the segment's line, across it.
  _Vettore raggio(_Vettore p) const;
  // The body zone of a point of this segment.
  ZonaCorpo zona(_Vettore p) const;
};

// The torso in 24 horizontal slices of equal height.
struct _Busto {
  static constexpr int kFette = 24;
  double fondo = 0;
  double passo = 0;
  std::array<double, kFette> zMedia{};
  std::array<double, kFette> mezzaLarghezza{};

  // None without a "hips", "spine" or "chest" bone, without a vertex on them, or when those
  // vertices all lie at one height.
  static std::optional<_Busto> di(const MagliaGlb& maglia, const std::map<QString, int>& perNome);
  int fetta(double y) const;
};

// The joint position (the rest head) of the bone of that name.
std::optional<_Vettore> _giuntura(const MagliaGlb& maglia, const std::map<QString, int>& perNome,
                                  const QString& nome);

struct _Scheletro {
  const MagliaGlb* maglia = nullptr;
  std::map<QString, int> perNome;
  std::optional<_Busto> busto;
  // Bone index → its segment, only for the bones that have one.
  std::map<int, _Segmento> segmenti;

  // None when the mesh has no usable skin. The skeleton points at the mesh: keep it alive.
  static std::optional<_Scheletro> di(const MagliaGlb& maglia);
  std::optional<_Vettore> giuntura(const QString& nome) const { return _giuntura(*maglia, perNome, nome); }
  // The index of the bone of that name, or -1.
  int osso(const QString& nome) const;
  const _Segmento* segmento(const QString& osso) const;
};

// The vertex's heaviest bone: the earlier of equal weights, -1 when every weight is 0 or less.
int _ossoPiuPesante(const MagliaGlb& maglia, std::size_t vertice);
// Bone index → its vertices (by heaviest bone), ascending.
std::map<int, std::vector<int>> _verticiPerOsso(const MagliaGlb& maglia);

// "l" when the joint "l_shoulder" lies at x > 0, else "r".
QString _latoDellaManica(const _Scheletro& scheletro);
// The sleeve side's shoulder, elbow and wrist bones that exist, in this order.
std::vector<int> _ossaDelBraccio(const _Scheletro& scheletro);
// One byte per vertex: 1 on the sleeve arm, 0 elsewhere (all 0 without a skeleton).
std::vector<std::uint8_t> braccioDellaManica(const MagliaGlb& maglia);

// The sleeve arm's forearm, for the skin model round its bone.
struct ArtoDelCorpo {
  QString osso;
  std::array<double, 3> origine{};
  std::array<double, 3> direzione{};
  double lunghezza = 0;
  std::array<double, 3> avanti{};
  std::array<double, 3> fuori{};
  std::vector<int> vertici;
};
std::optional<ArtoDelCorpo> artoDelCorpo(const MagliaGlb& maglia);

// One zone index per vertex (the position in ZonaCorpo's order), -1 for none; all -1
// without a skeleton.
std::vector<std::int8_t> zoneDelCorpo(const MagliaGlb& maglia);

// The zone of the nearest visible triangle under p (view coordinates of the projection),
// none when that triangle has none or no triangle is under p.
std::optional<ZonaCorpo> zonaSottoIlDito(const ProiezioneMaglia& proiezione,
                                         const std::vector<std::int8_t>& zone, QPointF p);
// The first corner's zone, unless the other two share another; none for -1 or an index
// past the list.
std::optional<ZonaCorpo> zonaDelTriangolo(const std::vector<std::int8_t>& zone, std::int64_t i0,
                                          std::int64_t i1, std::int64_t i2);
// Edges count as inside; a flat triangle holds every point of its line.
bool _nelTriangolo(QPointF p, QPointF a, QPointF b, QPointF c);

// A line on the skin: a chain of mesh vertices in drawing order (at least 3), so it follows
// the body when it is posed or turned.
struct LineaSulCorpo {
  std::vector<int> vertici;
  // An arrowhead at the last vertex.
  bool freccia = false;
  bool tratteggiata = false;
  friend bool operator==(const LineaSulCorpo&, const LineaSulCorpo&) = default;
};

// The sight line of the lesson on who looks at the arm, in model space.
struct SguardoSulBraccio {
  std::array<double, 3> occhio{};
  std::array<double, 3> punta{};
};

// The lines chained from a ring of angular bins (a vertex or none each): one closed line
// when every bin is filled, else the runs of 3 or more between empty bins.
std::vector<LineaSulCorpo> _diFila(const std::vector<std::optional<int>>& bins);
// One ring across a segment at t: the vertices within 0.012 of that height that `tieni`
// keeps, the nearest in each of 28 angular bins.
std::vector<LineaSulCorpo> _anelli(const MagliaGlb& maglia, const _Segmento& segmento,
                                   const std::vector<int>& vertici,
                                   const std::function<bool(int, double)>& tieni, double t);
// A circle of radius `raggio` on the skin about `centro`, in 24 angular bins.
std::vector<LineaSulCorpo> _cerchio(const MagliaGlb& maglia, const std::vector<int>& vertici,
                                    std::optional<_Vettore> centro, double raggio);
// The position of the vertex furthest in `verso` within 0.015 of height t of the segment.
std::optional<_Vettore> _puntaDi(const MagliaGlb& maglia, const _Segmento& segmento,
                                 const std::vector<int>& vertici, _Vettore verso, double t);
// The right-hand turn by `angolo` about the line through `perno` along `asse`, as a 4 × 4
// column-major matrix that keeps the pivot; none for an axis 1e-9 long or less.
std::optional<PosaCorpo::Matrice> _giroAttorno(_Vettore perno, _Vettore asse, double angolo);
// The neck from the joint "neck" to the joint "head", or none.
std::optional<_Segmento> _colloDi(const _Scheletro& scheletro);

// The sleeve lesson: rings across the inner arm, triceps, elbow and wrist, then a circle on
// each large sleeve surface.
std::vector<LineaSulCorpo> lineeDellaManica(const MagliaGlb& maglia, const std::vector<std::int8_t>& zone);
// The folds lesson: rings at the creases, circles on the elbow point, kneecap and shoulder.
std::vector<LineaSulCorpo> lineeDellePieghe(const MagliaGlb& maglia, const std::vector<std::int8_t>& zone);
// The flow lesson: dashed arrows down every limb but the feet, then across chest and back.
std::vector<LineaSulCorpo> lineeDelFlusso(const MagliaGlb& maglia);
// One sight line per upper arm: an eye beside its middle looking in at its outer skin.
std::vector<SguardoSulBraccio> chiGuardaIlBraccio(const MagliaGlb& maglia);
// The sleeve arm swung out about the shoulder until the upper arm is 0.3 rad off horizontal.
PosaCorpo posaDelloStencil(const MagliaGlb& maglia);
// Forearms with hands bent 1.05 rad forward, shins with feet 0.55 rad back.
PosaCorpo posaDellePieghe(const MagliaGlb& maglia);

}  // namespace orv::ui
