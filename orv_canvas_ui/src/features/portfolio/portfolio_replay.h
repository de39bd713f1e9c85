#pragma once

// The time-lapse of a draft: the full-screen player that flips through its stored frames
// at 1, 2 or 4 times and starts the export of a GIF, and the small sheet that switches the
// capture on or off for the device and deletes one draft's frames.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/replay_crea_video_sheet.h"
#include "orv_canvas_ui/src/features/portfolio/replay_video_exporter.h"
#include "orv_canvas_ui/src/features/portfolio/stores/replay_timeline_store.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/timer_service.h"

class QLabel;
class QProgressBar;
class QSlider;
class QToolButton;

namespace orv {
class FileSaveDialog;
class Preferences;
}  // namespace orv

namespace orv::ui {

class LibraryStores;
class TenantPrefs;

class ReplayPlayerPage final : public QWidget {
  Q_OBJECT
 public:
  struct Servizi {
    // The draft's frames, oldest first.
    std::function<std::vector<ReplayFrame>(const QString& draftId)> listFrames{};
    TimerService* timers = nullptr;
    // The remembered video options; none keeps the defaults and remembers nothing.
    TenantPrefs* prefs = nullptr;
    // Where the GIF goes when no share sheet takes it.
    FileSaveDialog* saveDialog = nullptr;
    // The create-video sheet and the exporter; the real ones unless given.
    std::function<QCoro::Task<std::optional<CreaVideoRisposta>>(QWidget*, QImage)> creaVideo{};
    std::function<QCoro::Task<ReplayExportResult>(std::vector<ReplayFrame>, std::function<void(double)>,
                                                  OpzioniVideo)>
        esporta{};
  };

  ReplayPlayerPage(QString draftId, QString title, Servizi servizi, QWidget* parent = nullptr);
  ~ReplayPlayerPage() override;

  // Frames per second: ceil((n − 1) / 8) within 2..8.
  static int fpsLettore(int frameCount);
  static int periodoMs(int fps, int speed);
  // The playing time of a position, "m:ss".
  static QString tempoReplay(int index, int fps, int speed);

  const QString& draftId() const { return draftId_; }
  const std::vector<ReplayFrame>& frames() const { return _frames; }
  bool loading() const { return _loading; }
  bool playing() const { return _playing; }
  bool exporting() const { return _exporting; }
  int index() const { return _index; }
  int speed() const { return _speed; }
  std::optional<double> progress() const { return _progress; }
  int _fps() const { return fpsLettore(static_cast<int>(_frames.size())); }
  int _periodo() const { return periodoMs(_fps(), _speed); }

  void _togglePlay();
  void _cambiaVelocita();
  void _scrub(int value);
  QCoro::Task<void> _export();

  std::function<void()> onClose;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The picture is drawn again at the size its label is given, whenever that comes.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _load();
  void _avviaTicker();
  void _stopTicker();
  void refresh();
  void showFrame();
  QCoro::Task<void> share(QString path);

  QString draftId_;
  QString title_;
  Servizi servizi_;
  std::unique_ptr<TimerService> ownTimers_;
  std::unique_ptr<FileSaveDialog> ownSaveDialog_;
  std::vector<ReplayFrame> _frames;
  bool _loading = true;
  bool _playing = false;
  bool _exporting = false;
  int _index = 0;
  TimerHandle _timer;
  int _speed = 1;
  std::optional<double> _progress;
  QImage shown_;
  int shownIndex_ = -1;

  QWidget* topBar_ = nullptr;
  QToolButton* exportButton_ = nullptr;
  QWidget* area_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* empty_ = nullptr;
  QWidget* bar_ = nullptr;
  QToolButton* play_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* time_ = nullptr;
  QToolButton* speedButton_ = nullptr;
  QWidget* overlay_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QLabel* progressText_ = nullptr;
  AliveFlag alive_;
};

// The player on a library's drafts; it deletes itself when closed.
ReplayPlayerPage* creaReplayPlayer(LibraryStores& stores, TimerService* timers, const QString& draftId,
                                   const QString& title);

// The capture switch of the device and the deletion of one draft's frames; completes when
// the sheet closes. Nothing opens when the context went while the settings were read.
QCoro::Task<void> showReplaySettingsSheet(QWidget* context, QString draftId, ReplayTimelineStore store,
                                          Preferences* prefs);

}  // namespace orv::ui
