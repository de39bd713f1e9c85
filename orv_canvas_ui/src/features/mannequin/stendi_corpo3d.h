#pragma once

// A measured 3D body laid flat: its limb analysed and unrolled on workers, the unrolled
// skin painted, encoded as PNG and handed to a delivery action as a new layer of a size in
// millimetres. Every outcome ends with one notice in the nearest notice host of `avvisi`.
// User-interface thread only.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/analisi_arto.h"
#include "orv_design_core/src/corpo/stencil_mesh_data.h"
#include "orv_design_core/src/model/arto_cono_cm.h"
#include "orv_design_core/src/model/corpo3d.h"

class QWidget;

namespace orv::ui {

// The PNG, its name, its width and height in mm, whether it is a flattened limb, its cone;
// answers whether the layer was added.
using ConsegnaArtoSteso =
    std::function<QFuture<bool>(const QByteArray& png, const std::optional<QString>& name, double widthMm,
                                double heightMm, bool artoSteso, const std::optional<ArtoConoCm>& artoCono)>;

// True when the delivery action added the flattened limb. The mesh is opened only when
// `consentito` allows its path; without one, only inside the studio's own mesh folders.
QCoro::Task<bool> stendiCorpo3d(ConsegnaArtoSteso consegna, Corpo3d corpo, const QWidget* avvisi,
                                std::function<bool(const QString&)> consentito = {});

// From an analysed limb to the delivered layer; reports only through the notices. A
// delivery that answers false, or fails, gives the failure notice and no success.
QCoro::Task<> stendiEConsegna(ConsegnaArtoSteso consegna, std::vector<AnelloArto> anelli, AsseArto asse,
                              StencilMeshData maglia, const QWidget* avvisi, std::optional<QByteArray> pelle,
                              double altezzaA, double cmPerUnita, double altezzaDa);

// A centimetre value with at most one decimal, a point as separator; "0" when not finite.
QString _numero(double cm);
// Whether the arrays carry one texture position per vertex.
bool laPelleServe(const StencilMeshData& maglia);

}  // namespace orv::ui
