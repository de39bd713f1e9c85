#pragma once

// The states behind the 3D tape and the zone cut over a body view: the limb's tape geometry
// computed off the user-interface thread, and what the user chose on it (the tape's three
// readings and its handle section; the zone's first and last section). Change notifiers
// owned by the editor's body flow, which starts them on a body view and disposes them; a
// geometry arriving after dispose is dropped. User-interface thread only.

#include <qcoro/qcorotask.h>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "orv_design_core/src/corpo/geometria_metro.h"
#include "orv_design_core/src/corpo/maglia_glb.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class MagliaInterna;

// What both states share: the geometry of the body's displayed mesh, ready once it came.
class GeometriaInAttesa : public ChangeNotifier {
 public:
  ~GeometriaInAttesa() override;

  // Measures the view's displayed mesh on a worker and returns at once; without a mesh the
  // empty geometry is used at once.
  void avvia(const MagliaInterna& modello);
  QCoro::Task<> misura(MagliaGlbPtr maglia);
  void usaGeometria(GeometriaMetro geometria);

  const std::optional<GeometriaMetro>& geometria() const { return geometria_; }
  bool pronto() const { return pronto_; }
  bool chiuso() const { return chiuso_; }
  std::int64_t sezioni() const { return geometria_ ? std::int64_t(geometria_->sezioni.size()) : 0; }
  void dispose();

 protected:
  virtual void nuovaGeometria(const GeometriaMetro& geometria) = 0;

 private:
  std::optional<GeometriaMetro> geometria_;
  bool pronto_ = false;
  bool chiuso_ = false;
  AliveFlag vivo_;
};

enum class CampoMetro { giroBase, giroLargo, lunghezza };

class Metro3dStato : public GeometriaInAttesa {
 public:
  explicit Metro3dStato(double cmPerUnitaDiPrima = 0) : cmPerUnitaDiPrima_(cmPerUnitaDiPrima) {}

  void avviaMetro(const MagliaInterna& modello) { avvia(modello); }

  const QString& testo(CampoMetro campo) const { return testi_[std::size_t(campo)]; }
  void impostaTesto(CampoMetro campo, const QString& testo);
  double cmPerUnitaDiPrima() const { return cmPerUnitaDiPrima_; }
  std::int64_t sezioneManiglia() const { return maniglia_; }

  MisureMetro misure() const;
  // The readings' scale (zero without a geometry), computed at every call.
  ScalaMetro scala() const;
  // The readings' scale when above 0, else the previous one.
  double cmPerUnita() const;
  // Moves the handle to a section (clamped), never onto the base section.
  void spostaLargo(std::int64_t indice);

  // A reading in cm: trimmed, a comma read as a point; none unless finite and above 0.
  static std::optional<double> leggiCm(const QString& testo);

 protected:
  void nuovaGeometria(const GeometriaMetro& geometria) override;

 private:
  double cmPerUnitaDiPrima_;
  std::array<QString, 3> testi_;
  std::int64_t maniglia_ = 0;
};

class Corpo3dZonaStato : public GeometriaInAttesa {
 public:
  void avviaZona(const MagliaInterna& modello) { avvia(modello); }

  std::int64_t da() const { return da_; }
  std::int64_t a() const { return a_; }
  // Each end stays on its side of the other: da within 0..a-1, a within da+1..last.
  void spostaDa(std::int64_t indice);
  void spostaA(std::int64_t indice);

 protected:
  // A new geometry selects the whole limb.
  void nuovaGeometria(const GeometriaMetro& geometria) override;

 private:
  std::int64_t da_ = 0;
  std::int64_t a_ = 0;
};

}  // namespace orv::ui
