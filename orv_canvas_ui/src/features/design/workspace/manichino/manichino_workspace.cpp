#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace.h"

#include <QBuffer>
#include <QEvent>
#include <QGraphicsEffect>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/barra_sezione.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_brush_popups.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_comandi_in_basso.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_layer_panel.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_pagina_ferma.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_zone.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_dialoghi.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"
#include "orv_canvas_ui/src/features/mannequin/articola_sulla_vista.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_scrittura_ora.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_snapshot.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_snapshot_scheduler.h"
#include "orv_canvas_ui/src/features/mannequin/stencil_usdz_controller.h"
#include "orv_canvas_ui/src/features/mannequin/tocchi_sul_corpo_interno.h"
#include "orv_canvas_ui/src/features/mannequin/tocchi_sulla_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/frame_scheduler.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

constexpr auto kArea = QStringView(u"[manichino] ");
constexpr int kToolbarTop = 54;
constexpr std::chrono::milliseconds kSheetsDelay{250};

// A body hook that knows its owner, so the section clears only the hooks it installed.
struct ManichinoBodyHook {
  std::weak_ptr<int> owner;
  std::function<bool()> run;
  bool operator()() const { return !owner.expired() && run && run(); }
};

bool isOurs(const std::function<bool()>& hook, const std::shared_ptr<int>& owner) {
  const ManichinoBodyHook* ours = hook.target<ManichinoBodyHook>();
  return ours && ours->owner.lock() == owner;
}

std::shared_ptr<const QImage> immagineDa(const std::optional<QString>& base64) {
  if (!base64 || base64->isEmpty()) return nullptr;
  const QByteArray bytes =
      QByteArray::fromBase64(base64->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (bytes.isEmpty()) return nullptr;
  QImage image = QImage::fromData(bytes);
  if (image.isNull()) return nullptr;
  return std::make_shared<const QImage>(std::move(image));
}

std::vector<Json> jsonDi(const std::vector<JsonBox>& boxes) {
  std::vector<Json> out;
  out.reserve(boxes.size());
  for (const JsonBox& box : boxes) out.push_back(*box);
  return out;
}

std::vector<JsonBox> boxDi(const std::vector<Json>& values) {
  return {values.begin(), values.end()};
}

std::vector<JsonBox> boxDi(const Json& list) {
  std::vector<JsonBox> out;
  if (!list.is_array()) return out;
  for (const Json& value : list) out.emplace_back(value);
  return out;
}

Json listaDi(const std::vector<JsonBox>& boxes) {
  Json out = Json::array();
  for (const JsonBox& box : boxes) out.push_back(*box);
  return out;
}

}  // namespace

void paintManichinoBackground(QPainter& painter, QSizeF size) {
  painter.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgba(kManichinoGround));
  QColor line = QColor::fromRgba(0xFF94A3B8);
  line.setAlphaF(0.12f);
  painter.setPen(QPen(line, 1));
  for (double x = 0; x <= size.width(); x += 48) painter.drawLine(QPointF(x, 0), QPointF(x, size.height()));
  for (double y = 0; y <= size.height(); y += 48) painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
}

ManichinoCraftCanvas::ManichinoCraftCanvas(ManichinoServizi servizi, std::function<void()> onClose,
                                           std::function<void(WorkspaceMegaSection)> onFlyToSection,
                                           QWidget* parent)
    : QWidget(parent),
      servizi_(std::move(servizi)),
      onClose_(std::move(onClose)),
      onFlyToSection_(std::move(onFlyToSection)),
      rigView_(std::make_unique<StencilUsdzController>()),
      meshView_(std::make_unique<StencilUsdzController>()),
      rigBody_(std::make_unique<MagliaInterna>(servizi_.timers)),
      meshBody_(std::make_unique<MagliaInterna>(servizi_.timers)) {
  setObjectName(QStringLiteral("manichino-canvas"));
  ProviderContainer& c = servizi_.container;
  // 1. The session.
  sessionNotifier_ = c.notifier(manichinoSessionProvider);
  traccia("sessione");
  // 2. The body hooks, on this bridge and on every new one.
  agganciaAnnulla(c.read(designScreenBridgeProvider));
  bridgeWatch_ =
      c.watch(designScreenBridgeProvider, [this](const std::shared_ptr<DesignScreenBridge>& bridge) {
        agganciaAnnulla(bridge);
        ricostruisci();
      });
  traccia("ganci");
  // 3. The scheduler.
  snapshots_ =
      std::make_unique<ManichinoSnapshotScheduler>(servizi_.timers, [this] { return snapshotSession(); });
  scrittura_ = c.read(manichinoScritturaOraProvider);
  scritturaNumero_ = scrittura_->installa([this] { snapshotSessionNow(); });
  traccia("scheduler");
  // 4. The zones' skin painters.
  rigUvPaint_ = std::make_unique<ManichinoUvPaintController>(*rigView_, servizi_.frames, servizi_.apriTela);
  meshUvPaint_ = std::make_unique<ManichinoUvPaintController>(*meshView_, servizi_.frames, servizi_.apriTela);
  decal_ = std::make_unique<ManichinoDecalFlow>(servizi_.timers, ganciDelDecal());
  traccia("pittori");
  // 5. The painters' canvas and the key light on both bodies.
  startUnawaited(kArea, scegliTelaDelPennello());
  luceAiCorpiInterni();
  traccia("luce");
  // The page, the card and the strip, before anything can rebuild them.
  page_ = new ManichinoPaginaFerma(kManichinoAccent, this);
  page_->installEventFilter(this);
  toolbar_ = new ManichinoToolbar({}, servizi_.timers, servizi_.haptics, this);
  toolbar_->installEventFilter(this);
  comandi_ = new ManichinoComandiInBasso(this);
  comandi_->installEventFilter(this);
  brushPopup_ = std::make_unique<ManichinoBrushPopupSlot>(servizi_.container);
  aiBar_ = new ManichinoAiBar(servizi_.haptics, this);
  aiBar_->hide();
  ricostruisci();
  // 6. The built-in body.
  startUnawaited(kArea, loadBundledRigMannequin());
  traccia("corpo");
  // 7. The session's content.
  startUnawaited(kArea, restoreFromSession());
  traccia("ripristino");
  // 8. A remembered mesh job resumes after the first frame.
  if (servizi_.seguiLavoroMesh) {
    jobWatch_ = c.watch(aiMeshJobProvider, [this](const AiMeshJobState& job) { onAiMeshJob(job); });
    servizi_.frames.addPostFrameCallback([this, vivo = vivo_.token()] {
      if (!vivo.isAlive()) return;
      const auto job = servizi_.container.notifier(aiMeshJobProvider);
      if (job->haManigliaDaRiprendere()) startUnawaited(kArea, job->riprendi());
    });
  }
  traccia("lavoro_mesh");
}

