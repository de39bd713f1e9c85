#include "orv_canvas_ui/src/features/mannequin/stendi_corpo3d.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/telemetry/design_remote_trace.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_design_core/src/corpo/arto_steso.h"
#include "platform/src/async.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

constexpr int kPelleSenzaTessitura = 2048;

template <typename T>
std::size_t quanti(const ListaMaglia<T>& lista) {
  return lista ? lista->size() : 0;
}

void avvisa(const QPointer<const QWidget>& avvisi, const char* chiave, bool errore,
            const StringParams& parametri = {}) {
  if (avvisi)
    mostraAvviso(avvisi.data(), S::current()->t(QString::fromLatin1(chiave), parametri),
                 AvvisoOpzioni::diErrore(errore));
}

void fallito(const QPointer<const QWidget>& avvisi) {
  avvisa(avvisi, "design.layer_flatten_failed", true);
}

}  // namespace

QString _numero(double cm) {
  if (!std::isfinite(cm)) return QStringLiteral("0");
  const double r = std::round(cm * 10) / 10;
  if (r == std::floor(r)) return QString::number(r, 'f', 0);
  return QString::number(r, 'f', 1);
}

bool laPelleServe(const StencilMeshData& maglia) {
  const std::size_t uv = quanti(maglia.uvs);
  return uv > 0 && uv % 2 == 0 && uv / 2 == quanti(maglia.positions) / 3;
}

QCoro::Task<> stendiEConsegna(ConsegnaArtoSteso consegna, std::vector<AnelloArto> anelli, AsseArto asse,
                              StencilMeshData maglia, const QWidget* avvisi, std::optional<QByteArray> pelle,
                              double altezzaA, double cmPerUnita, double altezzaDa) {
  const QPointer<const QWidget> porta(avvisi);
  startUnawaited(u"stendiEConsegna: ", DesignRemoteTrace::_flush());
  const bool serveLaPelle = laPelleServe(maglia);
  MagliaStesa steso;
  try {
    // Named first: a temporary made inside the co_await expression is destroyed twice by g++ 12.
    QCoro::Task<MagliaStesa> stesura = stendiFuoriDalFilo(
        OrdineDiStesura{std::move(maglia), asse, std::move(anelli), cmPerUnita, altezzaDa, altezzaA});
    steso = co_await std::move(stesura);
  } catch (const std::exception& e) {
    qDebug().noquote() << "stendiEConsegna: " + QString::fromUtf8(e.what());
    fallito(porta);
    co_return;
  }
  QByteArray png;
  QSizeF cm;
  try {
    if (!std::isfinite(steso.dimensione.width()) || !std::isfinite(steso.dimensione.height()))
      throw std::runtime_error("misura non finita");
    if (steso.triangoli < 1) throw std::runtime_error("nessun triangolo steso");
    std::optional<QImage> immaginePelle;
    if (serveLaPelle && pelle && !pelle->isEmpty()) {
      QImage letta = QImage::fromData(*pelle);
      if (!letta.isNull()) immaginePelle = std::move(letta);
    }
    std::optional<QImage> disegno = disegnaArtoSteso(steso, immaginePelle);
    immaginePelle.reset();
    if (!disegno) throw std::runtime_error("nessun disegno");
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!disegno->save(&buffer, "PNG")) png.clear();
    cm = steso.dimensioneCm();
    disegno.reset();
    if (png.isEmpty() || !(cm.width() > 0) || !(cm.height() > 0))
      throw std::runtime_error("niente da consegnare");
  } catch (const std::exception& e) {
    qDebug().noquote() << "stendiEConsegna: " + QString::fromUtf8(e.what());
    fallito(porta);
    co_return;
  }
  QFuture<bool> consegnata = consegna(png, S::current()->t(QStringLiteral("workspace.arto_steso_layer")),
                                      cm.width() * 10, cm.height() * 10, true, std::nullopt);
  const bool aggiunto = co_await std::move(consegnata);
  // A layer the editor did not add, or a delivery that failed, is no success.
  if (!aggiunto) {
    fallito(porta);
    co_return;
  }
  avvisa(porta, "workspace.arto_steso_fatto", false,
         {{QStringLiteral("largo"), _numero(cm.width())}, {QStringLiteral("alto"), _numero(cm.height())}});
}

QCoro::Task<bool> stendiCorpo3d(ConsegnaArtoSteso consegna, Corpo3d corpo, const QWidget* avvisi,
                                std::function<bool(const QString&)> consentito) {
  const QPointer<const QWidget> porta(avvisi);
  if (!(corpo.cmPerUnita > 0)) {
    avvisa(porta, "design.corpo3d_serve_misura", false);
    co_return false;
  }
  auto timers = std::make_shared<QtTimerService>();
  auto vista = std::make_shared<MagliaInterna>(*timers);
  // Set once the delivery answered that the layer was added; a failed delivery answers false.
  auto consegnato = std::make_shared<bool>(false);
  ConsegnaArtoSteso segna = [consegnato, consegna](const QByteArray& png, const std::optional<QString>& nome,
                                                   double w, double h, bool steso,
                                                   const std::optional<ArtoConoCm>& cono) {
    return consegna(png, nome, w, h, steso, cono)
        .then([consegnato](bool aggiunto) { return *consegnato = aggiunto; })
        .onFailed([](const std::exception& e) {
          qDebug().noquote() << "stendiCorpo3d: " + QString::fromUtf8(e.what());
          return false;
        });
  };
  bool fatto = false;
  try {
    // A path read from a project is opened only inside the studio's own folders.
    bool caricata =
        consentito ? consentito(corpo.file) : manichinoMeshPathAllowed(corpo.file, manichinoMeshFolders());
    if (caricata) {
      QCoro::Task<bool> lettura = vista->carica(corpo.file);
      caricata = co_await std::move(lettura);
    }
    const MagliaGlbPtr maglia = vista->maglia();
    if (caricata && maglia && quanti(maglia->indices) >= 3) {
      const std::optional<QSize> pelle = vista->misuraPelle();
      const StencilMeshData dati = magliaComeStencil(*maglia, pelle ? pelle->width() : kPelleSenzaTessitura,
                                                     pelle ? pelle->height() : kPelleSenzaTessitura);
      QCoro::Task<AnalisiArto> analizzata = analizzaArtoFuoriDalFilo(dati);
      const AnalisiArto analisi = co_await std::move(analizzata);
      if (!analisi.vuota() && analisi.anelli.size() >= 2) {
        double da = analisi.anelli.front().altezza, a = da;
        for (const AnelloArto& anello : analisi.anelli) {
          da = std::min(da, anello.altezza);
          a = std::max(a, anello.altezza);
        }
        std::optional<QByteArray> byte;
        if (maglia->hasUv && quanti(maglia->uvs) == quanti(maglia->positions) / 3 * 2)
          byte = maglia->textureBytes;
        QCoro::Task<> ultima = stendiEConsegna(segna, analisi.anelli, analisi.asse, dati, porta.data(), byte,
                                               a, corpo.cmPerUnita, da);
        co_await std::move(ultima);
        fatto = true;
      }
    }
  } catch (const std::exception& e) {
    qDebug().noquote() << "stendiCorpo3d: " + QString::fromUtf8(e.what());
  }
  vista->dispose();
  // stendiEConsegna gave its own notice; any earlier way out gives the failure notice here.
  if (!fatto) fallito(porta);
  co_return fatto&&* consegnato;
}

}  // namespace orv::ui
