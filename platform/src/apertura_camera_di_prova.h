#pragma once

// A scripted camera for tests and development, not a product feature: cameras it lists,
// how long each step takes on a timer service (or that it never answers), the access
// errors of each initialisation, JPEG pictures of a drawn arm with the EXIF orientation
// asked for, clip files, and preview frames on or off. What was asked of it is counted.

#include <QPointF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/src/apertura_camera.h"

namespace orv {

class TimerService;

struct CopioneCamera {
  // One initialisation: its time (none: it never answers) and its error code (empty: it
  // succeeds).
  struct Inizio {
    std::optional<std::int64_t> micros = 0;
    QString errore{};
  };

  std::vector<CameraDescription> cameras{};
  std::optional<std::int64_t> elencoMicros = 0;
  // The native vision channel: by default nothing answers it, as on the product's platforms.
  bool visioneRisponde = false;
  StatoPermessoCamera permesso = StatoPermessoCamera::sconosciuto;
  // The initialisations in order; the last one repeats.
  std::vector<Inizio> inizi{Inizio{}};
  std::int64_t scattoMicros = 0;
  QSize scatto{1600, 1200};
  // The EXIF orientation of each picture in order, the last one repeating; none: no EXIF.
  std::vector<int> orientamenti{};
  bool fotogrammi = true;
  std::int64_t fotogrammaMicros = 66'000;
  // Where clips are written; the temporary folder when empty.
  QString cartellaClip{};
  bool clipSenzaPercorso = false;
  // Clips whose frames cannot be read.
  bool clipSenzaFotogrammi = false;

  // A back and a front camera that open in a third of a second.
  static CopioneCamera sviluppo();
};

// What the scripted camera was asked, for tests.
struct ConteggiCamera {
  int elenchi = 0;
  int creati = 0;
  int inizializzazioni = 0;
  int liberazioni = 0;
  int scatti = 0;
  int chiusi = 0;
  std::vector<QString> aperte{};
  std::optional<CameraFlashMode> flash{};
  std::optional<CameraFocusMode> fuoco{};
  std::optional<QPointF> puntoFuoco{};
  std::optional<QPointF> puntoEsposizione{};
  std::optional<double> esposizione{};
};

// A JPEG of the drawn arm at `size`, stored turned so that `orientation` (EXIF 1..8)
// shows it upright; 0 writes no EXIF.
QByteArray scriptedCameraJpeg(QSize size, int orientation, int number, CameraLensFacing facing);

class AperturaCameraDiProva final : public AperturaCamera {
 public:
  AperturaCameraDiProva(TimerService& timers, CopioneCamera copione);

  std::shared_ptr<CameraHandle> crea(const CameraDescription& camera, CameraResolutionPreset preset) override;
  QCoro::Task<StatoPermessoCamera> statoPermesso() override;
  QCoro::Task<> liberaSessioneNativa() override;
  QCoro::Task<std::vector<CameraDescription>> elenca() override;
  QCoro::Task<Json> invocaVisione(QString method, Json arguments) override;
  // Drawn frames of the arm, as many as asked, unless the script says clips have none.
  QCoro::Task<std::vector<QByteArray>> estraiFotogrammi(QString path, int count) override;

  CopioneCamera& copione() { return *copione_; }
  const ConteggiCamera& conteggi() const { return *conteggi_; }

 private:
  TimerService& timers_;
  std::shared_ptr<CopioneCamera> copione_;
  std::shared_ptr<ConteggiCamera> conteggi_;
};

}  // namespace orv