ManichinoCraftCanvas::~ManichinoCraftCanvas() {
  // A finger stroke that waits out the pen window lands while the section is whole, so the
  // last snapshot holds it.
  if (card_) card_->drawing()->landHeldStroke();
  scrittura_->togli(scritturaNumero_);
  bridgeWatch_.reset();
  jobWatch_.reset();
  // 1. The body hooks, where they are still ours.
  sganciaAnnulla();
  traccia("sgancia");
  // 2. The scheduler.
  snapshots_->dispose();
  traccia("ferma_scheduler");
  // 3. The last snapshot, written before anything below is released and before the project
  // that holds the session can be saved; one still encoding on a worker is older and is
  // dropped when it comes back.
  snapshotSessionNow();
  traccia("ultimo_snapshot");
  vivo_.kill();
  brushPopup_.reset();
  decal_.reset();
  traccia("timer_decal");
  // 5. The body views, after the card that shows them.
  delete page_;
  page_ = nullptr;
  card_ = nullptr;
  layerPanel_ = nullptr;
  meshBody_->dispose();
  rigBody_->dispose();
  traccia("corpi");
  traccia("popup");
  rigUvPaint_->dispose();
  meshUvPaint_->dispose();
  traccia("pittori");
  // 8. The images.
  rigTattoo_.reset();
  meshPhoto_.reset();
  meshOverlay_.reset();
  traccia("immagini");
  // 9. The native views.
  rigView_->detach();
  meshView_->detach();
  traccia("viste");
}

void ManichinoCraftCanvas::traccia(const char* passo) const {
  if (servizi_.traccia) servizi_.traccia(QString::fromLatin1(passo));
}

ManichinoInteractMode ManichinoCraftCanvas::effectiveRigInteract() const {
  return manichinoEffectiveInteract(rigInteract(), decal_->decalAttivo(), decal_->zonaDecal(),
                                    ManichinoMotherZone::rig);
}

ManichinoInteractMode ManichinoCraftCanvas::effectiveMeshInteract() const {
  return manichinoEffectiveInteract(meshInteract(), decal_->decalAttivo(), decal_->zonaDecal(),
                                    ManichinoMotherZone::mesh);
}

BodySex ManichinoCraftCanvas::corpoRig() const {
  const QString nome = sessionNotifier_->state().rigCorpo;
  return corpoDaNome(&nome);
}

ManichinoZoneSheets& ManichinoCraftCanvas::activeSheets() {
  return activeZone_ == ManichinoMotherZone::rig ? rigSheets_ : meshSheets_;
}

MagliaInterna& ManichinoCraftCanvas::activeBody() const {
  return activeZone_ == ManichinoMotherZone::rig ? *rigBody_ : *meshBody_;
}

void ManichinoCraftCanvas::chooseTool(ManichinoTool tool) {
  tool_ = tool;
  toolPanelCollapsed_ = false;
  if (tool == ManichinoTool::articulate) activeZone_ = ManichinoMotherZone::rig;
  ricostruisci();
  // The native views take no mode on this platform: the cards hand it to the body views.
  if (tool == ManichinoTool::addImage) startUnawaited(kArea, pickImageForActiveZone());
}

void ManichinoCraftCanvas::selectZone(ManichinoMotherZone zone) {
  if (zone == activeZone_) return;
  activeZone_ = zone;
  ricostruisci();
}

