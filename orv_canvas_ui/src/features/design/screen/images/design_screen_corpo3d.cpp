#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"

#include <qcoro/qcorofuture.h>

#include <QHBoxLayout>
#include <cmath>
#include <tuple>

#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_session_io.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/codec/blob_write.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/screen_image_pose.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_dentro_la_linea.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/widgets/corpo3d_pillola.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/mannequin/corpo3d_giro.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/features/mannequin/metro3d_stato.h"
#include "orv_canvas_ui/src/features/mannequin/pittore_maglia.h"
#include "orv_canvas_ui/src/features/mannequin/stendi_corpo3d.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/model/corpo3d_regole_livello.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

constexpr int kSopra = 12;
constexpr int kTraLePillole = 8;

// The pills over the body, centred in rows 8 apart that wrap at the area's width.
class PilloleCorpo3d : public QWidget {
 public:
  PilloleCorpo3d(DesignScreenState& s, bool bloccata, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("corpo3d-pillole"));
    DesignScreenState* stato = &s;
    const AliveToken vivo = s._aliveToken();
    for (const Corpo3dVoce& voce : vociCorpo3d(bloccata)) {
      std::function<void()> azione;
      if (voce.key == QStringLiteral("corpo3d-gira") || voce.key == QStringLiteral("corpo3d-misure")) {
        const bool metro = voce.key == QStringLiteral("corpo3d-misure");
        azione = [stato, vivo, metro] {
          if (vivo.isAlive())
            startUnawaited(u"DesignScreenCorpo3d: ", DesignScreenCorpo3d(*stato)._apriGiroCorpo3d(metro));
        };
      } else if (voce.key == QStringLiteral("corpo3d-stendi")) {
        azione = [stato, vivo] {
          if (vivo.isAlive())
            startUnawaited(u"DesignScreenCorpo3d: ", DesignScreenCorpo3d(*stato)._stendiCorpo3d());
        };
      } else if (voce.key == QStringLiteral("corpo3d-blocca") ||
                 voce.key == QStringLiteral("corpo3d-sblocca")) {
        const bool blocca = voce.key == QStringLiteral("corpo3d-blocca");
        azione = [stato, vivo, blocca] {
          if (vivo.isAlive()) DesignScreenCorpo3d(*stato)._bloccaVistaCorpo3d(blocca);
        };
      }
      pillole_.push_back(new Corpo3dPillola(azione, voce.key, QIcon(), voce.labelKey, this));
    }
  }

  // Lays the pills out for an area of that width and takes the rows' size.
  void disponi(int larghezza) {
    std::vector<std::vector<Corpo3dPillola*>> righe(1);
    int x = 0;
    for (Corpo3dPillola* p : pillole_) {
      const int w = p->sizeHint().width();
      if (x > 0 && x + kTraLePillole + w > larghezza) {
        righe.emplace_back();
        x = 0;
      }
      x += (x > 0 ? kTraLePillole : 0) + w;
      righe.back().push_back(p);
    }
    int y = 0;
    for (const auto& riga : righe) {
      int w = 0, h = 0;
      for (Corpo3dPillola* p : riga) {
        w += (w > 0 ? kTraLePillole : 0) + p->sizeHint().width();
        h = std::max(h, p->sizeHint().height());
      }
      int px = (larghezza - w) / 2;
      for (Corpo3dPillola* p : riga) {
        p->setGeometry(px, y, p->sizeHint().width(), p->sizeHint().height());
        px += p->sizeHint().width() + kTraLePillole;
      }
      y += h + kTraLePillole;
    }
    setGeometry(0, kSopra, larghezza, std::max(0, y - kTraLePillole));
  }

 private:
  std::vector<Corpo3dPillola*> pillole_;
};

