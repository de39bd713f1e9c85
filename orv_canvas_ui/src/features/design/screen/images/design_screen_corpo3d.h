#pragma once

// The editor's 3D body layer: which body picture the active layer holds and the sheet it
// lies on; over the canvas, the row of pills that turn, measure, lock and lay flat the
// body, or, while a turn is open, the body turn panel; confirming a turn renders the
// picture again for the new camera and scale as one undoable step.

#include <qcoro/qcorotask.h>

#include <QSizeF>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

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

// One per editor; `cambi` fires whenever the turn opens or closes.
struct Corpo3dRecord {
  std::shared_ptr<GiroCorpo3d> giro;
  ChangeNotifier cambi;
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
  // The notice "the body cannot be opened"; answers false.
  bool _corpo3dNonSiApre();
  // A body mesh path from a project is read only inside the studio's scan and mesh folders
  // or in memory.
  static bool _fileDelCorpoConsentito(const QString& path);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