void ManichinoCraftCanvas::setLight(std::optional<double> az, std::optional<double> el) {
  if (az) lightAzimuth_ = *az;
  if (el) lightElevation_ = *el;
  luceAiCorpiInterni();
  ricostruisci();
}

void ManichinoCraftCanvas::luceAiCorpiInterni() {
  const LuceMaglia luce{lightAzimuth_, lightElevation_};
  rigBody_->impostaLuce(luce);
  meshBody_->impostaLuce(luce);
}

void ManichinoCraftCanvas::resetView() {
  activeBody().impostaCamera(CameraMaglia{0.35, -0.15, 1.0});
}

void ManichinoCraftCanvas::resetPose() {
  ArticolaSullaVista::azzera(*rigBody_);
}

QCoro::Task<> ManichinoCraftCanvas::pickImageForActiveZone() {
  if (viewForZone(activeZone_).collegato()) {
    co_await decal_->_pickDecalForActiveZone();
    co_return;
  }
  MagliaInterna* body = &activeBody();
  if (body->avvolgibile()) {
    co_await posaSullaMaglia(body);
    co_return;
  }
  const AliveToken vivo = vivo_.token();
  const std::optional<PickedFile> foto = co_await scegliFoto(
      servizi_.container, SorgenteFoto::galleria, OpzioniFoto{.imageQuality = 100, .maxWidth = std::nullopt});
  if (!foto || !vivo.isAlive()) co_return;
  QBuffer buffer;
  buffer.setData(byteDellaFoto(*foto));
  QImageReader reader(&buffer);
  const QImage image = reader.read();
  if (image.isNull() || !vivo.isAlive()) co_return;
  addImageToActiveZone(image);
}

void ManichinoCraftCanvas::addImageToActiveZone(const QImage& image) {
  auto element = std::make_shared<ImageElement>();
  const QRectF box = manichinoImageOnPage(image.width(), image.height());
  element->position = box.topLeft();
  element->size = box.size();
  element->image = image;
  activeSheets().addImageElement(element);
  tool_ = ManichinoTool::select;
  ricostruisci();
  startUnawaited(kArea, snapshots_->flush());
}

QCoro::Task<> ManichinoCraftCanvas::posaSullaMaglia(MagliaInterna* body) {
  const AliveToken vivo = vivo_.token();
  const std::optional<PickedFile> foto = co_await scegliFoto(
      servizi_.container, SorgenteFoto::galleria, OpzioniFoto{.imageQuality = 100, .maxWidth = std::nullopt});
  if (!foto || !vivo.isAlive()) co_return;
  const QByteArray bytes = byteDellaFoto(*foto);
  if (!vivo.isAlive()) co_return;
  body->iniziaPosa(bytes);
  ricostruisci();
}

void ManichinoCraftCanvas::agganciaAnnulla(const std::shared_ptr<DesignScreenBridge>& bridge) {
  if (bridge != hookedBridge_) sganciaAnnulla();
  if (!bridge) return;
  bridge->mannequinUndo = ManichinoBodyHook{hookOwner_, [this] { return annullaSulCorpo(); }};
  bridge->mannequinRedo = ManichinoBodyHook{hookOwner_, [this] { return ripristinaSulCorpo(); }};
  hookedBridge_ = bridge;
}

void ManichinoCraftCanvas::sganciaAnnulla() {
  const std::shared_ptr<DesignScreenBridge> bridge = std::exchange(hookedBridge_, nullptr);
  if (!bridge) return;
  if (isOurs(bridge->mannequinUndo, hookOwner_)) bridge->mannequinUndo = nullptr;
  if (isOurs(bridge->mannequinRedo, hookOwner_)) bridge->mannequinRedo = nullptr;
}

bool ManichinoCraftCanvas::pennelloInterno() const {
  if (servizi_.pennelloInterno) return servizi_.pennelloInterno();
  return motoreUnicoAcceso() && MetalCanvasBrushBridge::motoreUnicoInFunzione();
}

// No native view is ever ready here: a zone paints its skin while the engine host runs.
bool ManichinoCraftCanvas::pennelloSulCorpo(ManichinoMotherZone) const {
  return pennelloInterno();
}

ManichinoUvPaintController& ManichinoCraftCanvas::uvForZone(ManichinoMotherZone zone) const {
  return zone == ManichinoMotherZone::rig ? *rigUvPaint_ : *meshUvPaint_;
}

StencilUsdzController& ManichinoCraftCanvas::viewForZone(ManichinoMotherZone zone) const {
  return zone == ManichinoMotherZone::rig ? *rigView_ : *meshView_;
}

MagliaInterna* ManichinoCraftCanvas::magliaInPosa() const {
  if (rigBody_->haDisegno()) return rigBody_.get();
  if (meshBody_->haDisegno()) return meshBody_.get();
  return nullptr;
}