void mettiStato(DesignScreenState& s, const QString& imageId, const QString& layerId,
                const std::shared_ptr<const Corpo3d>& corpo, const QImage& foto, QPointF dove,
                QSizeF misura) {
  const ImageElementPtr image = DesignScreenImageHelpers(s)._findImageById(imageId);
  if (!image) return;
  DesignScreenCommandHost(s).mutate([&] {
    image->image = foto;
    image->corpo3d = corpo;
    image->position = dove;
    image->size = misura;
  });
  DesignScreenDentroLaLinea(s)._cambiaLivello(layerId, [](DesignLayer&) {});
}

}  // namespace

GiroCorpo3d::~GiroCorpo3d() {
  if (metro) metro->dispose();
  if (vista) vista->dispose();
}

std::shared_ptr<Corpo3dRecord> Corpo3dRecord::of(const DesignScreenState& state) {
  return editorSideRecord<Corpo3dRecord>(state);
}

ImageElementPtr DesignScreenCorpo3d::_corpo3dInUso() const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  const int i = CanvasStateAccessors(s_)._docActiveLayerIdx();
  if (!layers || i < 0 || i >= int(layers->length())) return nullptr;
  const DesignLayerPtr& layer = (*layers)[std::size_t(i)];
  return layer ? immagineCorpo3d(*layer) : nullptr;
}

std::optional<FoglioPerCorpo3d> DesignScreenCorpo3d::_foglioPerCorpo3d() const {
  const QSizeF misura = DesignScreenFloatingSheets(s_)._sheetContentPaintSize(s_._doc().activeSheetIndex());
  if (!(misura.width() >= 8)) return std::nullopt;
  const double mm = s_._docWidthMm > 10 ? s_._docWidthMm : 210;
  return FoglioPerCorpo3d{misura, misura.width() / mm * 10};
}

bool DesignScreenCorpo3d::_corpo3dNonSiApre() {
  if (s_._mounted())
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.corpo3d_non_si_apre")));
  return false;
}

bool DesignScreenCorpo3d::_corpo3dNonSiApre(const QString& file) {
  if (!_magliaNelProgetto(file)) return _corpo3dNonSiApre();
  Logger::instance().print(QStringLiteral("corpo3d: maglia del progetto mancante: ") + file);
  if (s_._mounted())
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.corpo3d_maglia_mancante")));
  return false;
}

bool DesignScreenCorpo3d::_fileDelCorpoConsentito(const QString& path) {
  return manichinoMeshPathAllowed(path, manichinoMeshFolders());
}

bool DesignScreenCorpo3d::_magliaNelProgetto(const QString& file) {
  static const QString kCartella = QStringLiteral("images/");
  return file.startsWith(kCartella) && !file.mid(kCartella.size()).contains(QLatin1Char('/')) &&
         file.endsWith(QStringLiteral(".glb"), Qt::CaseInsensitive) &&
         ProjectBundleStore::isValidBlobRef(file);
}

QString DesignScreenCorpo3d::_nomeDiOrigine(const QString& file) {
  static const QString kPrefisso = QStringLiteral("images/corpo3d-");
  constexpr int kHash = 12;
  if (!_magliaNelProgetto(file) || !file.startsWith(kPrefisso) ||
      file.size() <= kPrefisso.size() + kHash + 1 || file[kPrefisso.size() + kHash] != QLatin1Char('-'))
    return {};
  return file.mid(kPrefisso.size() + kHash + 1);
}

std::optional<QString> DesignScreenCorpo3d::_fileDaAprire(const QString& file) const {
  if (!_magliaNelProgetto(file)) {
    if (_fileDelCorpoConsentito(file)) return file;
    return std::nullopt;
  }
  const std::optional<std::filesystem::path> cartella =
      DesignScreenSessionPersistence(s_)._projectSessionDirIfAny();
  if (!cartella) return std::nullopt;
  // Only the project's own images folder, reached through no link, and a file of its own.
  const std::optional<std::filesystem::path> immagini =
      ProjectBundleStore::ownBlobFolder(*cartella, QStringLiteral("images"));
  if (!immagini) return std::nullopt;
  const std::filesystem::path percorso = ProjectBundleStore::_join(*cartella, file);
  if (!BundleBlobSink::hasFile(*cartella, percorso)) return std::nullopt;
  return qPath(percorso);
}

