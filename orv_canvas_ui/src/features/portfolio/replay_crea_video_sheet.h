#pragma once

// The create-video sheet: format, length and studio-name caption of a time-lapse video,
// with a preview of the last frame laid out as the video lays it out. It remembers the
// choices when a button is pressed and answers them with the artist's intent (save or
// share); dismissed, it answers nothing and stores nothing.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/portfolio/replay_video_composer.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

class QLineEdit;
class QCheckBox;
class QPushButton;

namespace orv::ui {

class TenantPrefs;

struct CreaVideoRisposta {
  OpzioniVideo opzioni;
  bool salva = false;
};

// The preview: the format's proportions, the last frame in the image rectangle, the
// caption in its band. Named "crea_video_anteprima".
class _Anteprima final : public QWidget {
  Q_OBJECT
 public:
  explicit _Anteprima(QWidget* parent = nullptr);
  void set(FormatoVideo formato, QString caption, QImage frame);
  double aspetto() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FormatoVideo formato_ = FormatoVideo::storia;
  QString caption_;
  QImage frame_;
};

class _CreaVideo final : public QWidget {
  Q_OBJECT
 public:
  _CreaVideo(OpzioniVideo::Caricate caricate, QImage lastFrame, TenantPrefs* prefs,
             CanvasDialogClose<CreaVideoRisposta> close, QWidget* parent = nullptr);

  FormatoVideo formato() const { return formato_; }
  int durata() const { return durata_; }
  bool nomeAcceso() const { return nomeAcceso_; }
  // "" while the switch is off, else the typed name trimmed.
  QString _nomeMostrato() const;
  void _crea(bool salva);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  TenantPrefs* prefs_;
  CanvasDialogClose<CreaVideoRisposta> close_;
  FormatoVideo formato_;
  int durata_;
  bool nomeAcceso_;
  QImage lastFrame_;
  QLineEdit* nome_ = nullptr;
  QCheckBox* acceso_ = nullptr;
  _Anteprima* anteprima_ = nullptr;
  QWidget* colonna_ = nullptr;
  std::vector<std::pair<FormatoVideo, QPushButton*>> formatChips_;
  std::vector<std::pair<int, QPushButton*>> lengthChips_;
};

// Loads the remembered options, then opens the sheet over the context's window; nothing
// when the context went meanwhile or the sheet is dismissed.
QCoro::Task<std::optional<CreaVideoRisposta>> mostraCreaVideo(QWidget* context, QImage lastFrame,
                                                              TenantPrefs* prefs);

}  // namespace orv::ui
