#pragma once

// Bytes the body view tests load: a flat PNG and a GLB of a mesh built in code, with or
// without a base-colour texture.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <optional>

#include "orv_design_core/src/corpo/glb_maglia.h"
#include "orv_design_core/src/corpo/maglia_glb.h"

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

}  // namespace orv::ui