ManichinoDecalFlow::Ganci ManichinoCraftCanvas::ganciDelDecal() {
  ManichinoDecalFlow::Ganci g;
  g.pittore = [this](ManichinoMotherZone zone) -> ManichinoUvPaintController& { return uvForZone(zone); };
  g.vista = [this](ManichinoMotherZone zone) -> StencilUsdzController& { return viewForZone(zone); };
  g.zonaAttiva = [this] { return activeZone_; };
  g.magliaInPosa = [this] { return magliaInPosa(); };
  g.scegliFoto = [this]() -> QCoro::Task<std::optional<QByteArray>> {
    const std::optional<PickedFile> foto =
        co_await scegliFoto(servizi_.container, SorgenteFoto::galleria,
                            OpzioniFoto{.imageQuality = 100, .maxWidth = std::nullopt});
    if (!foto) co_return std::nullopt;
    co_return byteDellaFoto(*foto);
  };
  g.aggiungiLivello = [this](ManichinoMotherZone zone, const QString& nome) {
    ManichinoZoneSheets& sheets = zone == ManichinoMotherZone::rig ? rigSheets_ : meshSheets_;
    sheets.addLayer(nome);
    const QString id = sheets.activeLayer()->id;
    onZoneSheetsChanged();
    return id;
  };
  g.salvaSessione = [this] { return snapshots_->flush(); };
  g.avvisoErrore = [this](const QString& testo) { mostraAvviso(this, testo, AvvisoOpzioni::diErrore()); };
  g.aggiorna = [this] { ricostruisci(); };
  return g;
}

QCoro::Task<> ManichinoCraftCanvas::scegliTelaDelPennello() {
  const bool motore = pennelloInterno();
  const AliveToken vivo = vivo_.token();
  for (ManichinoUvPaintController* uv : {rigUvPaint_.get(), meshUvPaint_.get()}) {
    if (uv->usaMotore == motore) continue;
    if (uv->pronto()) uv->dispose();
    uv->usaMotore = motore;
  }
  if (!vivo.isAlive()) co_return;
}

// The active zone first, then the other: the first whose painter can take the step.
bool ManichinoCraftCanvas::sulCorpo(bool (ManichinoUvPaintController::*test)() const,
                                    QCoro::Task<bool> (ManichinoUvPaintController::*action)()) {
  const ManichinoMotherZone other =
      activeZone_ == ManichinoMotherZone::rig ? ManichinoMotherZone::mesh : ManichinoMotherZone::rig;
  for (const ManichinoMotherZone zone : {activeZone_, other}) {
    ManichinoUvPaintController& uv = uvForZone(zone);
    if (!(uv.*test)()) continue;
    startUnawaited(kArea,
                   [](ManichinoCraftCanvas* self, AliveToken vivo, QCoro::Task<bool> step) -> QCoro::Task<> {
                     co_await std::move(step);
                     if (vivo.isAlive()) self->onZoneSheetsChanged();
                   }(this, vivo_.token(), (uv.*action)()));
    return true;
  }
  return false;
}

bool ManichinoCraftCanvas::annullaSulCorpo() {
  return sulCorpo(&ManichinoUvPaintController::puoAnnullareTratto,
                  &ManichinoUvPaintController::annullaTratto);
}

bool ManichinoCraftCanvas::ripristinaSulCorpo() {
  return sulCorpo(&ManichinoUvPaintController::puoRipristinareTratto,
                  &ManichinoUvPaintController::ripristinaTratto);
}

bool ManichinoCraftCanvas::puoAnnullareSulCorpo() const {
  return rigUvPaint_->puoAnnullareTratto() || meshUvPaint_->puoAnnullareTratto();
}

bool ManichinoCraftCanvas::puoRipristinareSulCorpo() const {
  return rigUvPaint_->puoRipristinareTratto() || meshUvPaint_->puoRipristinareTratto();
}

bool ManichinoCraftCanvas::rigHaContenuto() const {
  return !rigUvPaint_->tratti().empty() || !rigUvPaint_->immagini().empty() || !rigBody_->avvolti().empty() ||
         rigTattoo_ != nullptr;
}

QCoro::Task<bool> ManichinoCraftCanvas::confermaCambioCorpo() {
  if (servizi_.confermaCambioCorpo) co_return co_await servizi_.confermaCambioCorpo();
  const std::shared_ptr<const S> t = S::current();
  co_return co_await chiediConferma(this, t->t(QStringLiteral("workspace.manichino_cambio_corpo_titolo")),
                                    t->t(QStringLiteral("workspace.manichino_cambio_corpo_avviso")),
                                    t->t(QStringLiteral("workspace.manichino_cambio_corpo_si")),
                                    QStringLiteral("manichino_cambio_corpo_si"), false);
}

QCoro::Task<> ManichinoCraftCanvas::cambiaCorpo(BodySex corpo) {
  const BodySex voluto = corpo == BodySex::female ? BodySex::female : BodySex::neutral;
  if (voluto == corpoRig()) co_return;
  const AliveToken vivo = vivo_.token();
  if (rigHaContenuto()) {
    const bool si = co_await confermaCambioCorpo();
    if (!si) co_return;
  }
  if (!vivo.isAlive()) co_return;
  sessionNotifier_->impostaCorpoRig(MagliaInterna::nomeProgetto(voluto));
  rigUvPaint_->seedTruth({}, {});
  rigUvPaint_->dispose();
  co_await rigBody_->daProgetto({});
  if (!vivo.isAlive()) co_return;
  // The stored tattoo goes with the body: the next snapshot clears it.
  rigTattoo_.reset();
  rigTattooTolto_ = true;
  rigUsdzPath_.reset();
  ricostruisci();
  co_await loadBundledRigMannequin();
  if (!vivo.isAlive()) co_return;
  co_await snapshots_->flush();
}

