#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPromise>
#include <QPushButton>

#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_stencil_su_misura.h"
#include "orv_canvas_ui/src/features/design/screen/images/document_images.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_su_misura.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/mannequin/corpo3d_giro.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/features/mannequin/metro3d_stato.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_canvas_ui/src/storage/cloud/replica_project_files.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/src/model/corpo3d_regole_livello.h"
#include "orv_design_core/tests/corpo/tubi_di_prova.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/frame_scheduler.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;
using orv::testing::waitUntil;

const QString kScansione = QStringLiteral("memoria:/corpo_nuovo_test/scan.glb");
const QString kUsdz = QStringLiteral("memoria:/corpo_nuovo_test/scan.usdz");
const QString kZona = QStringLiteral("memoria:/corpo_nuovo_test/scan-zona.glb");

// A forearm-like tube 10 units long along y, girth 2π at its narrow end, with a skin.
QByteArray glbDellAvambraccio() {
  const TuboDiProva t = tuboDiProva({0, 1, 0}, {0, 0, 0}, 10, 1, 1.3);
  return glbDiProva(MagliaGlb::crea(t.positions, {}, t.uvs, t.indices, std::nullopt, std::nullopt, true),
                    pngDiProva(64, 64, 0xFFC08060));
}

// An editor with a container holding the mesh job, on manual timers and frames, showing a
// 210 mm page on an 840 x 1188 sheet (40 px per cm) whose two layers hold a stroke each;
// the notice host is read by its text.
struct EditorConScansione {
  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  ProviderContainer container{std::vector<ProviderOverride>{
      canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
      aiMeshServicesProvider.overrideWith([this](ProviderRef&) {
        AiMeshServices mesh;
        mesh.timers = &timers;
        mesh.prefs = [] { return nullptr; };
        mesh.documentsFolder = [] { return std::optional<std::filesystem::path>(); };
        return mesh;
      })}};
  std::unique_ptr<DesignScreenState> state = std::make_unique<DesignScreenState>(
      DesignScreenServices{.container = &container, .timers = &timers, .frames = &frames});
  CanvasStateAccessors a{*state};
  PortaAvvisi porta;
  QWidget host;

  EditorConScansione() {
    state->_docWidthMm = 210;
    (*a._canvasSheets())[0]->frameSize = QSizeF(840, 1188);
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(2));
    a._docActiveLayerIdx(1);
    auto* schermo = new QWidget;
    porta.setChild(schermo);
    porta.setTimers(&timers);
    porta.show();
    state->_screenWidget = schermo;
    waitTask(FileDellaMaglia::scrivi(kScansione, glbDellAvambraccio()));
  }
  ~EditorConScansione() {
    DesignScreenCorpo3d(*state)._annullaCorpoNuovo();
    for (const QString& f : {kScansione, kZona}) FileDellaMaglia::dimentica(f);
  }
  AiMeshJobController& lavoro() { return *container.notifier(aiMeshJobProvider); }
  static AiMeshJobState finito(AiMeshJobKind kind = AiMeshJobKind::scan) {
    AiMeshJobState job;
    job.status = AiMeshJobStatus::done;
    job.kind = kind;
    job.usdzPath = kUsdz;
    return job;
  }
  std::shared_ptr<CorpoNuovo> nuovo() const { return Corpo3dRecord::of(*state)->nuovo; }
  bool apre() {
    return waitUntil([&] { return nuovo() != nullptr; });
  }
  std::unique_ptr<QWidget> pannello() {
    return std::unique_ptr<QWidget>(DesignScreenCorpo3d(*state)._corpo3dSulFoglio(&host, QSize(800, 600)));
  }
  std::string layersJson() const {
    return OrvCanvasProjectCodec::encodeLayers(a._docLayers()->items()).dump();
  }
};

