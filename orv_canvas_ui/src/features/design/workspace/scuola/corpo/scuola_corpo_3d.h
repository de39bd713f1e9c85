#pragma once

// The 3D body lesson view's threads: lesson lines and strokes on the body turned into thin
// ribbons of triangles, each placed in the body's far-to-near triangle order right after the
// triangles behind it, so that one triangle list draws the body and its lines and the nearer
// skin hides them without a depth buffer.

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_zone_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_tavole_corpo.h"
#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/surface/canvas.h"
#include "platform/src/base/change_notifier.h"

class QStackedLayout;

namespace orv {
class TimerService;
}

namespace orv::ui {

// A stroke on the posed body: three numbers per point in the posed mesh's model space, the
// mesh vertex whose skin each point shows, its width in model units; a seam stroke is drawn
// in the lesson colour, any other in violet.
struct TrattoSulCorpo {
  static constexpr std::uint32_t kViola = 0xFF4A3A8C;
  std::vector<double> punti;
  std::vector<std::int32_t> vertici;
  double larghezza = 0.0024;
  bool cucitura = false;
  friend bool operator==(const TrattoSulCorpo&, const TrattoSulCorpo&) = default;
};

// A free 3D point's view position and depth (larger is nearer), or none.
using PuntoAVideo = std::function<std::optional<std::pair<QPointF, double>>(double x, double y, double z)>;

// A thread to draw on the body during one paint.
struct _Filo {
  // View positions, view depths (larger is nearer) and the mesh vertex of each point.
  std::vector<QPointF> punti;
  std::vector<double> profondita;
  std::vector<int> vertici;
  // Made from a stroke (drawn wherever it projects) rather than from a lesson line (drawn
  // only between vertices on visible triangles).
  bool daTratto = false;
  // View pixels.
  double larghezza = 2;
  std::uint32_t colore = 0xFF000000;
  bool tratteggiato = false;
  bool freccia = false;