void ManichinoCraftCanvas::onZoneSheetsChanged() {
  startUnawaited(kArea, rigUvPaint_->syncImagesWithLayers(rigSheets_.layers()));
  startUnawaited(kArea, meshUvPaint_->syncImagesWithLayers(meshSheets_.layers()));
  ricostruisci();
  snapshots_->schedule(kSheetsDelay);
}

void ManichinoCraftCanvas::onZoneLayersChanged() {
  startUnawaited(kArea, syncLayersAndSnapshot());
  ricostruisci();
}

QCoro::Task<> ManichinoCraftCanvas::syncLayersAndSnapshot() {
  // The skin images follow their layers (hidden, faded or deleted with them), one zone after
  // the other, then the session is written at once.
  const AliveToken vivo = vivo_.token();
  co_await rigUvPaint_->syncImagesWithLayers(rigSheets_.layers());
  if (!vivo.isAlive()) co_return;
  co_await meshUvPaint_->syncImagesWithLayers(meshSheets_.layers());
  if (!vivo.isAlive()) co_return;
  co_await snapshots_->flush();
}

void ManichinoCraftCanvas::onAiMeshJob(const AiMeshJobState& job) {
  const auto fine = [this] {
    meshGenerating_ = false;
    meshProgress_ = 0;
    ricostruisci();
  };
  switch (job.status) {
    case AiMeshJobStatus::running:
      meshGenerating_ = true;
      meshProgress_ = job.progress;
      ricostruisci();
      break;
    case AiMeshJobStatus::done:
      if (!job.usdzPath) break;
      fine();
      if (job.kind == AiMeshJobKind::human) servizi_.container.notifier(aiMeshJobProvider)->reset();
      break;
    case AiMeshJobStatus::sospeso:
    case AiMeshJobStatus::failed: {
      const auto [key, params] = messaggioEsitoMesh(job);
      mostraAvviso(this, S::current()->t(key, params));
      fine();
      if (job.status == AiMeshJobStatus::failed) servizi_.container.notifier(aiMeshJobProvider)->reset();
      break;
    }
    case AiMeshJobStatus::idle:
      break;
  }
}

QCoro::Task<> ManichinoCraftCanvas::snapshotSession() {
  // Everything is copied here, before any wait, so a section torn down meanwhile has
  // nothing left that this reads; the encoding runs on a worker.
  return manichinoSnapshotOnWorker(sessionNotifier_, zoneDaScrivere());
}

void ManichinoCraftCanvas::snapshotSessionNow() {
  if (card_) card_->drawing()->landHeldStroke();
  manichinoSnapshotFromWorkspace(*sessionNotifier_, zoneDaScrivere());
}

ManichinoWorkspaceSnapshot ManichinoCraftCanvas::zoneDaScrivere() const {
  return ManichinoWorkspaceSnapshot{
      .rigLayers = rigSheets_.layers(),
      .rigActiveLayerIndex = rigSheets_.activeIndex(),
      .meshLayers = meshSheets_.layers(),
      .meshActiveLayerIndex = meshSheets_.activeIndex(),
      .meshUsdzPath = meshUsdzPath_,
      .meshOverlayCenter = meshOverlayPlacement_.center,
      .meshOverlayScale = meshOverlayPlacement_.scale,
      .meshOverlayRotation = meshOverlayPlacement_.rotation,
      .meshOverlayDepth = meshOverlayDepth_,
      .rigDrawDepth = rigDrawDepth_,
      .meshDrawDepth = meshDrawDepth_,
      .rigTattoo = rigTattoo_,
      .clearRigTattoo = rigTattooTolto_,
      .meshPhoto = meshPhoto_,
      .meshOverlay = meshOverlay_,
      .rigUvStrokes = boxDi(rigUvPaint_->encodeStrokes()),
      .meshUvStrokes = boxDi(meshUvPaint_->encodeStrokes()),
      .rigUvImages = boxDi(rigUvPaint_->encodeImages()),
      .meshUvImages = boxDi(meshUvPaint_->encodeImages()),
      .rigAvvolgimenti = boxDi(rigBody_->perIlProgetto()),
      .meshAvvolgimenti = boxDi(meshBody_->perIlProgetto()),
  };
}

