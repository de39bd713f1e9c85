#include "orv_canvas_ui/src/services/zona_della_maglia.h"

#include <exception>

#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "orv_design_core/src/corpo/taglio_maglia.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

// Enough for any number of re-cuts a person makes; past it the write fails.
constexpr int kZoneNumerate = 10'000;

}  // namespace

QCoro::Task<std::optional<QString>> tagliaEScriviLaZona(MagliaGlbPtr maglia, GeometriaMetro metro,
                                                        std::int64_t anelloA, std::int64_t anelloB,
                                                        QString sorgente) {
  const MagliaGlbPtr taglio = tagliaAllaZona(maglia, metro, anelloA, anelloB);
  if (!taglio) co_return std::nullopt;
  if (taglio == maglia) co_return sorgente;
  try {
    const QByteArray byte = scriviMagliaGlb(*taglio);
    for (int numero = 1; numero <= kZoneNumerate; ++numero) {
      const QString zona = FileDellaMaglia::fileDellaZona(sorgente, numero);
      if (zona == sorgente) continue;
      if (co_await FileDellaMaglia::esiste(zona)) {
        if (co_await FileDellaMaglia::leggi(zona) != byte) continue;
        co_return zona;
      }
      co_await FileDellaMaglia::scrivi(zona, byte);
      co_return zona;
    }
  } catch (const std::exception& e) {
    logLine(u"tagliaEScriviLaZona: ", QString::fromUtf8(e.what()));
  }
  co_return std::nullopt;
}

}  // namespace orv::ui