  // A lesson line at its vertices' projected places.
  static _Filo dallaPelle(const ProiezioneMaglia& proiezione, const LineaSulCorpo& linea,
                          std::uint32_t colore, double larghezza);
  // A stroke's points projected one by one, its width times `scala` (view pixels per model
  // unit); none when a point does not project.
  static std::optional<_Filo> libero(const TrattoSulCorpo& tratto, const PuntoAVideo& proietta,
                                     std::uint32_t colore, double scala);
};

// One triangle of a thread, drawn after visible body triangle `dopo` (-1: before them all).
struct _Striscia {
  std::array<QPointF, 3> punti{};
  // The mesh vertices whose texture coordinates the corners take.
  std::array<int, 3> vertici{};
  int dopo = -1;
  std::uint32_t colore = 0xFF000000;
};

// The threads' triangles in drawing order: dashes of 4 widths with gaps of 2.5 widths for a
// dashed thread, an arrowhead after a thread's last piece when it has one.
std::vector<_Striscia> _strisceDeiFili(const ProiezioneMaglia& proiezione, const std::vector<_Filo>& fili);

// The close-up of a lesson: a model-space point and the span in model units that fills the view.
struct PrimoPiano {
  std::array<double, 3> punto{};
  double ampiezza = 0;
  friend bool operator==(const PrimoPiano&, const PrimoPiano&) = default;
};

// A free point seen as the projection sees the mesh: its view position and depth; none when
// it does not project or the mesh's box is below 1e-9.
std::optional<std::pair<QPointF, double>> puntoAVideo(const MagliaGlb& maglia, QSizeF misura,
                                                      const CameraMaglia& camera, double x, double y,
                                                      double z);
// The zoom and the view point it centres: (1, the view's centre) without a usable close-up,
// else so that the span fills 90 % of the shortest side, never below 1.
std::pair<double, QPointF> daVicino(const MagliaGlb& maglia, QSizeF misura, const CameraMaglia& camera,
                                    const ProiezioneMaglia& proiezione,
                                    const std::optional<PrimoPiano>& primoPiano);

// A zone's tint: a colour and its weight 0..1 (0 leaves the skin plain).
using TintaZona = std::pair<std::uint32_t, double>;
using TinteZone = std::array<TintaZona, kZoneCorpo>;

// A body vertex's colour: white toward the zone's tint (the tinted table on the arm, the plain
// one off it) darkened by the light; the light's grey for weight 0 or no zone.
std::uint32_t tintaDi(int vertice, const std::vector<std::int8_t>& zone,
                      const std::vector<std::uint8_t>* maschera, const TinteZone& tinte,
                      const TinteZone& semplici, double luce);

// One list of separate triangles: the visible body triangles far to near, each vertex tinted
// by its zone, and the strips of the lesson lines and strokes each after the triangles behind
// it. None without three triangle indices or texture coordinates.
std::optional<CanvasVertices> verticiConZone(std::uint32_t colore, const std::vector<LineaSulCorpo>& linee,
                                             const MagliaGlb& maglia, QSize immagine,
                                             const ProiezioneMaglia& proiezione, const PuntoAVideo& proietta,
                                             double larghezzaLinea, const std::vector<std::uint8_t>* maschera,
                                             const TinteZone& tinte, const TinteZone& semplici,
                                             const std::vector<TrattoSulCorpo>& tratti,
                                             const std::vector<std::int8_t>& zone);

class MagliaInterna;

// The application's own timers, for the course views made without any.
TimerService& timersDellApp();

// The lesson's tint of a zone; none or weight 0 leaves it untinted.
using TintaDellaLezione = std::function<std::optional<TintaZona>(ZonaCorpo)>;

// The tinted and the plain table of a paint: the selected zone (colore, 1) in both; in the
// tinted one every other zone its lesson tint, else (colore, 0); in the plain one (colore, 0).
std::pair<TinteZone, TinteZone> tabelleDelleTinte(std::optional<ZonaCorpo> scelta, std::uint32_t colore,
                                                  const TintaDellaLezione& tinta);
// Drawn over the body after it, outside the close-up.
using SopraDisegno = std::function<void(Canvas&, QSizeF, const MagliaGlb&, const CameraMaglia&)>;
using ListaZone = std::shared_ptr<const std::vector<std::int8_t>>;

// Everything the picture of the lit body depends on (the overlay drawn over it is not part
// of it): two paints of equal keys draw the same body. Meshes, projections and lists are
// compared by identity, which they keep while unchanged; the skin by its image's key. The
// lesson's tint is not in it: a view's tint is its own and never changes.
struct ChiaveDelCorpo {
  MagliaGlbPtr maglia;
  PianoAvvolgimentoPtr piano;
  qint64 pelle = 0;
  ListaZone zone;
  std::optional<ZonaCorpo> scelta;
  std::uint32_t colore = 0;
  std::shared_ptr<const std::vector<LineaSulCorpo>> linee;
  std::shared_ptr<const std::vector<std::uint8_t>> maschera;
  std::vector<TrattoSulCorpo> tratti;
  std::optional<PrimoPiano> primoPiano;
  CameraMaglia camera;
  QSize misura;
  // The screen's pixels to a unit of `misura`: the picture is painted at its pixels.
  qreal rapporto = 1;
  friend bool operator==(const ChiaveDelCorpo&, const ChiaveDelCorpo&) = default;
};

// The picture of the lit body last painted, kept with its key, so that a repaint of an
// unchanged view (the page scrolled, the window uncovered) shows it instead of painting the
// body again.
class CorpoInCache {
 public:
  // The picture for `chiave`: the one kept when it was painted from an equal key, else a clear
  // image of the key's size in pixels painted now by `dipingi` in units of the key's size,
  // and kept.
  const QImage& per(ChiaveDelCorpo chiave, const std::function<void(Canvas&)>& dipingi);
  // How many times the body was painted rather than taken from the cache.
  int dipinti() const { return dipinti_; }

 private:
  std::optional<ChiaveDelCorpo> chiave_;
  QImage immagine_;
  int dipinti_ = 0;
};

class CorpoScuola3DPainter {
 public:
  struct Dati {
    MagliaInterna* vista = nullptr;
    ListaZone zone;
    std::optional<ZonaCorpo> scelta;
    std::uint32_t colore = 0xFF000000;
    TintaDellaLezione tinta;
    std::shared_ptr<const std::vector<LineaSulCorpo>> linee;
    std::shared_ptr<const std::vector<std::uint8_t>> maschera;
    std::shared_ptr<const std::vector<TrattoSulCorpo>> tratti;
    std::optional<PrimoPiano> primoPiano;
    SopraDisegno sopraDisegno;
    CameraMaglia camera;
  };
  explicit CorpoScuola3DPainter(Dati dati) : d_(std::move(dati)) {}