QCoro::Task<> ManichinoCraftCanvas::restoreFromSession() {
  const ManichinoSessionState session = sessionNotifier_->state();
  restoreManichinoZoneSheets(rigSheets_, session.rigLayerMaps, session.rigActiveLayerIndex);
  restoreManichinoZoneSheets(meshSheets_, session.meshLayerMaps, session.meshActiveLayerIndex);
  for (const auto& [uv, strokes, images] :
       {std::tuple{rigUvPaint_.get(), &session.rigUvStrokeMaps, &session.rigUvImageMaps},
        std::tuple{meshUvPaint_.get(), &session.meshUvStrokeMaps, &session.meshUvImageMaps}}) {
    const Json list = listaDi(*strokes);
    uv->seedTruth(ManichinoUvPaintController::decodeStrokes(list),
                  ManichinoUvPaintController::decodeImages(listaDi(*images)),
                  ManichinoUvPaintController::decodePose(list));
  }
  rigUvPaint_->adoptLayerState(rigSheets_.layers());
  meshUvPaint_->adoptLayerState(meshSheets_.layers());
  std::shared_ptr<const QImage> tattoo = immagineDa(session.rigTattooBase64);
  std::shared_ptr<const QImage> photo = immagineDa(session.meshPhotoBase64);
  std::shared_ptr<const QImage> overlay = immagineDa(session.meshOverlayBase64);
  if (!vivo_.token().isAlive()) co_return;
  meshUsdzPath_ = session.meshUsdzPath;
  meshOverlayPlacement_ = {QPointF(session.meshOverlayCenterX, session.meshOverlayCenterY),
                           session.meshOverlayScale, session.meshOverlayRotation};
  meshOverlayDepth_ = session.meshOverlayDepth;
  rigDrawDepth_ = session.rigDrawDepth;
  meshDrawDepth_ = session.meshDrawDepth;
  if (tattoo) {
    rigTattoo_ = std::move(tattoo);
    rigTattooTolto_ = false;
  }
  if (photo) meshPhoto_ = std::move(photo);
  if (overlay) meshOverlay_ = std::move(overlay);
  ricostruisci();
  startUnawaited(kArea, apriMagliaInterna(session.meshUsdzPath, jsonDi(session.meshAvvolgimenti)));
  startUnawaited(kArea, apriMagliaRig(jsonDi(session.rigAvvolgimenti)));
}

QCoro::Task<> ManichinoCraftCanvas::apriMagliaInterna(std::optional<QString> usdzPath,
                                                      std::vector<Json> avvolti) {
  const std::optional<QString> glb = manichinoMeshGlbToOpen(
      usdzPath, [](const QString& path) { return FileDellaMaglia::esisteSubito(path); });
  if (!glb) co_return;
  const AliveToken vivo = vivo_.token();
  MagliaInterna* body = meshBody_.get();
  const bool aperta = co_await body->carica(*glb);
  if (!vivo.isAlive() || !aperta) co_return;
  co_await magliaAperta(body, std::move(avvolti));
}

QCoro::Task<> ManichinoCraftCanvas::apriMagliaRig(std::vector<Json> avvolti) {
  const AliveToken vivo = vivo_.token();
  MagliaInterna* body = rigBody_.get();
  const bool aperta = co_await body->caricaDalBundle(corpoRig());
  if (!vivo.isAlive() || !aperta) co_return;
  co_await magliaAperta(body, std::move(avvolti));
}

QCoro::Task<> ManichinoCraftCanvas::magliaAperta(MagliaInterna* body, std::vector<Json> avvolti) {
  const ManichinoMotherZone zone =
      body == rigBody_.get() ? ManichinoMotherZone::rig : ManichinoMotherZone::mesh;
  ManichinoUvPaintController& uv = uvForZone(zone);
  if (uv.usaMotore) {
    uv.tocchi = std::make_shared<TocchiSullaVista>(*body);
    startUnawaited(kArea,
                   [](ManichinoUvPaintController& c) -> QCoro::Task<> { co_await c.ensureSession(); }(uv));
  } else {
    uv.tocchi = std::make_shared<TocchiSulCorpoInterno>(
        *body, zone == ManichinoMotherZone::rig ? *rigView_ : *meshView_);
  }
  ricostruisci();
  if (avvolti.empty()) co_return;
  const AliveToken vivo = vivo_.token();
  co_await body->daProgetto(std::move(avvolti));
  if (!vivo.isAlive()) co_return;
}

QCoro::Task<> ManichinoCraftCanvas::loadBundledRigMannequin() {
  const AliveToken vivo = vivo_.token();
  startUnawaited(kArea, apriMagliaRig());
  co_await BundledMannequinAsset::corpiDisponibili();
  if (!vivo.isAlive()) co_return;
  const std::optional<QString> path = co_await BundledMannequinAsset::resolveLocalPath(corpoRig());
  if (!vivo.isAlive()) co_return;
  if (path) {
    rigUsdzPath_ = path;
    ricostruisci();
  }
}

