// A client's body brought onto the sheet: a finished scan, or the project's mannequin mesh,
// opens as a new body; its panel first cuts it to a stretch of limb, then measures it with
// the tape; putting it into the project renders it onto the mother sheet as a body layer at
// the bottom.

#include <QHash>
#include <QSet>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/screen/images/document_images.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_dentro_la_linea.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/features/mannequin/metro3d_stato.h"
#include "orv_canvas_ui/src/features/mannequin/pittore_maglia.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_canvas_ui/src/services/zona_della_maglia.h"
#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/model/corpo3d_regole_livello.h"
#include "platform/src/async.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

constexpr auto kArea = u"DesignScreenCorpo3d: ";

std::shared_ptr<AiMeshJobController> lavoroMesh(ProviderContainer* container) {
  if (!container || container->isDisposed()) return nullptr;
  try {
    return container->notifier(aiMeshJobProvider);
  } catch (const std::exception&) {
    // A container without a host configuration (an editor on its own) has no mesh jobs.
    return nullptr;
  }
}

// Every image of the document that holds a 3D body.
template <typename Fai>
void perOgniCorpo(DesignScreenState& s, Fai fai) {
  forEachDocumentImage(s, [&](const ImageElementPtr& image) {
    if (image->corpo3d) fai(image);
  });
}

void selezionaEditor(DesignScreenState& s) {
  if (ProviderContainer* container = s._container(); container && !container->isDisposed())
    container->notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::editor);
}

}  // namespace

std::size_t DesignScreenCorpo3d::_immaginiDelFoglio(const DesignLayerList& layers) {
  std::size_t n = 0;
  for (const DesignLayerPtr& layer : layers) n += layer ? layer->images.size() : 0;
  return n;
}

void CorpoNuovo::chiudi() {
  if (zona) zona->dispose();
  if (metro) metro->dispose();
  if (vista) vista->dispose();
}

CorpoNuovo::~CorpoNuovo() {
  chiudi();
}

void DesignScreenCorpo3d::_ascoltaScansioniCorpo() {
  const std::shared_ptr<AiMeshJobController> lavoro = lavoroMesh(s_._container());
  if (!lavoro) return;
  const std::shared_ptr<Corpo3dRecord> record = Corpo3dRecord::of(s_);
  DesignScreenState* stato = &s_;
  const AliveToken vivo = s_._aliveToken();
  if (!std::exchange(record->inAscolto, true)) {
    record->lavoroDiPrima = lavoro->state();
    record->ascoltoScansioni = s_._container()->watch(
        aiMeshJobProvider,
        [stato, vivo, r = std::weak_ptr<Corpo3dRecord>(record)](const AiMeshJobState& job) {
          const std::shared_ptr<Corpo3dRecord> record = r.lock();
          if (!vivo.isAlive() || !record) return;
          const AiMeshJobState prima = std::exchange(record->lavoroDiPrima, job);
          if (prima.status == AiMeshJobStatus::done && prima.usdzPath) return;
          DesignScreenCorpo3d(*stato)._prendiScansioneCorpo(job);
        });
  }
  if (std::exchange(record->scansioniArmate, true)) return;
  dopoIlProssimoFotogramma(s_._frames(), [stato, vivo] {
    if (!vivo.isAlive() || !stato->_mounted()) return;
    if (const std::shared_ptr<AiMeshJobController> lavoro = lavoroMesh(stato->_container()))
      DesignScreenCorpo3d(*stato)._prendiScansioneCorpo(lavoro->state());
  });
}

void DesignScreenCorpo3d::_prendiScansioneCorpo(const AiMeshJobState& job) {
  if (job.status != AiMeshJobStatus::done || job.kind != AiMeshJobKind::scan || !job.usdzPath) return;
  const std::optional<QString> glb =
      job.glbPath ? job.glbPath : MagliaInterna::glbAccantoAllUsdz(*job.usdzPath);
  if (glb) startUnawaited(kArea, _apriCorpoNuovo(*glb));
  if (const std::shared_ptr<AiMeshJobController> lavoro = lavoroMesh(s_._container())) lavoro->reset();
}

