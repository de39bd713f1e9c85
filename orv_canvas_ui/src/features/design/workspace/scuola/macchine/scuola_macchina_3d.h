#pragma once

// The coil machine in 3D: the course's model with a part number on every vertex, posed for
// the strike's phase (the armature, front spring, needle bar and rubber band move), lit and
// drawn as textured triangles on the canvas, turned with one finger and zoomed with two; a
// tap picks the part under it, which is tinted in the accent while the others darken, and
// its name goes in a pill beside the machine with a leader line to it.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_tavole_macchine.h"
#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/surface/canvas.h"

class QStackedLayout;

namespace orv::ui {

inline constexpr char kMacchina3DAsset[] = "packages/orv_canvas_ui/assets/scuola/macchinetta_bobine.glb";

struct MacchinaGlb {
  MagliaGlbPtr maglia;
  // One part number (0..11) per vertex.
  std::shared_ptr<const std::vector<std::uint8_t>> pezzi;

  // The model, or none (logged as "macchina 3D: …", except for a part number of 12 or more).
  static std::optional<MacchinaGlb> leggi(const QByteArray& bytes);
};

// The mesh at that strike phase; the rest mesh itself where the armature's angle is 0.
MagliaGlbPtr magliaAlColpo(const MacchinaGlb& macchina, double fase);
// The armature's angle at that phase: 0 at rest, 0.0625 at half a strike.
double angoloAlColpo(double fase);

// The visible triangles far to near, textured and tinted; none with two entries or fewer or
// without texture coordinates.
std::optional<CanvasVertices> verticiDellaMacchina(std::uint32_t colore, const MagliaGlb& maglia,
                                                   QSize immagine, const std::vector<std::uint8_t>& pezzi,
                                                   const ProiezioneMaglia& proiezione,
                                                   std::optional<int> pezzo);
// The part of the nearest visible triangle holding the point (edges in), or none.
std::optional<int> pezzoSottoIlDito(const ProiezioneMaglia& proiezione,
                                    const std::vector<std::uint8_t>& pezzi, QPointF punto);
// The mean of the part's visible corners on screen, or none when none shows.
std::optional<QPointF> centroAVideo(const ProiezioneMaglia& proiezione,
                                    const std::vector<std::uint8_t>& pezzi, int pezzo);

struct LatoEtichetta {
  bool destra = true;
  double ancoraX = 0;
  double larghezzaMassima = 0;
  friend bool operator==(const LatoEtichetta&, const LatoEtichetta&) = default;
};
// The side with more room beside the machine; none without 56 of room on either side.
std::optional<LatoEtichetta> latoEtichetta(QSizeF misura, const ProiezioneMaglia& proiezione);

class MacchinaBobine3DPainter {
 public:
  struct Dati {
    std::shared_ptr<const MacchinaGlb> macchina;
    std::shared_ptr<const QImage> immagine;
    CameraMaglia camera;
    double fase = 0;
    std::optional<int> pezzo;
    std::uint32_t colore = 0xFF000000;
    std::optional<QString> nomePezzo;
    std::function<void(ProiezioneMagliaPtr)> suProiezione;
  };
  explicit MacchinaBobine3DPainter(Dati dati) : d_(std::move(dati)) {}

  void paint(Canvas& canvas, QSizeF misura) const;
  bool shouldRepaint(const MacchinaBobine3DPainter& vecchio) const;
  const Dati& dati() const { return d_; }

 private:
  Dati d_;
};

// Shows `riserva` until the model is loaded and drawn, then the machine in the pane keyed
// "libro:tavola.macchina3d"; sets `pronto` once it is shown.
class MacchinaBobine3D : public QWidget {
  Q_OBJECT
 public:
  using Carica = std::function<QCoro::Task<std::optional<QByteArray>>()>;
  struct Ingressi {
    std::uint32_t colore = 0xFF000000;
    std::vector<QString> nomi;
    std::shared_ptr<PezzoOsservato> pezzo;
    std::shared_ptr<AnimationController> fase;
    // Owned by the view from then on.
    QWidget* riserva = nullptr;
    std::shared_ptr<ValueNotifier<bool>> pronto;
    // The model's bytes; by default the application's asset.
    Carica carica;
  };

  explicit MacchinaBobine3D(Ingressi ingressi, QWidget* parent = nullptr);
  ~MacchinaBobine3D() override;

  const CameraMaglia& camera() const { return camera_->value(); }
  bool caricata() const { return modello_ != nullptr; }
  QWidget* riserva() const { return riserva_; }
  // The pane the machine is painted and touched in.
  QWidget* superficie() const { return superficie_; }
  MacchinaBobine3DPainter painter() const;

  // The gestures of the pane.
  void _inizioScala(QPointF fuoco);
  void _aggiornaScala(int puntatori, QPointF fuoco, double scala);
  void _tocca(QPointF posizione);

 signals:
  void caricato(bool riuscito);

 private:
  struct Modello {
    std::shared_ptr<const MacchinaGlb> macchina;
    std::shared_ptr<const QImage> immagine;
  };
  QCoro::Task<> _carica();

  Ingressi in_;
  std::shared_ptr<ValueNotifier<CameraMaglia>> camera_;
  std::unique_ptr<Modello> modello_;
  QPointF ultimoPunto_;
  double zoomIniziale_ = 1;
  std::shared_ptr<bool> chiuso_ = std::make_shared<bool>(false);
  ProiezioneMagliaPtr proiezione_;
  std::vector<ListenerSubscription> ascolti_;
  QStackedLayout* pila_ = nullptr;
  QWidget* riserva_ = nullptr;
  QWidget* superficie_ = nullptr;
};

}  // namespace orv::ui