TEST(DesignScreenCorpoNuovo, AFinishedScanIsCutMeasuredAndPutAtTheBottomOfTheSheet) {
  EditorConScansione e;
  DesignScreenCorpo3d(*e.state)._ascoltaScansioniCorpo();
  e.lavoro().setState(EditorConScansione::finito());
  ASSERT_TRUE(e.apre());
  EXPECT_EQ(e.lavoro().state().status, AiMeshJobStatus::idle);  // taken once
  const std::shared_ptr<CorpoNuovo> nuovo = e.nuovo();
  EXPECT_EQ(nuovo->sorgente, kScansione);  // the GLB beside the USDZ
  EXPECT_EQ(nuovo->corrente, kScansione);
  EXPECT_FALSE(nuovo->dalManichino);
  ASSERT_TRUE(nuovo->zona);
  EXPECT_FALSE(nuovo->metro);

  // First step: the zone cut, over the pills; "Taglia" once the limb's sections came.
  std::unique_ptr<QWidget> primo = e.pannello();
  EXPECT_EQ(primo->objectName(), "corpo3d-nuovo-zona");
  ASSERT_TRUE(waitUntil([&] { return nuovo->zona->pronto(); }));
  ASSERT_EQ(nuovo->zona->sezioni(), 48);
  auto* fatto = static_cast<Corpo3dGiro*>(primo.get())->fatto();
  EXPECT_EQ(fatto->objectName(), "corpo3d-taglia");
  EXPECT_TRUE(fatto->isEnabled());
  nuovo->zona->spostaDa(10);
  nuovo->zona->spostaA(30);
  waitTask(DesignScreenCorpo3d(*e.state)._tagliaCorpoNuovo());
  EXPECT_EQ(nuovo->corrente, kZona);
  EXPECT_TRUE(FileDellaMaglia::esisteSubito(kZona));
  EXPECT_FALSE(nuovo->zona);
  ASSERT_TRUE(nuovo->metro);

  // Second step: the tape; nothing goes into the project before a reading gives a scale.
  std::unique_ptr<QWidget> secondo = e.pannello();
  EXPECT_EQ(secondo->objectName(), "corpo3d-nuovo-metro");
  EXPECT_EQ(static_cast<Corpo3dGiro*>(secondo.get())->fatto()->objectName(), "corpo3d-metti");
  ASSERT_TRUE(waitUntil([&] { return nuovo->metro->pronto(); }));
  const std::string prima = e.layersJson();
  waitTask(DesignScreenCorpo3d(*e.state)._mettiCorpoNuovo());
  EXPECT_EQ(e.nuovo(), nuovo);
  EXPECT_EQ(e.layersJson(), prima);
  nuovo->metro->impostaTesto(CampoMetro::giroBase, QStringLiteral("24"));
  const double scala = nuovo->metro->cmPerUnita();
  ASSERT_GT(scala, 0);
  nuovo->vista->impostaCamera({0.5, -0.1, 1.2});
  waitTask(DesignScreenCorpo3d(*e.state)._mettiCorpoNuovo());
  EXPECT_FALSE(e.nuovo());
  EXPECT_FALSE(nuovo->vista->vivo().isAlive());  // closed

  // The body layer is the sheet's bottom layer, active, with its pills.
  ASSERT_EQ(e.a._docLayers()->length(), 3u);
  const DesignLayerPtr fondo = (*e.a._docLayers())[0];
  EXPECT_EQ(e.a._docActiveLayerIdx(), 0);
  const ImageElementPtr foto = immagineCorpo3d(*fondo);
  ASSERT_TRUE(foto);
  EXPECT_EQ(fondo->layerKind, DesignLayerKind::corpo3d);
  EXPECT_EQ(fondo->name, "design.corpo3d_nome");
  EXPECT_EQ(foto->corpo3d->file, kZona);
  EXPECT_EQ(foto->corpo3d->cmPerUnita, scala);
  EXPECT_EQ(foto->corpo3d->imbardata, 0.5);
  EXPECT_EQ(foto->corpo3d->inclinazione, -0.1);
  EXPECT_EQ(foto->corpo3d->zoom, 1.2);
  EXPECT_GT(foto->corpo3d->pxPerUnita, 0);  // the render's
  EXPECT_FALSE(foto->corpo3d->bloccata);
  EXPECT_EQ(foto->size, misuraSulFoglio(*foto->corpo3d, QSizeF(foto->image->size()), QSizeF(840, 1188), 40));
  EXPECT_NEAR(foto->rect().center().x(), 420, 1e-6);
  EXPECT_NEAR(foto->rect().center().y(), 594, 1e-6);
  EXPECT_EQ((*e.a._docLayers())[1]->name, "L0");
  std::unique_ptr<QWidget> pillole = e.pannello();
  ASSERT_TRUE(pillole);
  EXPECT_EQ(pillole->objectName(), "corpo3d-pillole");
}