QCoro::Task<std::optional<QString>> DesignScreenCorpo3d::_portaLaMagliaNelProgetto(QString file) {
  if (_magliaNelProgetto(file)) co_return file;
  const std::optional<std::filesystem::path> cartella =
      DesignScreenSessionPersistence(s_)._projectBundleDirIfAny();
  ProjectBundleStore* bundle = s_._bundleStore;
  if (!cartella || !bundle || !_fileDelCorpoConsentito(file)) co_return std::nullopt;
  try {
    // Named first: a temporary made inside a co_await expression is destroyed twice by g++ 12.
    QCoro::Task<QByteArray> lettura = FileDellaMaglia::leggi(file);
    const QByteArray bytes = co_await std::move(lettura);
    if (bytes.isEmpty()) throw std::runtime_error("maglia vuota");
    // Named by its bytes, then by the file it came from (the mannequin's scan is recognised
    // by that name on a sheet).
    QString origine = blobSafeName(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    if (!origine.endsWith(QStringLiteral(".glb"), Qt::CaseInsensitive)) origine += QStringLiteral(".glb");
    const QString ref = QStringLiteral("images/corpo3d-") + OrvCanvasProjectCodec::contentHash12(bytes) +
                        QLatin1Char('-') + origine;
    const QFuture<BlobWrite> scrittura =
        ProjectBundleSessionIo(*bundle).writeAcquisitionBlob(*cartella, ref, bytes);
    const BlobWrite scritta = co_await scrittura;
    if (!scritta.status.ok()) throw std::runtime_error(scritta.status.error().toStdString());
    co_return scritta.ref;
  } catch (const std::exception& e) {
    Logger::instance().print(QStringLiteral("corpo3d: maglia non copiata nel progetto (%1): %2")
                                 .arg(file, QString::fromUtf8(e.what())));
  }
  co_return std::nullopt;
}

QWidget* DesignScreenCorpo3d::_corpo3dSulFoglio(QWidget* host, QSize area) {
  const std::shared_ptr<Corpo3dRecord> record = Corpo3dRecord::of(s_);
  if (const std::shared_ptr<CorpoNuovo> nuovo = record->nuovo) {
    DesignScreenState* stato = &s_;
    const AliveToken vivo = s_._aliveToken();
    const bool taglio = nuovo->zona != nullptr;
    auto conferma = [stato, vivo, taglio] {
      if (!vivo.isAlive()) return;
      DesignScreenCorpo3d corpo(*stato);
      startUnawaited(u"DesignScreenCorpo3d: ", taglio ? corpo._tagliaCorpoNuovo() : corpo._mettiCorpoNuovo());
    };
    auto annulla = [stato, vivo] {
      if (vivo.isAlive()) DesignScreenCorpo3d(*stato)._annullaCorpoNuovo();
    };
    std::optional<QString> avviso;
    if (nuovo->dalManichino) avviso = S::current()->t(QStringLiteral("design.corpo3d_dal_manichino"));
    auto* pannello = new Corpo3dGiro(*nuovo->vista, conferma, annulla, nuovo->metro.get(), nuovo->zona.get(),
                                     !taglio, avviso, host);
    pannello->setObjectName(taglio ? QStringLiteral("corpo3d-nuovo-zona")
                                   : QStringLiteral("corpo3d-nuovo-metro"));
    // The panel keeps the states it shows: a step change replaces them before it is retired.
    pannello->tieni(
        std::make_shared<std::tuple<std::shared_ptr<CorpoNuovo>, std::shared_ptr<Corpo3dZonaStato>,
                                    std::shared_ptr<Metro3dStato>>>(nuovo, nuovo->zona, nuovo->metro));
    pannello->setGeometry(QRect(QPoint(0, 0), area));
    return pannello;
  }
  if (const std::shared_ptr<GiroCorpo3d> giro = record->giro) {
    DesignScreenState* stato = &s_;
    const AliveToken vivo = s_._aliveToken();
    const auto chiudi = [stato, vivo](bool applica) {
      if (vivo.isAlive())
        startUnawaited(u"DesignScreenCorpo3d: ", DesignScreenCorpo3d(*stato)._chiudiGiroCorpo3d(applica));
    };
    auto* pannello = new Corpo3dGiro(
        *giro->vista, [chiudi] { chiudi(true); }, [chiudi] { chiudi(false); }, giro->metro.get(), nullptr,
        false, std::nullopt, host);
    pannello->tieni(giro);
    pannello->setGeometry(QRect(QPoint(0, 0), area));
    return pannello;
  }
  const ImageElementPtr foto = _corpo3dInUso();
  if (!foto || !foto->corpo3d) return nullptr;
  auto* pillole = new PilloleCorpo3d(s_, foto->corpo3d->bloccata, host);
  pillole->disponi(area.width());
  return pillole;
}

QCoro::Task<> DesignScreenCorpo3d::_apriGiroCorpo3d(bool metro) {
  DesignScreenState& s = s_;
  const ImageElementPtr foto = _corpo3dInUso();
  if (!foto || !foto->corpo3d || foto->corpo3d->bloccata) co_return;
  const std::shared_ptr<Corpo3dRecord> record = Corpo3dRecord::of(s);
  if (record->giro) co_return;
  const DesignLayerListPtr layers = CanvasStateAccessors(s)._docLayers();
  const QString layerId = (*layers)[std::size_t(CanvasStateAccessors(s)._docActiveLayerIdx())]->id;
  const Corpo3d corpo = *foto->corpo3d;
  auto vista = std::make_shared<MagliaInterna>(s._timers());
  const AliveToken vivo = s._aliveToken();
  const std::optional<QString> file = _fileDaAprire(corpo.file);
  const bool caricata = file && co_await vista->carica(*file);
  if (!caricata || !vivo.isAlive()) {
    vista->dispose();
    if (vivo.isAlive()) DesignScreenCorpo3d(s)._corpo3dNonSiApre(corpo.file);
    co_return;
  }
  if (record->giro) {  // another turn opened meanwhile
    vista->dispose();
    co_return;
  }
  vista->impostaCamera(cameraDi(corpo));
  auto giro = std::make_shared<GiroCorpo3d>();
  giro->layerId = layerId;
  giro->foto = foto;
  giro->vista = std::move(vista);
  if (metro) {
    giro->metro = std::make_shared<Metro3dStato>(corpo.cmPerUnita);
    giro->metro->avviaMetro(*giro->vista);
  }
  record->giro = std::move(giro);
  record->cambi.notifyListeners();
}

QCoro::Task<> DesignScreenCorpo3d::_chiudiGiroCorpo3d(bool applica) {
  DesignScreenState& s = s_;
  const std::shared_ptr<Corpo3dRecord> record = Corpo3dRecord::of(s);
  std::shared_ptr<GiroCorpo3d> giro = std::move(record->giro);
  if (!giro) co_return;
  record->cambi.notifyListeners();
  const ImageElementPtr foto = giro->foto;
  if (!applica || !foto->corpo3d || !foto->image) co_return;
  const std::optional<FotoDelCorpo> resa = fotoDelCorpo(*giro->vista, giro->vista->camera());
  const std::optional<FoglioPerCorpo3d> foglio = _foglioPerCorpo3d();
  if (!resa || !foglio || !s._mounted()) co_return;
  const double scala = giro->metro ? giro->metro->cmPerUnita() : 0;
  Corpo3d nuovo = conCamera(*foto->corpo3d, giro->vista->camera());
  nuovo.pxPerUnita = resa->pxPerUnita;
  if (scala > 0) nuovo.cmPerUnita = scala;
  const QSizeF misura = misuraSulFoglio(nuovo, QSizeF(resa->foto.size()), foglio->misura, foglio->pxPerCm);
  const QPointF dove = foto->rect().center() - QPointF(misura.width() / 2, misura.height() / 2);
  const std::shared_ptr<const Corpo3d> prima = foto->corpo3d;
  const auto dopo = std::make_shared<const Corpo3d>(nuovo);
  const QImage immaginePrima = *foto->image;
  const ImageRasterPose posaPrima = poseOf(*foto);
  const QPointF dovePrima = foto->position;
  const QSizeF misuraPrima = foto->size;
  const QString id = foto->id;
  const QString layerId = giro->layerId;
  mettiStato(s, id, layerId, dopo, resa->foto, dove, misura);
  DesignScreenState* stato = &s;
  const AliveToken vivo = s._aliveToken();
  DesignScreenImageCommit(s)._commitImageRasterHistory(
      resa->foto, poseOf(*foto), immaginePrima, posaPrima, id,
      [stato, vivo, id, layerId, dopo, img = resa->foto, dove, misura] {
        if (vivo.isAlive()) mettiStato(*stato, id, layerId, dopo, img, dove, misura);
      },
      [stato, vivo, id, layerId, prima, immaginePrima, dovePrima, misuraPrima] {
        if (vivo.isAlive()) mettiStato(*stato, id, layerId, prima, immaginePrima, dovePrima, misuraPrima);
      });
}

QCoro::Task<> DesignScreenCorpo3d::_stendiCorpo3d() {
  const ImageElementPtr foto = _corpo3dInUso();
  ProviderContainer* container = s_._container();
  if (!foto || !foto->corpo3d || !container || container->isDisposed()) co_return;
  const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
  if (!bridge || !bridge->addImageAtSizeMmFromPngBytes) co_return;
  Corpo3d corpo = *foto->corpo3d;
  const std::optional<QString> file = _fileDaAprire(corpo.file);
  if (!file) {
    _corpo3dNonSiApre(corpo.file);
    co_return;
  }
  corpo.file = *file;
  // Named first: a temporary made inside a co_await expression is destroyed twice by g++ 12.
  QCoro::Task<bool> stesura =
      stendiCorpo3d(bridge->addImageAtSizeMmFromPngBytes, corpo, s_._screenWidget.data(),
                    [file](const QString& p) { return p == *file; });
  co_await std::move(stesura);
}

void DesignScreenCorpo3d::_bloccaVistaCorpo3d(bool blocca) {
  const ImageElementPtr foto = _corpo3dInUso();
  if (!foto || !foto->corpo3d || foto->corpo3d->bloccata == blocca) return;
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  const QString layerId = (*layers)[std::size_t(CanvasStateAccessors(s_)._docActiveLayerIdx())]->id;
  const Corpo3d prima = *foto->corpo3d;
  const QString id = foto->id;
  DesignScreenState* stato = &s_;
  const AliveToken vivo = s_._aliveToken();
  const auto metti = [stato, vivo, id, layerId, prima](bool valore) {
    if (!vivo.isAlive()) return;
    const ImageElementPtr image = DesignScreenImageHelpers(*stato)._findImageById(id);
    if (!image) return;
    Corpo3d copia = prima;
    copia.bloccata = valore;
    DesignScreenCommandHost(*stato).mutate([&] { image->corpo3d = std::make_shared<const Corpo3d>(copia); });
    DesignScreenDentroLaLinea(*stato)._cambiaLivello(layerId, [](DesignLayer&) {});
    Corpo3dRecord::of(*stato)->cambi.notifyListeners();
  };
  metti(blocca);
  if (!foto->image) return;
  DesignScreenImageCommit(s_)._commitImageRasterHistory(
      *foto->image, poseOf(*foto), *foto->image, poseOf(*foto), id, [metti, blocca] { metti(blocca); },
      [metti, blocca] { metti(!blocca); });
}

}  // namespace orv::ui