void DesignScreenCorpo3d::_portaLaScansioneDelManichino() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  const std::optional<QString> percorso = container->notifier(manichinoSessionProvider)->state().meshUsdzPath;
  std::vector<QString> usati;
  perOgniCorpo(s_, [&](const ImageElementPtr& image) {
    usati.push_back(image->corpo3d->file);
    // A mesh the project carries counts as the file it was copied from, beside the scan.
    const QString origine = _nomeDiOrigine(image->corpo3d->file);
    if (percorso && !origine.isEmpty())
      usati.push_back(percorso->left(percorso->lastIndexOf(QLatin1Char('/')) + 1) + origine);
  });
  const std::optional<QString> file = FileDellaMaglia::scansioneDelManichinoDaPortare(percorso, usati);
  // A path saved in a project is opened only inside the studio's own folders.
  if (!file || !_fileDelCorpoConsentito(*file) || !FileDellaMaglia::esisteSubito(*file)) return;
  startUnawaited(kArea, _apriCorpoNuovo(*file, true));
}

std::vector<BlobFileCopy> DesignScreenCorpo3d::_maglieDelProgetto() const {
  std::vector<BlobFileCopy> maglie;
  QSet<QString> viste;
  perOgniCorpo(s_, [&](const ImageElementPtr& image) {
    const QString& ref = image->corpo3d->file;
    if (!_magliaNelProgetto(ref) || viste.contains(ref)) return;
    viste.insert(ref);
    if (const std::optional<QString> file = _fileDaAprire(ref)) maglie.push_back({fsPath(*file), ref});
  });
  return maglie;
}

QCoro::Task<> DesignScreenCorpo3d::_portaLeMaglieNelProgetto() {
  DesignScreenState& s = s_;
  std::vector<std::pair<QString, QString>> daPortare;  // image id, mesh path
  perOgniCorpo(s, [&](const ImageElementPtr& image) {
    const QString& file = image->corpo3d->file;
    if (!_magliaNelProgetto(file) && _fileDelCorpoConsentito(file) && FileDellaMaglia::esisteSubito(file))
      daPortare.emplace_back(image->id, file);
  });
  const AliveToken vivo = s._aliveToken();
  for (const auto& [id, file] : daPortare) {
    QCoro::Task<std::optional<QString>> copia = DesignScreenCorpo3d(s)._portaLaMagliaNelProgetto(file);
    const std::optional<QString> ref = co_await std::move(copia);
    if (!vivo.isAlive()) co_return;
    // Found again the way the bodies were collected: the mannequin layers too.
    const std::optional<DocumentImage> found = findDocumentImage(s, id);
    // A body turned or unlocked meanwhile keeps its new record.
    if (!ref || !found || !found->image->corpo3d || found->image->corpo3d->file != file) continue;
    Corpo3d corpo = *found->image->corpo3d;
    corpo.file = *ref;
    DesignScreenCommandHost(s).mutate(
        [&] { found->image->corpo3d = std::make_shared<const Corpo3d>(corpo); });
    DesignScreenDentroLaLinea(s)._cambiaLivello(found->layer->id, [](DesignLayer&) {});
  }
}