TEST(DesignScreenCorpoNuovo, AScanFinishedBeforeTheEditorIsTakenOnceAfterItsFirstFrame) {
  EditorConScansione e;
  e.lavoro().setState(EditorConScansione::finito());
  DesignScreenCorpo3d(*e.state)._ascoltaScansioniCorpo();
  DesignScreenCorpo3d(*e.state)._ascoltaScansioniCorpo();  // a second build arms nothing more
  EXPECT_FALSE(e.nuovo());
  EXPECT_EQ(e.lavoro().state().status, AiMeshJobStatus::done);
  e.frames.pumpFrame();
  EXPECT_EQ(e.lavoro().state().status, AiMeshJobStatus::idle);
  ASSERT_TRUE(e.apre());
  DesignScreenCorpo3d(*e.state)._annullaCorpoNuovo();

  // The job was reset: a second editor on the same application takes nothing.
  auto altro = std::make_unique<DesignScreenState>(
      DesignScreenServices{.container = &e.container, .timers = &e.timers, .frames = &e.frames});
  DesignScreenCorpo3d(*altro)._ascoltaScansioniCorpo();
  e.frames.pumpFrame();
  EXPECT_FALSE(Corpo3dRecord::of(*altro)->nuovo);

  // A mannequin job is never taken, nor reset.
  e.lavoro().setState(EditorConScansione::finito(AiMeshJobKind::human));
  e.timers.flush();
  EXPECT_FALSE(e.nuovo());
  EXPECT_EQ(e.lavoro().state().status, AiMeshJobStatus::done);
}

TEST(DesignScreenCorpoNuovo, CancellingEitherStepLeavesTheDocumentAsItWas) {
  EditorConScansione e;
  const std::string prima = e.layersJson();
  for (const bool dopoIlTaglio : {false, true}) {
    waitTask(DesignScreenCorpo3d(*e.state)._apriCorpoNuovo(kScansione));
    const std::shared_ptr<CorpoNuovo> nuovo = e.nuovo();
    ASSERT_TRUE(nuovo);
    // No second new body, and no turn, while one is open.
    waitTask(DesignScreenCorpo3d(*e.state)._apriCorpoNuovo(kScansione));
    EXPECT_EQ(e.nuovo(), nuovo);
    if (dopoIlTaglio) {
      ASSERT_TRUE(waitUntil([&] { return nuovo->zona->pronto(); }));
      waitTask(DesignScreenCorpo3d(*e.state)._tagliaCorpoNuovo());
      ASSERT_TRUE(nuovo->metro);
    }
    DesignScreenCorpo3d(*e.state)._annullaCorpoNuovo();
    EXPECT_FALSE(e.nuovo());
    EXPECT_FALSE(nuovo->vista->vivo().isAlive()) << dopoIlTaglio;
    EXPECT_EQ(e.layersJson(), prima) << dopoIlTaglio;
  }
  // A scan that cannot be read says so and opens nothing.
  waitTask(
      DesignScreenCorpo3d(*e.state)._apriCorpoNuovo(QStringLiteral("memoria:/corpo_nuovo_test/manca.glb")));
  EXPECT_FALSE(e.nuovo());
  EXPECT_EQ(e.porta.testo(), "design.corpo3d_non_si_apre");
}

TEST(DesignScreenCorpoNuovo, AnUnmeasuredBodyIsNotPutIntoTheProject) {
  EditorConScansione e;
  const std::string prima = e.layersJson();
  EXPECT_FALSE(waitTask(DesignScreenCorpo3d(*e.state)._aggiungiCorpo3d(Corpo3d{.file = kScansione})));
  EXPECT_EQ(e.porta.testo(), "design.corpo3d_serve_misura");
  EXPECT_EQ(e.layersJson(), prima);
}

