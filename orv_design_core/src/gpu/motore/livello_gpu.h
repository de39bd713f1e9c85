#pragma once

// One engine layer: its ink as an image plus a pile of pending tiles, the coverage of a
// stroke in progress, its placed images, compositing settings and links to a clip base and
// a mask layer.

#include <QPainterPath>
#include <QRectF>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orv_design_core/src/gpu/motore/immagine_gpu.h"
#include "orv_design_core/src/gpu/motore/maschera_del_ritaglio.h"
#include "orv_design_core/src/gpu/motore/records/gpu_affine.h"
#include "orv_design_core/src/gpu/motore/tasselli_gpu.h"
#include "orv_design_core/src/gpu/motore/zona_gpu.h"

class QOpenGLShaderProgram;

namespace orv {

class LivelloGpu {
 public:
  explicit LivelloGpu(std::string id) : id(std::move(id)) {}

  std::string id;
  bool visibile = true;
  double opacita = 1;
  OpGpu fusione = OpGpu::srcOver;
  bool aggancia = false;
  bool blocca = false;
  LivelloGpu* sotto = nullptr;
  std::optional<std::string> mascheraDi;
  bool mascheraInvertita = false;
  LivelloGpu* maschera = nullptr;
  std::optional<std::string> gruppo;
  double opacitaDelGruppo = 1;
  OpGpu fusioneDelGruppo = OpGpu::srcOver;
  std::vector<ImmagineGpu> immagini;
  std::optional<GpuAffine> trasformazione;
  // Clip path of live stamps, set from outside the engine, and its mask while it holds.
  std::optional<QPainterPath> ritaglio;
  MascheraDelRitaglio mascheraDelRitaglio;
  std::optional<QRectF> limitiDelTratto;
  std::optional<std::array<double, 4>> coloreCopertura;
  double bagnato = 0;
  std::optional<std::array<double, 4>> coloreCarta;
  bool trattoBloccato = false;
  std::optional<ZonaDelTratto> zona;

  // Pending tiles laid first.
  GpuImage inchiostro();
  GpuImage copertura();
  GpuImage coperturaPosata();
  // The images as they are, tiles not laid.
  const GpuImage& inchiostroGrezzo() const { return inchiostro_; }
  bool haInchiostro() const { return inchiostro_ || !tasselli_.vuota(); }
  bool haCopertura() const { return copertura_ || !tasselliCopertura_.vuota(); }
  bool haCoperturaPosata() const { return coperturaPosata_ || !tasselliPosata_.vuota(); }
  bool haTrattoInCorso() const { return haCopertura() || haCoperturaPosata() || zona.has_value(); }
  // Every image the layer holds: ink, coverage, laid coverage, then the three piles' tiles.
  std::vector<GpuImage> inchiostroTenuto() const;
  const TasselliGpu& tasselli() const { return tasselli_; }

  // What a drawing saw of the layer's pixels: ink, live coverage and laid coverage.
  struct FotoPixel {
    FotoTasselli inchiostro;
    FotoTasselli copertura;
    FotoTasselli posata;
  };
  FotoPixel fotoPixel() const;
  // Where the layer's pixels may differ from what `prima` saw (empty when nowhere), in the
  // layer's own pixels; none when that is not known.
  std::optional<QRectF> pixelCambiatiDa(const FotoPixel& prima) const;

  void posaTasselli();
  void sostituisciInchiostro(GpuImage nuovo);
  void lasciaCopertura();
  void lasciaCoperturaPosata();
  void libera();

  void disegnaInchiostro(TelaGpu& tela, double scala) const;
  void disegnaCopertura(TelaGpu& tela, double scala = 1) const;

  void aggiungiTassello(const QRectF& r, int w, int h, const DisegnoGpu& disegno, bool suCopertura = false);
  // An ink tile whose pixels the CPU makes from the ink under it (TasselliGpu::aggiungiDallaCpu);
  // `ora`: the layer's ink as it stands, when the CPU holds it.
  void aggiungiTasselloDallaCpu(const QRectF& r, int w, int h, const std::function<void(QImage&)>& cambia,
                                const GpuLayerPixels* ora = nullptr);
  void aggiungiTasselloBagnato(const QRectF& r, int w, int h, const DisegnoGpu& disegno);
  // Refreshes the laid coverage from the live coverage inside u through the lay-down program.
  void posaATasselli(const QRectF& u, int w, int h, const std::array<double, 4>& rgba,
                     QOpenGLShaderProgram& programma);

 private:
  void cresciLimiti(const QRectF& r);
  DisegnoGpu disegnoDellaCopertura(double scala) const;

  GpuImage inchiostro_;
  GpuImage copertura_;
  GpuImage coperturaPosata_;
  TasselliGpu tasselli_;
  TasselliGpu tasselliCopertura_{std::array<float, 4>{0, 0, 0, 1}};
  TasselliGpu tasselliPosata_;
};

}  // namespace orv
