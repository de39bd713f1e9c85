#pragma once

// The editor's 3D body layer: which body picture the active layer holds and the sheet it
// lies on; over the canvas, the row of pills that turn, measure, lock and lay flat the
// body, or, while a turn is open, the body turn panel; confirming a turn renders the
// picture again for the new camera and scale as one undoable step. A client's body comes
// in from a finished scan or the project's mannequin mesh: cut to a stretch of limb,
// measured with the tape, then put at the bottom of the mother sheet.

#include <qcoro/qcorotask.h>

#include <QSizeF>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/codec/encoded_project.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_design_core/src/model/corpo3d.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class Corpo3dZonaStato;
class MagliaInterna;
class Metro3dStato;

// A body being turned or measured: its layer, its picture, the view loaded for the turn
// and the tape when measuring, both owned and disposed when the turn ends.
struct GiroCorpo3d {
  QString layerId;
  ImageElementPtr foto;
  std::shared_ptr<MagliaInterna> vista;
  std::shared_ptr<Metro3dStato> metro;
  ~GiroCorpo3d();
};

// A client's body being brought in: first cut to a zone (`zona`), then measured (`metro`).
// It owns its view and states; `chiudi` (also on destruction) disposes them.
struct CorpoNuovo {
  std::shared_ptr<MagliaInterna> vista;
  QString sorgente;
  QString corrente;
  std::shared_ptr<Corpo3dZonaStato> zona;
  std::shared_ptr<Metro3dStato> metro;
  bool dalManichino = false;
  void chiudi();
  ~CorpoNuovo();
};

// One per editor; `cambi` fires whenever the turn or the new body opens, changes step or
// closes.
struct Corpo3dRecord {
  std::shared_ptr<GiroCorpo3d> giro;
  std::shared_ptr<CorpoNuovo> nuovo;
  ChangeNotifier cambi;
  // The editor's watch of the mesh job, the job's last state seen, and whether the job
  // as it was when the editor opened has been looked at.
  ProviderSubscription ascoltoScansioni;
  bool inAscolto = false;
  AiMeshJobState lavoroDiPrima;
  bool scansioniArmate = false;
  static std::shared_ptr<Corpo3dRecord> of(const DesignScreenState& state);
};

struct FoglioPerCorpo3d {
  QSizeF misura;
  double pxPerCm = 0;
};

class DesignScreenCorpo3d {
 public:
  explicit DesignScreenCorpo3d(DesignScreenState& state) : s_(state) {}

  // The body picture of the active layer; none outside the list or for another layer.
  ImageElementPtr _corpo3dInUso() const;
  // The active sheet's paint size and pixels per cm (the page width taken as 210 mm when
  // it is not above 10); none under 8 px wide.
  std::optional<FoglioPerCorpo3d> _foglioPerCorpo3d() const;
  // The pills, the turn panel or nothing, as a child of `host` sized to `area`.
  QWidget* _corpo3dSulFoglio(QWidget* host, QSize area);
  QCoro::Task<> _apriGiroCorpo3d(bool metro = false);
  QCoro::Task<> _chiudiGiroCorpo3d(bool applica);
  void _bloccaVistaCorpo3d(bool blocca);
  // Lays the active body's limb flat into a new layer through the bridge's slot for a PNG
  // in mm; nothing without a body or a slot.
  QCoro::Task<> _stendiCorpo3d();
  // The notice "the body cannot be opened"; answers false.
  bool _corpo3dNonSiApre();
  // A body mesh path from a project is read only inside the studio's scan and mesh folders
  // or in memory.
  static bool _fileDelCorpoConsentito(const QString& path);
  // A body mesh the project carries itself: a GLB blob of its "images" folder
  // ("images/corpo3d-<hash>-<name>.glb"), a name that stays inside that folder.
  static bool _magliaNelProgetto(const QString& file);
  // The name of the file a mesh the project carries was copied from
  // ("images/corpo3d-<hash>-<name>"), empty for any other path.
  static QString _nomeDiOrigine(const QString& file);
  // The meshes the document's body layers hold in the project's folder, by ref, with the
  // file each is in: what a copy of the project made into another folder must carry too.
  // Nothing is read here; the save copies them.
  std::vector<BlobFileCopy> _maglieDelProgetto() const;
  // Copies into the project the meshes of the document's body layers that still lie only in
  // the studio's own folders (a project made before its bodies travelled with it).
  QCoro::Task<> _portaLeMaglieNelProgetto();
  // The file a body layer's mesh is opened from: a mesh the project carries, inside the
  // project's own folder (not through a link) when it is there; any other path only as
  // `_fileDelCorpoConsentito` allows. None when it may not be read or is missing.
  std::optional<QString> _fileDaAprire(const QString& file) const;
  // Copies the mesh (a disk or memory path the studio may read) into the project's folder
  // as a blob that travels with the project's other files; its ref, or none without a
  // bundle folder or when the copy failed (the failure is logged).
  QCoro::Task<std::optional<QString>> _portaLaMagliaNelProgetto(QString file);
  // The notice for a body whose mesh cannot be opened: that it did not come with the project
  // for a mesh the project should carry, else "the body cannot be opened"; answers false.
  bool _corpo3dNonSiApre(const QString& file);
  // How many images the sheet's layers hold: an add that placed one raises it.
  static std::size_t _immaginiDelFoglio(const DesignLayerList& layers);

  // Keeps the editor taking finished scans: each new finished scan job, and once, after the
  // next frame, the job as it is now.
  void _ascoltaScansioniCorpo();
  // A finished scan (not a mannequin job) with a USDZ opens as a new body; the job is reset.
  void _prendiScansioneCorpo(const AiMeshJobState& job);
  // After a project loaded: its mannequin mesh becomes a new body unless a body layer of
  // the document already shows it or one of its cuts.
  void _portaLaScansioneDelManichino();
  // Nothing while a turn or another new body is open.
  QCoro::Task<> _apriCorpoNuovo(QString path, bool dalManichino = false);
  QCoro::Task<> _tagliaCorpoNuovo();
  QCoro::Task<> _mettiCorpoNuovo();
  void _annullaCorpoNuovo();
  // Puts a measured body onto the mother sheet as its bottom body layer; false when nothing
  // was added.
  QCoro::Task<bool> _aggiungiCorpo3d(Corpo3d record);

  // The chooser of how the client's body comes in, then the scan camera or the four photos.
  QCoro::Task<> _apriCorpoDelCliente();
  // The stencil camera, opened in its 3D scan mode.
  void _apriScansioneCorpo();
  // The four measured photos become client-photo reference layers named by side, each at
  // its size in mm.
  QCoro::Task<> _apriCorpoManuale();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