  // The lit body, then the overlay over it.
  void paint(Canvas& canvas, QSizeF misura) const;
  void paintCorpo(Canvas& canvas, QSizeF misura) const;
  void paintSopra(Canvas& canvas, QSizeF misura) const;
  // What the lit body painted at `misura` depends on; none before the body and its zones.
  std::optional<ChiaveDelCorpo> chiave(QSize misura) const;
  bool shouldRepaint(const CorpoScuola3DPainter& vecchio) const;
  const Dati& dati() const { return d_; }

 private:
  Dati d_;
};

// The mannequin of a 3D body lesson: the flat `alternativa` until the built-in body and its
// zones are ready, then the lit body tinted by zone with the lesson's lines and strokes. One
// finger turns it, two zoom it (0.8 to 3 times the zoom they start at), a tap selects the
// zone under it. The desktop turns it with the left button and taps with a click.
class CorpoScuola3D : public QWidget {
  Q_OBJECT
 public:
  using Tratti = std::function<std::vector<TrattoSulCorpo>(double avanzamento)>;
  struct Ingressi {
    std::shared_ptr<OsservaZona> zonaScelta;
    std::uint32_t colore = 0xFF000000;
    // Owned by the element from then on.
    QWidget* alternativa = nullptr;
    TintaDellaLezione tinta;
    std::function<std::vector<LineaSulCorpo>(const MagliaGlb&, const std::vector<std::int8_t>&)> linee;
    SopraDisegno sopraDisegno;
    std::function<PosaCorpo(const MagliaGlb&)> posa;
    std::function<std::vector<std::uint8_t>(const MagliaGlb&)> mascheraBraccio;
    std::function<std::optional<Tratti>(const MagliaGlb&)> tratti;
    std::shared_ptr<ValueNotifier<std::optional<double>>> avanzamento;
    std::function<std::optional<PrimoPiano>(const MagliaGlb&)> primoPiano;
    CameraMaglia camera;
    // Loads the body into the view; the built-in body of the bundle unless given.
    std::function<QCoro::Task<bool>(MagliaInterna&)> caricaCorpo;
  };

  // Starts loading the built-in body at once; without `timers` the application's own.
  explicit CorpoScuola3D(Ingressi ingressi, TimerService* timers = nullptr, QWidget* parent = nullptr);
  ~CorpoScuola3D() override;

  MagliaInterna& vista() const { return *vista_; }
  const ListaZone& zone() const { return zone_->value(); }
  bool caricando() const { return caricando_; }
  const std::vector<LineaSulCorpo>& linee() const { return *linee_; }
  const std::shared_ptr<const std::vector<std::uint8_t>>& maschera() const { return maschera_; }
  const std::optional<PrimoPiano>& primoPiano() const { return primoPiano_; }
  // The widget the body is painted and touched in (hidden until the zones are known).
  QWidget* corpo() const { return corpo_; }
  QWidget* alternativa() const { return alternativa_; }
  // The painter for the current state.
  CorpoScuola3DPainter painter() const;
  // The frame a paint of the body shows now, for tests and grabs: the lit body as last
  // painted while nothing it depends on changed, with the overlay drawn over it, at the
  // screen's pixels (or at `rapporto` pixels a unit, carried by the image).
  QImage fotogramma() const;
  QImage fotogramma(qreal rapporto) const;
  // How many times a frame painted the lit body rather than taking it from the last one.
  int corpiDipinti() const { return corpo3d_.dipinti(); }

  // The gestures, in view coordinates of the body widget.
  void _inizioScala(QPointF fuoco);
  void _aggiornaScala(int puntatori, QPointF fuoco, double scala);
  void _tocca(QPointF punto);

 signals:
  // The body and its zones are ready (or the load failed: then `riuscito` is false).
  void caricato(bool riuscito);

 private:
  QCoro::Task<> _carica();

  Ingressi in_;
  std::shared_ptr<MagliaInterna> vista_;
  std::shared_ptr<ValueNotifier<ListaZone>> zone_;
  std::shared_ptr<const std::vector<LineaSulCorpo>> linee_;
  std::shared_ptr<const std::vector<std::uint8_t>> maschera_;
  std::optional<Tratti> tratti_;
  std::optional<PrimoPiano> primoPiano_;
  QPointF ultimoFuoco_{0, 0};
  double zoomIniziale_ = 1;
  bool caricando_ = true;
  std::shared_ptr<bool> smontato_ = std::make_shared<bool>(false);
  QStackedLayout* pila_ = nullptr;
  QWidget* alternativa_ = nullptr;
  QWidget* corpo_ = nullptr;
  mutable CorpoInCache corpo3d_;
  std::vector<ListenerSubscription> ascolti_;
};

}  // namespace orv::ui