void ManichinoCraftCanvas::ricostruisci() {
  if (!page_ || !toolbar_) return;
  ++rebuilds_;
  const std::shared_ptr<DesignScreenBridge> bridge = servizi_.container.read(designScreenBridgeProvider);
  const std::optional<std::vector<BodySex>>& corpi = BundledMannequinAsset::ultimiCorpi();
  toolbar_->setInputs(ManichinoToolbarInputs{
      .accent = kManichinoAccent,
      .tool = tool_,
      .onTool = [this](ManichinoTool tool) { chooseTool(tool); },
      .panelCollapsed = toolPanelCollapsed_,
      .rigActive = activeZone_ == ManichinoMotherZone::rig,
      .onBrushMenu =
          [this] {
            brushPopup_->_openBrushCatalog(window(), &brushButton_, kManichinoAccent,
                                           [this, vivo = vivo_.token()] {
                                             if (vivo.isAlive()) ricostruisci();
                                           });
          },
      .onEraserMenu =
          [this] {
            brushPopup_->_openEraserSizePopup(window(), &eraserButton_, kManichinoAccent, eraserSize_,
                                              [this](double size) {
                                                eraserSize_ = size;
                                                ricostruisci();
                                              });
          },
      .lightAzimuth = lightAzimuth_,
      .lightElevation = lightElevation_,
      .onAzimuth = [this](double v) { setLight(v, std::nullopt); },
      .onElevation = [this](double v) { setLight(std::nullopt, v); },
      .onResetView = [this] { resetView(); },
      .onResetPose = [this] { resetPose(); },
      .bodies = corpi ? *corpi : std::vector<BodySex>{BodySex::neutral},
      .rigBody = corpoRig(),
      .onBody = [this](BodySex corpo) { startUnawaited(kArea, cambiaCorpo(corpo)); },
      .onSection = onFlyToSection_,
      .onUndo = [this] { annullaSulCorpo(); },
      .onRedo = [this] { ripristinaSulCorpo(); },
      .canUndo = puoAnnullareSulCorpo(),
      .canRedo = puoRipristinareSulCorpo(),
  });
  brushButton_.attach(toolbar_->button(QStringLiteral("brush")));
  eraserButton_.attach(toolbar_->button(QStringLiteral("eraser")));
  // The page lists the rig zone alone: its card is the one shown, whichever zone is active.
  const ManichinoMotherZone zone = ManichinoMotherZone::rig;
  DrawTool drawTool = DrawTool::pan;
  if (tool_ == ManichinoTool::brush) drawTool = DrawTool::pen;
  if (tool_ == ManichinoTool::eraser) drawTool = DrawTool::eraser;
  const bool editor = bridge && bridge->editorSettings.readTool;
  // A design being placed on a body, or the native decal: the decal bar acts on it, and the
  // selection layer stays off the zone meanwhile.
  MagliaInterna* inPosa = magliaInPosa();
  const bool placing = decal_->decalAttivo() || inPosa != nullptr;
  ManichinoZoneCardInputs inputs{
      .zone = zone,
      .accent = kManichinoAccent,
      .isActive = activeZone_ == zone,
      .interactMode = effectiveRigInteract(),
      .onInteractModeChanged = {},
      .body = rigBody_.get(),
      .onActivate = [this, zone] { selectZone(zone); },
      .selectMode = tool_ == ManichinoTool::select && !placing,
      .drawing = ManichinoZoneDrawInputs{
          .drawTool = drawTool,
          .sheets = &rigSheets_,
          .penColor = editor ? bridge->penColor() : 0xFF000000u,
          .eraserWidth = eraserSize_,
          .brushWidth = bridge ? bridge->editorSettings.penWidth() : 4.0,
          .brushId = editor ? bridge->currentBrushId() : std::nullopt,
          .pageScale = static_cast<ManichinoPaginaFerma*>(page_)->layout().scale,
          .uvPaint = pennelloSulCorpo(zone) ? rigUvPaint_.get() : nullptr,
          .editorSettings = bridge ? bridge->editorSettings : EditorSettingsState{},
          .timers = &servizi_.timers,
          .onZoneSheetsChanged = [this] { onZoneSheetsChanged(); },
          .onDrawStart = [this, zone] { selectZone(zone); },
          .onDrawEnd = {},
          .onPasso = {},
          .onFingerTap =
              [this](WorkspaceGestureTrigger trigger) {
                const WorkspaceGestureBindings bindings =
                    servizi_.container.read(workspaceGestureBindingsProvider);
                const std::shared_ptr<DesignScreenBridge> b =
                    servizi_.container.read(designScreenBridgeProvider);
                if (!b) return;
                if (bindings.undoTrigger == trigger) {
                  if (b->mannequinUndo) b->mannequinUndo();
                } else if (bindings.redoTrigger == trigger) {
                  if (b->mannequinRedo) b->mannequinRedo();
                }
              },
      },
  };
  auto* page = static_cast<ManichinoPaginaFerma*>(page_);
  if (!card_) {
    card_ = new ManichinoZoneCard(std::move(inputs), page_);
    page->setZoneCard(card_);
  } else {
    card_->setInputs(std::move(inputs));
  }
  page->setZone(activeZone_, [this](ManichinoMotherZone z) { selectZone(z); });
  // The active zone's layer panel, its edits reported as layer changes.
  const QString title = manichinoLayerPanelTitle(activeZone_ == ManichinoMotherZone::rig
                                                     ? QStringLiteral("workspace.manichino_zone_rig")
                                                     : QStringLiteral("workspace.manichino_zone_mesh"));
  if (!layerPanel_) {
    layerPanel_ = new ManichinoLayerPanel(
        kManichinoAccent, title, &activeSheets(), [this] { onZoneLayersChanged(); }, servizi_.timers,
        servizi_.haptics);
    page->setLayerPanel(layerPanel_);
    page->layerColumn()->installEventFilter(this);
  } else {
    layerPanel_->setAccessibleName(title);
    layerPanel_->refresh(&activeSheets());
    layerPanel_->adjustSize();
  }
  // The bottom controls: the screen is built again once a command has run.
  const auto dopo = [this](QCoro::Task<> comando) {
    startUnawaited(kArea, [](ManichinoCraftCanvas* self, AliveToken vivo, QCoro::Task<> c) -> QCoro::Task<> {
      co_await std::move(c);
      if (vivo.isAlive()) self->ricostruisci();
    }(this, vivo_.token(), std::move(comando)));
  };
  aiBar_->setInputs(
      _barraCorpi(servizi_.seguiLavoroMesh ? servizi_.container.read(aiMeshJobProvider) : AiMeshJobState{}));
  comandi_->setInputs(ManichinoComandiInputs{
      .accent = kManichinoAccent,
      .placing = placing,
      .opacity = inPosa ? inPosa->posa().op : decal_->opacitaDecal(),
      .busy = decal_->applicandoDecal(),
      .onOpacity = [this](double v) { decal_->_setDecalOpacity(v); },
      .onApply = [this, dopo] { dopo(decal_->_applyDecal()); },
      .onCancel = [this, dopo] { dopo(decal_->_cancelDecal()); },
      .onExtract = [this] { startUnawaited(kArea, _openExtract()); },
  });
  dispone();
}

