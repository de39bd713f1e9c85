#pragma once

// The box that lays one engine's pixels over its area: it hands the engine the current
// screen view and scale, and decides when a repaint is due (engine changes, a crossing of
// the filtered-view threshold, a 1 % scale step below it, and once when a pan or zoom has
// come to rest). Plain logic; the engine view widget gives it its size, transform and
// frame hooks.

#include <QSizeF>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/records/vista_sullo_schermo.h"

namespace orv::ui {

class RenderTelaMotoreUnico {
 public:
  struct Ganci {
    // Ask for this box to be painted again.
    std::function<void()> ridisegna;
    // Ask for a new frame even without a repaint.
    std::function<void()> chiediFotogramma;
    // Run the callback once after the next frame that is produced.
    std::function<void(std::function<void()>)> dopoIlFotogramma;
  };
  // What one paint hands the engine.
  struct Passata {
    double scala;
    std::optional<VistaSulloSchermo> vista;
    bool inMovimento;
  };

  static constexpr double kSogliaFiltro = 0.7;

  RenderTelaMotoreUnico(std::shared_ptr<MotoreGpu> motore, double densita, Ganci ganci);
  ~RenderTelaMotoreUnico();
  RenderTelaMotoreUnico(const RenderTelaMotoreUnico&) = delete;
  RenderTelaMotoreUnico& operator=(const RenderTelaMotoreUnico&) = delete;

  const std::shared_ptr<MotoreGpu>& motore() const { return motore_; }
  void setMotore(std::shared_ptr<MotoreGpu> motore);
  double densita() const { return densita_; }
  void setDensita(double densita);
  // Logical size of the box and its column-major transform to the screen (logical pixels).
  void setDimensione(QSizeF dimensione) { dimensione_ = dimensione; }
  void setTrasformazione(const std::array<double, 16>& m) { m_ = m; }
  const QSizeF& dimensione() const { return dimensione_; }
  const std::array<double, 16>& trasformazione() const { return m_; }

  void attach();
  void detach();
  bool attached() const { return attached_; }

  double scalaSulloSchermo() const;
  std::optional<VistaSulloSchermo> vistaSulloSchermo() const;
  // Whether moving from one scale to the other changes what the filtered view shows.
  static bool cambiaIlFiltro(double precedente, double attuale);
  static bool _stessa(const std::optional<VistaSulloSchermo>& a, const std::optional<VistaSulloSchermo>& b);

  // The figures of a paint, or none when there is nothing to paint; records them as the
  // last paint.
  std::optional<Passata> paint();

  void _dopoIlFotogramma();
  void _guardaLaVista();
  int fotogrammiStabili() const { return stabili_; }

 private:
  bool haMisure() const;
  void ascolta();
  void smettiDiAscoltare();

  std::shared_ptr<MotoreGpu> motore_;
  double densita_;
  Ganci ganci_;
  QSizeF dimensione_;
  std::array<double, 16> m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::optional<double> ultimaScala_;
  std::optional<VistaSulloSchermo> ultimaVistaVista_;
  bool vistaVista_ = false;
  std::optional<VistaSulloSchermo> ultimaVistaDipinta_;
  bool dipintaInMovimento_ = false;
  int stabili_ = 3;
  bool gancioProgrammato_ = false;
  bool attached_ = false;
  ChangeNotifier::ListenerId ascolto_ = 0;
  // Which attachment a scheduled hook belongs to: a hook of an earlier one stops itself.
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace orv::ui
