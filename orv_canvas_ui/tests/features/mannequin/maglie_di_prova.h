#pragma once

// What the body view tests load: a flat PNG, a GLB of a mesh built in code (with or
// without a base-colour texture), and the built-in body from the packaged assets.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <optional>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "orv_design_core/src/corpo/maglia_glb.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {

inline QByteArray pngDiProva(int w, int h, QRgb colore) {
  QImage i(w, h, QImage::Format_ARGB32);
  i.fill(colore);
  QByteArray byte;
  QBuffer b(&byte);
  b.open(QIODevice::WriteOnly);
  i.save(&b, "PNG");
  return byte;
}

inline QByteArray glbDiProva(const MagliaGlbPtr& m, std::optional<QByteArray> tessitura = std::nullopt) {
  const auto con = std::make_shared<MagliaGlb>(m->positions, m->normals, m->uvs, m->indices,
                                               std::move(tessitura), QStringLiteral("image/png"), m->hasUv);
  return scriviMagliaGlb(*con);
}

// The built-in body's GLB bytes from the source tree's assets (empty when missing), then
// puts the asset root back.
inline QByteArray glbDelCorpoDelBundle() {
  const auto radice = AssetStore::instance().root();
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  BundledMannequinAsset::dimenticaLeCache();
  const auto corpo = orv::testing::waitTask(BundledMannequinAsset::glbDelCorpo(BodySex::neutral));
  AssetStore::instance().setRoot(radice);
  BundledMannequinAsset::dimenticaLeCache();
  return corpo ? corpo->byte : QByteArray();
}

// Loads the built-in body into the model from the source tree's assets, then puts the
// asset root back.
inline bool caricaIlCorpoDelBundle(MagliaInterna& modello) {
  const auto radice = AssetStore::instance().root();
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  BundledMannequinAsset::dimenticaLeCache();
  const bool caricato = orv::testing::waitTask(modello.caricaDalBundle());
  AssetStore::instance().setRoot(radice);
  BundledMannequinAsset::dimenticaLeCache();
  return caricato;
}

}  // namespace orv::ui