QCoro::Task<> DesignScreenCorpo3d::_apriCorpoNuovo(QString path, bool dalManichino) {
  DesignScreenState& s = s_;
  const std::shared_ptr<Corpo3dRecord> record = Corpo3dRecord::of(s);
  if (record->nuovo || record->giro) co_return;
  auto vista = std::make_shared<MagliaInterna>(s._timers());
  const AliveToken vivo = s._aliveToken();
  QCoro::Task<bool> lettura = vista->carica(path);
  const bool caricata = co_await std::move(lettura);
  if (!caricata || !vivo.isAlive() || !s._mounted() || record->nuovo || record->giro) {
    vista->dispose();
    if (vivo.isAlive() && !caricata) DesignScreenCorpo3d(s)._corpo3dNonSiApre();
    co_return;
  }
  selezionaEditor(s);
  auto nuovo = std::make_shared<CorpoNuovo>();
  nuovo->vista = std::move(vista);
  nuovo->sorgente = path;
  nuovo->corrente = path;
  nuovo->zona = std::make_shared<Corpo3dZonaStato>();
  nuovo->zona->avviaZona(*nuovo->vista);
  nuovo->dalManichino = dalManichino;
  record->nuovo = std::move(nuovo);
  record->cambi.notifyListeners();
}

QCoro::Task<> DesignScreenCorpo3d::_tagliaCorpoNuovo() {
  DesignScreenState& s = s_;
  const std::shared_ptr<Corpo3dRecord> record = Corpo3dRecord::of(s);
  const std::shared_ptr<CorpoNuovo> nuovo = record->nuovo;
  if (!nuovo || !nuovo->zona || !nuovo->zona->geometria() || !nuovo->vista->maglia()) co_return;
  const AliveToken vivo = s._aliveToken();
  // Each call is named first: a temporary made inside a co_await expression is destroyed
  // twice by g++ 12.
  QCoro::Task<std::optional<QString>> taglio =
      tagliaEScriviLaZona(nuovo->vista->maglia(), *nuovo->zona->geometria(), nuovo->zona->da(),
                          nuovo->zona->a(), nuovo->sorgente);
  const std::optional<QString> zona = co_await std::move(taglio);
  if (!vivo.isAlive() || !s._mounted() || record->nuovo != nuovo) co_return;
  if (!zona) {
    DesignScreenCorpo3d(s)._corpo3dNonSiApre();
    co_return;
  }
  QCoro::Task<bool> rilettura = nuovo->vista->carica(*zona, /*rileggi=*/true);
  const bool riletta = co_await std::move(rilettura);
  if (!vivo.isAlive() || !s._mounted() || record->nuovo != nuovo) co_return;
  if (!riletta) {
    DesignScreenCorpo3d(s)._corpo3dNonSiApre();
    co_return;
  }
  auto metro = std::make_shared<Metro3dStato>();
  metro->avviaMetro(*nuovo->vista);
  nuovo->corrente = *zona;
  // The first step's panel may still show the zone until it is retired: it is disposed,
  // not freed, here.
  std::shared_ptr<Corpo3dZonaStato> lasciata = std::exchange(nuovo->zona, nullptr);
  lasciata->dispose();
  nuovo->metro = std::move(metro);
  record->cambi.notifyListeners();
}

QCoro::Task<> DesignScreenCorpo3d::_mettiCorpoNuovo() {
  DesignScreenState& s = s_;
  const std::shared_ptr<Corpo3dRecord> record = Corpo3dRecord::of(s);
  const std::shared_ptr<CorpoNuovo> nuovo = record->nuovo;
  const double scala = nuovo && nuovo->metro ? nuovo->metro->cmPerUnita() : 0;
  if (!nuovo || !(scala > 0)) co_return;
  const CameraMaglia camera = nuovo->vista->camera();
  record->nuovo.reset();
  record->cambi.notifyListeners();
  const Corpo3d corpo{.file = nuovo->corrente,
                      .imbardata = camera.yaw,
                      .inclinazione = camera.pitch,
                      .zoom = camera.zoom,
                      .cmPerUnita = scala,
                      .pxPerUnita = 0,
                      .bloccata = false};
  try {
    QCoro::Task<bool> aggiunta = DesignScreenCorpo3d(s)._aggiungiCorpo3d(corpo);
    co_await std::move(aggiunta);
  } catch (...) {
    nuovo->chiudi();
    throw;
  }
  nuovo->chiudi();
}