TEST(DesignScreenCorpoNuovo, TheProjectsMannequinMeshComesInUnlessASheetShowsItOrItLiesOutside) {
  orv::testing::TempDir dir;
  const QString fuori = qPath(dir / "scan.glb");
  waitTask(FileDellaMaglia::scrivi(fuori, glbDellAvambraccio()));
  const QString maiuscolo = QStringLiteral("memoria:/corpo_nuovo_test/SCAN.GLB");
  waitTask(FileDellaMaglia::scrivi(maiuscolo, glbDellAvambraccio()));
  const struct {
    QString mesh;
    std::optional<QString> sulFoglio;
    std::optional<QString> apre;
  } casi[] = {
      {kUsdz, std::nullopt, kScansione},
      {maiuscolo, std::nullopt, maiuscolo},  // a GLB in capitals is used as it is
      {kUsdz, kScansione, std::nullopt},
      {kUsdz, kZona, std::nullopt},
      // The project's own copy of the scan's cut, named after it.
      {kUsdz, QStringLiteral("images/corpo3d-0123456789ab-scan-zona.glb"), std::nullopt},
      {qPath(dir / "scan.usdz"), std::nullopt, std::nullopt},  // outside the studio's folders
  };
  for (const auto& c : casi) {
    EditorConScansione e;
    if (c.sulFoglio) {
      auto foto = std::make_shared<ImageElement>();
      foto->corpo3d = std::make_shared<const Corpo3d>(Corpo3d{.file = *c.sulFoglio, .cmPerUnita = 1});
      e.a._docLayers()->items().front()->images.push_back(foto);
    }
    e.container.notifier(manichinoSessionProvider)->placeMeshUsdz(c.mesh);
    DesignScreenCorpo3d(*e.state)._portaLaScansioneDelManichino();
    if (!c.apre) {
      // Nothing was started: a load of that file would be over well within this time.
      QElapsedTimer orologio;
      orologio.start();
      while (!e.nuovo() && orologio.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      EXPECT_FALSE(e.nuovo()) << c.mesh.toStdString();
      continue;
    }
    ASSERT_TRUE(e.apre()) << c.mesh.toStdString();
    EXPECT_EQ(e.nuovo()->sorgente, *c.apre);
    EXPECT_TRUE(e.nuovo()->dalManichino);
    std::unique_ptr<QWidget> pannello = e.pannello();
    const auto* avviso = pannello->findChild<QLabel*>("corpo3d-avviso");
    ASSERT_TRUE(avviso);
    EXPECT_EQ(avviso->text(), "design.corpo3d_dal_manichino");
  }
  FileDellaMaglia::dimentica(maiuscolo);
}

TEST(DesignScreenCorpoNuovo, TheFlattenPillGoesThroughTheBridgesSlotAndDoesNothingWithoutOne) {
  EditorConScansione e;
  auto foto = std::make_shared<ImageElement>();
  foto->corpo3d = std::make_shared<const Corpo3d>(Corpo3d{.file = kScansione, .cmPerUnita = 2});
  e.a._docLayers()->items().front()->images.push_back(foto);
  faiLivelloCorpo3d(*e.a._docLayers()->items().front());
  e.a._docActiveLayerIdx(0);
  waitTask(DesignScreenCorpo3d(*e.state)._stendiCorpo3d());
  EXPECT_EQ(e.porta.testo(), "");  // an empty slot: nothing at all
  std::vector<std::pair<double, double>> consegne;
  e.container.read(designScreenBridgeProvider)->addImageAtSizeMmFromPngBytes =
      [&](const QByteArray&, const std::optional<QString>&, double w, double h, bool steso,
          const std::optional<ArtoConoCm>&) {
        EXPECT_TRUE(steso);
        consegne.emplace_back(w, h);
        QPromise<bool> p;
        p.start();
        p.addResult(true);
        p.finish();
        return p.future();
      };
  waitTask(DesignScreenCorpo3d(*e.state)._stendiCorpo3d());
  ASSERT_EQ(consegne.size(), 1u);
  EXPECT_GT(consegne.front().second, 150);  // the 10-unit tube at 2 cm a unit, in mm
  EXPECT_EQ(e.porta.testo(), "workspace.arto_steso_fatto");
}

TEST(DesignScreenCorpoNuovo, TheStencilToolReadsThreeGirthsOffAMeasuredBodyUnderAnUprightDesign) {
  EditorConScansione e;
  ASSERT_TRUE(waitTask(DesignScreenCorpo3d(*e.state)._aggiungiCorpo3d(
      Corpo3d{.file = kScansione, .imbardata = 0, .inclinazione = 0, .zoom = 1, .cmPerUnita = 2})));
  const ImageElementPtr corpo = immagineCorpo3d(*(*e.a._docLayers())[0]);
  ASSERT_TRUE(corpo);
  auto disegno = std::make_shared<ImageElement>();
  QImage pixel(10, 10, QImage::Format_ARGB32_Premultiplied);
  pixel.fill(Qt::black);
  disegno->image = pixel;
  disegno->size = corpo->size * 0.4;
  disegno->position = corpo->rect().center() - QPointF(disegno->size.width(), disegno->size.height()) / 2;
  e.a._docLayers()->items().back()->images.push_back(disegno);
  e.a._selectedImageId(disegno->id);
  const auto giri = waitTask(DesignScreenStencilSuMisura(*e.state)._stencilSuMisuraGiriDalCorpo());
  ASSERT_TRUE(giri);
  ASSERT_EQ(giri->size(), 3u);
  for (const GiroMisurato& g : *giri) {
    // The tube is 2π × 1 to 2π × 1.3 units round, 2 cm a unit; tenths of a cm.
    EXPECT_GT(g.giroCm, 12.5);
    EXPECT_LT(g.giroCm, 16.4);
    EXPECT_DOUBLE_EQ(g.giroCm * 10, std::round(g.giroCm * 10));
  }
  // Turned, or beside the body, it reads nothing.
  disegno->rotation = 0.5;
  EXPECT_FALSE(waitTask(DesignScreenStencilSuMisura(*e.state)._stencilSuMisuraGiriDalCorpo()));
  disegno->rotation = 0;
  disegno->position = corpo->rect().topRight() + QPointF(50, 0);
  EXPECT_FALSE(waitTask(DesignScreenStencilSuMisura(*e.state)._stencilSuMisuraGiriDalCorpo()));
}

bool scrivi(const std::filesystem::path& file, const QByteArray& bytes) {
  std::filesystem::create_directories(file.parent_path());
  QFile out(qPath(file));
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// The body image of the first layer holding one on the active sheet, and that layer's index.
std::pair<ImageElementPtr, int> corpoDelFoglio(DesignScreenState& s) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s)._docLayers();
  for (std::size_t i = 0; layers && i < layers->length(); ++i)
    if (const ImageElementPtr foto = immagineCorpo3d(*(*layers)[i])) return {foto, int(i)};
  return {nullptr, -1};
}