void ManichinoCraftCanvas::dispone() {
  if (!page_) return;
  page_->setGeometry(rect());
  toolbar_->move(0, kToolbarTop);
  toolbar_->raise();
  if (comandi_) comandi_->place(size());
}

void ManichinoCraftCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The page's scale follows the size: the card is built again with it.
  page_->setGeometry(rect());
  ricostruisci();
}

void ManichinoCraftCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintManichinoBackground(painter, size());
}

bool ManichinoCraftCanvas::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool down =
      type == QEvent::MouseButtonPress || type == QEvent::TouchBegin || type == QEvent::TabletPress;
  const bool up = type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd ||
                  type == QEvent::TouchCancel || type == QEvent::TabletRelease;
  const bool chrome = watched == toolbar_ || watched == comandi_ ||
                      (page_ && watched == static_cast<ManichinoPaginaFerma*>(page_)->layerColumn());
  if (chrome && (down || up)) {
    // The strip's pointers are chrome: the editor underneath ignores them.
    const std::shared_ptr<DesignScreenBridge> bridge = servizi_.container.read(designScreenBridgeProvider);
    auto* pointer = static_cast<QPointerEvent*>(event);
    if (bridge && !pointer->points().isEmpty()) {
      const int id = pointer->points().constFirst().id();
      if (down) {
        bridge->notifyChromePointerDown(id);
      } else {
        bridge->clearChromePointer(id);
      }
    }
  } else if (watched == page_ && down && !toolPanelCollapsed_) {
    toolPanelCollapsed_ = true;
    ricostruisci();
  }
  return QWidget::eventFilter(watched, event);
}

ManichinoWorkspace::ManichinoWorkspace(ManichinoServizi servizi, std::function<void()> onClose,
                                       std::function<void(WorkspaceMegaSection)> onFlyToSection,
                                       QWidget* parent)
    : QWidget(parent), flyIn_(servizi.timers, kFlyInMicros) {
  setObjectName(QStringLiteral("manichino-workspace"));
  column_ = new QWidget(this);
  column_->setObjectName(QStringLiteral("manichino-colonna"));
  column_->setAutoFillBackground(true);
  QPalette ground = column_->palette();
  ground.setColor(QPalette::Window, QColor::fromRgba(kManichinoGround));
  column_->setPalette(ground);
  auto* layout = new QVBoxLayout(column_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  topBar_ =
      new _TopBar(kManichinoAccent, onClose, true, 0, column_, QStringLiteral("workspace.zone_manichino"));
  topBar_->setObjectName(QStringLiteral("manichino-top-bar"));
  layout->addWidget(topBar_);
  canvas_ =
      new ManichinoCraftCanvas(std::move(servizi), std::move(onClose), std::move(onFlyToSection), column_);
  layout->addWidget(canvas_, 1);
  effect_ = effettoEntrata([this] { return opacitaEntrata(); });
  column_->setGraphicsEffect(effect_);
  flyWatch_ = ListenerSubscription(flyIn_, [this] {
    if (flyIn_.value() >= 1 && effect_) {
      column_->setGraphicsEffect(nullptr);
      effect_ = nullptr;
    }
    column_->update();
  });
  flyIn_.forward();
}

ManichinoWorkspace::~ManichinoWorkspace() {
  flyWatch_.reset();
  flyIn_.dispose();
}

QWidget* ManichinoWorkspace::topBar() const {
  return topBar_;
}

double ManichinoWorkspace::opacitaEntrata() const {
  return easeOut(flyIn_.value());
}

void ManichinoWorkspace::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  column_->setGeometry(rect());
}

}  // namespace orv::ui