void DesignScreenCorpo3d::_annullaCorpoNuovo() {
  const std::shared_ptr<Corpo3dRecord> record = Corpo3dRecord::of(s_);
  const std::shared_ptr<CorpoNuovo> nuovo = std::exchange(record->nuovo, nullptr);
  if (!nuovo) return;
  record->cambi.notifyListeners();
  nuovo->chiudi();
}

QCoro::Task<bool> DesignScreenCorpo3d::_aggiungiCorpo3d(Corpo3d record) {
  DesignScreenState& s = s_;
  if (!(record.cmPerUnita > 0)) {
    if (s._mounted())
      DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.corpo3d_serve_misura")));
    co_return false;
  }
  selezionaEditor(s);
  DesignScreenBridgeZones(s)._focusMotherZoneSheet(WorkspaceMegaSection::editor);
  auto vista = std::make_shared<MagliaInterna>(s._timers());
  const AliveToken vivo = s._aliveToken();
  struct Chiudi {
    std::shared_ptr<MagliaInterna> v;
    ~Chiudi() { v->dispose(); }
  } chiudi{vista};
  const std::optional<QString> file = _fileDaAprire(record.file);
  bool caricata = file.has_value();
  if (caricata) {
    QCoro::Task<bool> lettura = vista->carica(*file);
    caricata = co_await std::move(lettura);
  }
  if (!vivo.isAlive()) co_return false;
  if (!caricata) co_return DesignScreenCorpo3d(s)._corpo3dNonSiApre(record.file);
  const std::optional<FotoDelCorpo> resa = fotoDelCorpo(*vista, cameraDi(record));
  if (!s._mounted()) co_return false;
  const std::optional<FoglioPerCorpo3d> foglio = DesignScreenCorpo3d(s)._foglioPerCorpo3d();
  if (!resa || !foglio) co_return DesignScreenCorpo3d(s)._corpo3dNonSiApre();
  Corpo3d tenuto = record;
  tenuto.pxPerUnita = resa->pxPerUnita;
  // The project carries its own copy of the mesh, which goes to the library with its other
  // files; without a project folder the layer keeps the studio's own path.
  QCoro::Task<std::optional<QString>> copia = DesignScreenCorpo3d(s)._portaLaMagliaNelProgetto(record.file);
  const std::optional<QString> nelProgetto = co_await std::move(copia);
  if (!vivo.isAlive() || !s._mounted()) co_return false;
  if (nelProgetto) tenuto.file = *nelProgetto;
  const QSizeF misura = misuraSulFoglio(tenuto, QSizeF(resa->foto.size()), foglio->misura, foglio->pxPerCm);
  CanvasStateAccessors a(s);
  const DesignLayerListPtr layers = a._docLayers();
  const std::size_t prima = layers ? _immaginiDelFoglio(*layers) : 0;
  DesignScreenLayersTyped(s)._addImageToMotherZoneLayer(
      resa->foto,
      ImagePlacement{.name = S::current()->t(QStringLiteral("design.corpo3d_nome")), .explicitSize = misura});
  const DesignLayerListPtr dopo = a._docLayers();
  const int i = a._docActiveLayerIdx();
  if (!dopo || dopo != layers || _immaginiDelFoglio(*dopo) <= prima || i < 0 || i >= int(dopo->length()))
    co_return false;
  const DesignLayerPtr layer = (*dopo)[std::size_t(i)];
  if (!layer || layer->images.empty()) co_return false;
  const ImageElementPtr foto = layer->images.back();
  const auto corpo = std::make_shared<const Corpo3d>(tenuto);
  DesignScreenDentroLaLinea(s)._cambiaLivello(layer->id, [foto, corpo](DesignLayer& l) {
    foto->corpo3d = corpo;
    faiLivelloCorpo3d(l);
  });
  if (i != 0) DesignScreenLayersMgmt(s)._reorderLayer(i, 0);
  Corpo3dRecord::of(s)->cambi.notifyListeners();
  co_return true;
}

}  // namespace orv::ui