// Two data roots stand for two computers: the draft's folder is copied from one to the other
// as the library copies a project's files.
TEST(DesignScreenCorpoNuovo, ABodysMeshTravelsWithTheProjectAndOneThatDidNotArriveIsSaidAndKept) {
  namespace fs = std::filesystem;
  const QString kDraft = QStringLiteral("d-corpo");
  testing::EditorStores primo;
  EditorConScansione e;
  primo.attach(*e.state);
  e.state->_draftId = kDraft;
  ASSERT_TRUE(
      waitTask(DesignScreenCorpo3d(*e.state)._aggiungiCorpo3d(Corpo3d{.file = kScansione, .cmPerUnita = 2})));
  const ImageElementPtr foto = corpoDelFoglio(*e.state).first;
  ASSERT_TRUE(foto);
  const QString ref = foto->corpo3d->file;
  EXPECT_TRUE(ref.startsWith("images/corpo3d-")) << ref.toStdString();
  EXPECT_TRUE(ref.endsWith("-scan.glb")) << ref.toStdString();
  const fs::path cartella = primo.drafts.draftDirectory(kDraft);
  EXPECT_EQ(readWholeFile(ProjectBundleStore::_join(cartella, ref)), glbDellAvambraccio());
  testing::EditorStores::saveNow(*e.state);
  const auto corpoSalvato = [&](testing::EditorStores& stores) -> QString {
    const std::optional<OrvCanvasProjectLoad> letto = stores.reopen(kDraft);
    if (!letto) return QStringLiteral("(illeggibile)");
    for (const DesignCanvasSheetPtr& foglio : letto->sheets)
      for (const DesignLayerPtr& layer : *foglio->layers)
        if (const ImageElementPtr f = immagineCorpo3d(*layer)) return f->corpo3d->file;
    return QString();
  };
  ASSERT_EQ(corpoSalvato(primo), ref);

  // The other computer: the layer, its pills and a turn that opens the project's own mesh.
  testing::EditorStores secondo;
  ReplicaProjectFiles::copiaCartella(cartella, secondo.drafts.draftDirectory(kDraft), 1);
  const auto apriSulSecondo = [&](EditorConScansione& b) {
    std::unique_ptr<DesignScreenState> s = secondo.reopenedDraft(
        DesignScreenServices{.container = &b.container, .timers = &b.timers, .frames = &b.frames}, kDraft);
    s->_screenWidget = b.state->_screenWidget;
    const auto [corpo, indice] = corpoDelFoglio(*s);
    EXPECT_TRUE(corpo);
    if (corpo) {
      EXPECT_EQ(corpo->corpo3d->file, ref);
    }
    CanvasStateAccessors(*s)._docActiveLayerIdx(indice);
    return s;
  };
  {
    EditorConScansione b;
    std::unique_ptr<DesignScreenState> s = apriSulSecondo(b);
    std::unique_ptr<QWidget> pillole(DesignScreenCorpo3d(*s)._corpo3dSulFoglio(&b.host, QSize(800, 600)));
    ASSERT_TRUE(pillole);
    EXPECT_EQ(pillole->objectName(), "corpo3d-pillole");
    waitTask(DesignScreenCorpo3d(*s)._apriGiroCorpo3d(/*metro=*/true));
    ASSERT_TRUE(Corpo3dRecord::of(*s)->giro);
    EXPECT_TRUE(Corpo3dRecord::of(*s)->giro->vista->maglia());
    waitTask(DesignScreenCorpo3d(*s)._chiudiGiroCorpo3d(false));
  }

  // Where the mesh did not come, the layer stays, the turn and the flattening say so, and a
  // save keeps the mesh's name for when it comes.
  fs::remove(ProjectBundleStore::_join(secondo.drafts.draftDirectory(kDraft), ref));
  {
    EditorConScansione b;
    std::unique_ptr<DesignScreenState> s = apriSulSecondo(b);
    waitTask(DesignScreenCorpo3d(*s)._apriGiroCorpo3d());
    EXPECT_FALSE(Corpo3dRecord::of(*s)->giro);
    EXPECT_EQ(b.porta.testo(), "design.corpo3d_maglia_mancante");
    const std::size_t prima = CanvasStateAccessors(*s)._docLayers()->length();
    CanvasStateAccessors(*s)._docLayers()->add(std::make_shared<DesignLayer>());
    DesignScreenDrafts(*s).scheduleDraftAutoSave();
    testing::EditorStores::saveNow(*s);
    const std::optional<OrvCanvasProjectLoad> salvato = secondo.reopen(kDraft);
    ASSERT_TRUE(salvato);
    EXPECT_EQ(salvato->sheets[std::size_t(salvato->activeSheetIndex)]->layers->length(),
              prima + 1);  // it was saved
    EXPECT_EQ(corpoSalvato(secondo), ref);
  }
}

