#pragma once

// Pure jobs for a background worker: recolour or filter straight RGBA bytes and encode
// them as a four-channel PNG. They touch nothing but their record.

#include <QByteArray>
#include <QImage>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/filtri/scelta_filtro.h"

namespace orv::ui {

struct LavoroGrigi {
  std::vector<quint32> colori;
  int h = 0;
  std::vector<std::uint8_t> rgba;
  int w = 0;
};

struct LavoroFiltro {
  int h = 0;
  std::vector<std::uint8_t> rgba;
  SceltaFiltro scelta;
  int w = 0;
};

// Nothing when the bytes are not w × h × 4 or encoding fails.
std::optional<QByteArray> grigiInPng(const LavoroGrigi& lavoro);
std::optional<QByteArray> filtraInPng(const LavoroFiltro& lavoro);

// The image's pixels as straight RGBA bytes, row after row.
std::vector<std::uint8_t> rgbaDrittiDi(const QImage& image);

// A w × h PNG of straight RGBA bytes; nothing on a length mismatch.
std::optional<QByteArray> pngDaRgbaDritti(const std::vector<std::uint8_t>& rgba, int w, int h);

}  // namespace orv::ui
