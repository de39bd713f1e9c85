#pragma once

// What a time-lapse video looks like before it is encoded: its four formats, the remembered
// choices of the library's owner, the plan (frames per second and the stored frame each
// video frame shows), the video size, the layout of a frame (drawing area and caption band),
// and the composer that paints each stored frame into a finished video frame.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/stores/replay_timeline_store.h"

namespace orv::ui {

class TenantPrefs;

// In the order of the sheet's chips.
enum class FormatoVideo { storia, post, quadrato, foglio };

QString nomeFormato(FormatoVideo formato);
// `storia` for a name that is no format.
FormatoVideo formatoDaNome(const QString& name);
// The fixed video size; none for `foglio`, whose size comes from the drawing.
std::optional<QSize> misuraFissa(FormatoVideo formato);

struct OpzioniVideo {
  static constexpr const char* kFormatoKey = "orv_canvas_video_formato_v1";
  static constexpr const char* kDurataKey = "orv_canvas_video_durata_v1";
  static constexpr const char* kNomeStudioKey = "orv_canvas_video_nome_studio_v1";
  static constexpr const char* kNomeAccesoKey = "orv_canvas_video_nome_acceso_v1";

  FormatoVideo formato = FormatoVideo::storia;
  // Seconds: 15, 30 or 60.
  int durata = 30;
  // Absent or blank: no caption.
  std::optional<QString> nomeStudio;

  // What the library remembers: the options (no caption while the switch is off), the
  // stored name and the stored switch. Missing values and values outside the lists read
  // as the defaults.
  struct Caricate;
  static Caricate carica(TenantPrefs& prefs);
  // The name is stored trimmed, also while the switch is off.
  static Status salva(TenantPrefs& prefs, int durata, FormatoVideo formato, const QString& nome,
                      bool nomeAcceso);

  friend bool operator==(const OpzioniVideo&, const OpzioniVideo&) = default;
};

struct OpzioniVideo::Caricate {
  OpzioniVideo opzioni;
  QString nome;
  bool nomeAcceso = true;
};

struct PianoVideo {
  int fps = 8;
  // For each video frame, the position of the stored frame it shows.
  std::vector<int> indici;
};

// The motion part (length − 2 s, at least 1 s) runs over every stored frame at 8..30 fps;
// the last stored frame is then held for 2 s.
PianoVideo pianoVideo(int frameCount, int durataSecondi);
// The fixed size, else the frame's own with its long side at most 1904; each side a
// multiple of 16, at least 16.
QSize misuraVideo(FormatoVideo formato, int frameWidth, int frameHeight);

struct Disposizione {
  QRectF fascia;
  QRectF immagine;
};
Disposizione disposizione(FormatoVideo formato, QSizeF video, QSizeF image, bool hasCaption);

// How the caption is written on a video of width W: size, letter spacing, widest line.
struct StileDidascalia {
  double fontSize = 10;
  double spacing = 0;
  double maxWidth = 0;
};
StileDidascalia stileDidascalia(FormatoVideo formato, QSizeF video, double bandHeight);

// One stored frame composed into a video frame, as PNG; empty when the frame cannot be
// decoded.
QByteArray componiFotogramma(const QByteArray& png, int height, FormatoVideo formato, int width,
                             const std::optional<QString>& caption);

struct VideoComposto {
  // One path per video frame, in plan order; a stored frame shown often repeats its path.
  std::vector<std::filesystem::path> paths;
  int width = 0;
  int height = 0;
};

// Composes each stored frame the plan uses once, on workers, into "v00000.png", ... of the
// work folder, reporting (k + 1) / distinct after each. A frame that cannot be read or
// decoded, or a write that fails, ends it with std::runtime_error.
QCoro::Task<VideoComposto> componiTutti(std::vector<ReplayFrame> frames, PianoVideo piano,
                                        OpzioniVideo opzioni, std::filesystem::path workFolder,
                                        std::function<void(double)> onProgress);

}  // namespace orv::ui