TEST(DesignScreenCorpoNuovo, AProjectsMeshIsOpenedOnlyFromItsOwnImagesFolder) {
  namespace fs = std::filesystem;
  testing::EditorStores stores;
  EditorConScansione e;
  stores.attach(*e.state);
  e.state->_draftId = QStringLiteral("d-percorsi");
  const fs::path cartella = stores.drafts.draftDirectory(QStringLiteral("d-percorsi"));
  orv::testing::TempDir fuori;
  ASSERT_TRUE(scrivi(cartella / "images" / "corpo3d-0123456789ab-a.glb", glbDellAvambraccio()));
  ASSERT_TRUE(scrivi(cartella / "refs" / "corpo3d-0123456789ab-a.glb", glbDellAvambraccio()));
  ASSERT_TRUE(scrivi(fuori / "b.glb", glbDellAvambraccio()));
  fs::create_directory_symlink(fuori.path(), cartella / "images" / "altrove");
  fs::create_symlink(fuori / "b.glb", cartella / "images" / "corpo3d-0123456789ab-b.glb");
  const struct {
    QString file;
    bool apre;
  } casi[] = {
      {"images/corpo3d-0123456789ab-a.glb", true},
      {"images/corpo3d-0123456789ab-manca.glb", false},
      {"images/corpo3d-0123456789ab-b.glb", false},  // a link out of the folder
      {"images/altrove/b.glb", false},
      {"images/../refs/corpo3d-0123456789ab-a.glb", false},
      {"refs/corpo3d-0123456789ab-a.glb", false},
      {qPath(cartella / "images" / "corpo3d-0123456789ab-a.glb"),
       false},  // absolute: not the studio's folders
      {kScansione, true},
  };
  for (const auto& c : casi) {
    const std::optional<QString> file = DesignScreenCorpo3d(*e.state)._fileDaAprire(c.file);
    EXPECT_EQ(file.has_value(), c.apre) << c.file.toStdString();
  }
}

TEST(DesignScreenCorpoNuovo, AnOpenedProjectTakesInTheMeshesItsBodiesLeftInTheStudiosFolders) {
  testing::EditorStores stores;
  EditorConScansione e;
  stores.attach(*e.state);
  e.state->_draftId = QStringLiteral("d-vecchio");
  auto foto = std::make_shared<ImageElement>();
  foto->id = QStringLiteral("corpo-vecchio");
  foto->corpo3d = std::make_shared<const Corpo3d>(Corpo3d{.file = kScansione, .cmPerUnita = 1});
  auto fuori = std::make_shared<ImageElement>();
  fuori->id = QStringLiteral("corpo-fuori");
  fuori->corpo3d =
      std::make_shared<const Corpo3d>(Corpo3d{.file = QStringLiteral("/altrove/x.glb"), .cmPerUnita = 1});
  e.a._docLayers()->items().front()->images.push_back(foto);
  e.a._docLayers()->items().front()->images.push_back(fuori);
  // A body on a mannequin layer is taken in as well.
  auto sulManichino = std::make_shared<ImageElement>(*foto);
  sulManichino->id = QStringLiteral("corpo-manichino");
  auto manichino = std::make_shared<DesignLayer>();
  manichino->id = QStringLiteral("livello-manichino");
  manichino->images.push_back(sulManichino);
  e.a._mannequinLayers(std::make_shared<std::vector<DesignLayerPtr>>(std::vector<DesignLayerPtr>{manichino}));
  waitTask(DesignScreenCorpo3d(*e.state)._portaLeMaglieNelProgetto());
  for (const char* id : {"corpo-vecchio", "corpo-manichino"}) {
    const std::optional<DocumentImage> dopo = findDocumentImage(*e.state, QString::fromLatin1(id));
    ASSERT_TRUE(dopo && dopo->image->corpo3d) << id;
    const QString& file = dopo->image->corpo3d->file;
    EXPECT_TRUE(DesignScreenCorpo3d::_magliaNelProgetto(file)) << id << " " << file.toStdString();
    EXPECT_EQ(dopo->image->corpo3d->cmPerUnita, 1) << id;
    EXPECT_EQ(readWholeFile(ProjectBundleStore::_join(stores.drafts.draftDirectory("d-vecchio"), file)),
              glbDellAvambraccio())
        << id;
  }
  const std::optional<DocumentImage> rimasto = findDocumentImage(*e.state, QStringLiteral("corpo-fuori"));
  ASSERT_TRUE(rimasto.has_value());
  EXPECT_EQ(rimasto->image->corpo3d->file, "/altrove/x.glb");  // nothing outside is read
}

}  // namespace
}  // namespace orv::ui
