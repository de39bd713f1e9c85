#include "orv_canvas_ui/src/features/portfolio/portfolio_replay.h"

#include <qcoro/qcorofuture.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <exception>

#include "orv_canvas_ui/src/features/portfolio/condividi_o_salva.h"
#include "orv_canvas_ui/src/features/portfolio/stores/library_stores.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/base/logger.h"
#include "platform/src/file_save_dialog.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

QString testoChiave(const char* key, const StringParams& params = {}) {
  return S::current()->t(QString::fromLatin1(key), params);
}

QToolButton* roundButton(const QString& glyph, const QString& tooltip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(glyph);
  button->setToolTip(tooltip);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QToolButton{color:white;background:transparent;border:none;font-size:20px;"
                     "padding:6px}QToolButton:disabled{color:#6b6f78}"));
  return button;
}

// A press in the groove puts the handle under the pointer and goes on as a drag of it, as a
// player's timeline does, instead of stepping a page towards the pointer.
class ReplaySlider final : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && maximum() > minimum()) {
      QStyleOptionSlider option;
      initStyleOption(&option);
      const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
      const QPoint at = event->position().toPoint();
      if (!handle.contains(at)) {
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const int span = groove.width() - handle.width();
        const int value = QStyle::sliderValueFromPosition(
            minimum(), maximum(), at.x() - groove.x() - handle.width() / 2, span, option.upsideDown);
        setSliderPosition(value);
        triggerAction(SliderMove);
        // The press goes on as one on the handle where it now stands.
        initStyleOption(&option);
        const QPointF on =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center();
        QMouseEvent held(event->type(), on, mapToGlobal(on), event->button(), event->buttons(),
                         event->modifiers());
        QSlider::mousePressEvent(&held);
        event->setAccepted(held.isAccepted());
        return;
      }
    }
    QSlider::mousePressEvent(event);
  }
};

}  // namespace

int ReplayPlayerPage::fpsLettore(int frameCount) {
  const int steps = std::max(frameCount - 1, 0);
  return std::clamp((steps + 7) / 8, 2, 8);
}

int ReplayPlayerPage::periodoMs(int fps, int speed) {
  return static_cast<int>(std::lround(1000.0 / (fps * speed)));
}

QString ReplayPlayerPage::tempoReplay(int index, int fps, int speed) {
  const long seconds = std::lround(static_cast<double>(index) / (fps * speed));
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

ReplayPlayerPage::ReplayPlayerPage(QString draftId, QString title, Servizi servizi, QWidget* parent)
    : QWidget(parent), draftId_(std::move(draftId)), title_(std::move(title)), servizi_(std::move(servizi)) {
  setObjectName(QStringLiteral("replay_player"));
  setFocusPolicy(Qt::StrongFocus);
  if (!servizi_.timers) {
    ownTimers_ = std::make_unique<QtTimerService>();
    servizi_.timers = ownTimers_.get();
  }
  if (!servizi_.saveDialog) {
    ownSaveDialog_ = std::make_unique<QtFileSaveDialog>(this);
    servizi_.saveDialog = ownSaveDialog_.get();
  }
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 12);

  topBar_ = new QWidget(this);
  auto* top = new QHBoxLayout(topBar_);
  top->setContentsMargins(0, 0, 0, 0);
  QToolButton* close = roundButton(QStringLiteral("✕"), testoChiave("common.close"), topBar_);
  close->setObjectName(QStringLiteral("replay_chiudi"));
  connect(close, &QToolButton::clicked, this, [this] {
    _stopTicker();
    if (onClose) onClose();
  });
  auto* titleLabel = new QLabel(topBar_);
  titleLabel->setObjectName(QStringLiteral("replay_titolo"));
  titleLabel->setStyleSheet(QStringLiteral("color:white;font-weight:600;font-size:16px"));
  titleLabel->setText(titleLabel->fontMetrics().elidedText(title_, Qt::ElideRight, 600));
  exportButton_ = roundButton(QStringLiteral("⇪"), testoChiave("portfolio.video_crea"), topBar_);
  exportButton_->setObjectName(QStringLiteral("replay_esporta"));
  connect(exportButton_, &QToolButton::clicked, this, [this] { _export(); });
  top->addWidget(close);
  top->addWidget(titleLabel, 1);
  top->addWidget(exportButton_);
  outer->addWidget(topBar_);

  area_ = new QWidget(this);
  area_->setObjectName(QStringLiteral("replay_area_disegno"));
  auto* areaLayout = new QVBoxLayout(area_);
  picture_ = new QLabel(area_);
  picture_->setObjectName(QStringLiteral("replay_disegno"));
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setMinimumSize(1, 1);
  picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  picture_->installEventFilter(this);
  empty_ = new QLabel(area_);
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setStyleSheet(QStringLiteral("color:#c9ccd3;font-size:15px"));
  areaLayout->addWidget(picture_, 1);
  areaLayout->addWidget(empty_, 1);
  outer->addWidget(area_, 1);

  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("replay_barra"));
  bar_->setStyleSheet(QStringLiteral("#replay_barra{background:rgba(255,255,255,30);border-radius:14px}"));
  bar_->setAttribute(Qt::WA_StyledBackground);
  auto* controls = new QHBoxLayout(bar_);
  play_ = roundButton(QStringLiteral("▶"), testoChiave("portfolio.replay_play"), bar_);
  play_->setObjectName(QStringLiteral("replay_play"));
  connect(play_, &QToolButton::clicked, this, [this] { _togglePlay(); });
  slider_ = new ReplaySlider(Qt::Horizontal, bar_);
  slider_->setObjectName(QStringLiteral("replay_slider"));
  connect(slider_, &QSlider::sliderMoved, this, [this](int value) { _scrub(value); });
  // A press in the groove and the keys move the slider by actions, not by a drag.
  connect(slider_, &QSlider::actionTriggered, this, [this](int) { _scrub(slider_->sliderPosition()); });
  time_ = new QLabel(bar_);
  time_->setObjectName(QStringLiteral("replay_tempo"));
  time_->setStyleSheet(QStringLiteral("color:white;font-family:monospace"));
  speedButton_ = roundButton(QString(), QString(), bar_);
  speedButton_->setObjectName(QStringLiteral("replay_velocita"));
  connect(speedButton_, &QToolButton::clicked, this, [this] { _cambiaVelocita(); });
  controls->addWidget(play_);
  controls->addWidget(slider_, 1);
  controls->addWidget(time_);
  controls->addWidget(speedButton_);
  outer->addWidget(bar_);

  overlay_ = new QWidget(this);
  overlay_->setObjectName(QStringLiteral("replay_preparo"));
  overlay_->setAttribute(Qt::WA_StyledBackground);
  overlay_->setStyleSheet(
      QStringLiteral("#replay_preparo{background:rgba(20,20,24,230);border-radius:14px}"));
  auto* overlayLayout = new QVBoxLayout(overlay_);
  progressBar_ = new QProgressBar(overlay_);
  progressBar_->setFixedWidth(160);
  progressBar_->setTextVisible(false);
  progressText_ = new QLabel(overlay_);
  progressText_->setStyleSheet(QStringLiteral("color:white"));
  progressText_->setAlignment(Qt::AlignCenter);
  overlayLayout->addWidget(progressBar_, 0, Qt::AlignCenter);
  overlayLayout->addWidget(progressText_);
  overlay_->hide();

  _load();
}

ReplayPlayerPage::~ReplayPlayerPage() {
  alive_.kill();
  _timer.cancel();
}

void ReplayPlayerPage::_load() {
  std::vector<ReplayFrame> frames;
  try {
    if (servizi_.listFrames) frames = servizi_.listFrames(draftId_);
  } catch (const std::exception& e) {
    logLine(u"[timelapse] fotogrammi non letti: ", QString::fromLocal8Bit(e.what()));
  }
  _frames = std::move(frames);
  _loading = false;
  _index = 0;
  refresh();
  if (_frames.size() >= 2) {
    _playing = true;
    _avviaTicker();
    refresh();
  }
}

void ReplayPlayerPage::_avviaTicker() {
  _timer.cancel();
  const AliveToken alive = alive_.token();
  _timer = servizi_.timers->periodic(static_cast<std::int64_t>(_periodo()) * 1000, [this, alive] {
    if (!alive.isAlive() || _frames.empty()) return;
    const int last = static_cast<int>(_frames.size()) - 1;
    if (_index < last) ++_index;
    if (_index >= last) {
      _timer.cancel();
      _playing = false;
    }
    refresh();
  });
}

void ReplayPlayerPage::_stopTicker() {
  _timer.cancel();
}

void ReplayPlayerPage::_togglePlay() {
  if (_playing) {
    _stopTicker();
    _playing = false;
  } else {
    if (_frames.size() < 2) return;
    if (_index >= static_cast<int>(_frames.size()) - 1) _index = 0;
    _playing = true;
    _avviaTicker();
  }
  refresh();
}

void ReplayPlayerPage::_cambiaVelocita() {
  _speed = _speed == 1 ? 2 : _speed == 2 ? 4 : 1;
  if (_playing) _avviaTicker();
  refresh();
}

void ReplayPlayerPage::_scrub(int value) {
  _stopTicker();
  _playing = false;
  _index = std::clamp(value, 0, std::max(0, static_cast<int>(_frames.size()) - 1));
  refresh();
}

QCoro::Task<void> ReplayPlayerPage::_export() {
  if (_exporting || _frames.empty()) co_return;
  const AliveToken alive = alive_.token();
  _stopTicker();
  _playing = false;
  refresh();
  const QImage last(qPath(_frames.back().path));
  // Each task is named before it is awaited: g++ 12 destroys temporaries made inside a
  // co_await expression twice.
  QCoro::Task<std::optional<CreaVideoRisposta>> asking =
      servizi_.creaVideo ? servizi_.creaVideo(this, last) : mostraCreaVideo(this, last, servizi_.prefs);
  const std::optional<CreaVideoRisposta> answer = co_await std::move(asking);
  if (!answer || !alive.isAlive()) co_return;
  _exporting = true;
  _progress = 0.0;
  refresh();
  if (!ReplayVideoExporter::videoNativo())
    mostraAvviso(this, testoChiave("portfolio.replay_export_gif_notice"));
  auto onProgress = [this, alive](double p) {
    if (!alive.isAlive()) return;
    _progress = p;
    refresh();
  };
  std::optional<ReplayExportResult> result;
  try {
    QCoro::Task<ReplayExportResult> exporting =
        servizi_.esporta ? servizi_.esporta(_frames, onProgress, answer->opzioni)
                         : ReplayVideoExporter::exportReplay(_frames, onProgress, answer->opzioni);
    result = co_await std::move(exporting);
  } catch (...) {
    logCaught(u"[timelapse] ", QStringLiteral("esportazione fallita"));
  }
  if (!alive.isAlive()) co_return;
  if (!result || !result->path) {
    // An error of the exporter is a failed export too, and says so.
    mostraAvviso(this, testoChiave("portfolio.replay_export_failed"), AvvisoOpzioni::diErrore());
  } else {
    if (result->mp4Error) {
      mostraAvviso(this, testoChiave("portfolio.replay_export_mp4_failed"));
    } else if (result->isGif && ReplayVideoExporter::videoNativo()) {
      mostraAvviso(this, testoChiave("portfolio.replay_export_gif_notice"));
    }
    bool shared = false;
    if (answer->salva && !result->isGif) {
      const std::optional<QString> saved = ReplayVideoExporter::salvaNelleFoto(*result->path);
      if (!saved) {
        mostraAvviso(this, testoChiave("portfolio.video_salvato"));
        shared = true;
      } else {
        mostraAvviso(this,
                     testoChiave(*saved == QLatin1String("denied") ? "portfolio.video_salva_negato"
                                                                   : "portfolio.video_salva_condividi"));
      }
    }
    if (!shared) {
      QCoro::Task<void> sharing = share(*result->path);
      co_await std::move(sharing);
    }
  }
  if (!alive.isAlive()) co_return;
  _exporting = false;
  _progress.reset();
  refresh();
}

QCoro::Task<void> ReplayPlayerPage::share(QString path) {
  const AliveToken alive = alive_.token();
  // Named first: a braced temporary inside co_await is destroyed twice by this compiler.
  CondivisioneFile what{.file = std::filesystem::path(path.toStdU16String()),
                        .mime = QStringLiteral("image/gif"),
                        .subject = title_,
                        .origin = QRectF(exportButton_->mapToGlobal(QPoint(0, 0)), exportButton_->size()),
                        .saveTitle = testoChiave("portfolio.video_condividi"),
                        .extension = QStringLiteral("gif")};
  const EsitoCondivisione esito = co_await condividiOSalva(std::move(what), servizi_.saveDialog);
  if (!alive.isAlive()) co_return;
  if (esito == EsitoCondivisione::salvato) mostraAvviso(this, testoChiave("portfolio.video_salvato"));
  if (esito == EsitoCondivisione::fallito)
    mostraAvviso(this, testoChiave("portfolio.replay_export_failed"), AvvisoOpzioni::diErrore());
}

void ReplayPlayerPage::showFrame() {
  if (_frames.empty()) return;
  const int at = std::clamp(_index, 0, static_cast<int>(_frames.size()) - 1);
  if (at != shownIndex_) {
    // The previous picture stays until the next one decodes.
    const QImage next(qPath(_frames[static_cast<std::size_t>(at)].path));
    if (!next.isNull()) {
      shown_ = next;
      shownIndex_ = at;
    }
  }
  if (shown_.isNull() || picture_->width() < 2) return;
  picture_->setPixmap(QPixmap::fromImage(
      shown_.scaled(picture_->size() * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ReplayPlayerPage::refresh() {
  const bool hasFrames = !_frames.empty();
  const int n = static_cast<int>(_frames.size());
  exportButton_->setVisible(hasFrames);
  exportButton_->setEnabled(!_exporting);
  exportButton_->setText(_exporting ? QStringLiteral("◌") : QStringLiteral("⇪"));
  bar_->setVisible(hasFrames);
  picture_->setVisible(hasFrames);
  empty_->setVisible(!hasFrames);
  empty_->setText(_loading ? QStringLiteral("◌") : testoChiave("portfolio.replay_empty"));
  if (hasFrames) {
    play_->setText(_playing ? QStringLiteral("❚❚") : QStringLiteral("▶"));
    play_->setToolTip(testoChiave(_playing ? "portfolio.replay_pause" : "portfolio.replay_play"));
    slider_->setRange(0, n - 1);
    slider_->setValue(std::clamp(_index, 0, n - 1));
    time_->setText(tempoReplay(_index, _fps(), _speed) + QStringLiteral(" / ") +
                   tempoReplay(n - 1, _fps(), _speed));
    speedButton_->setText(QStringLiteral("×%1").arg(_speed));
    showFrame();
  }
  overlay_->setVisible(_progress.has_value());
  if (_progress) {
    if (*_progress < 1) {
      progressBar_->setRange(0, 100);
      progressBar_->setValue(static_cast<int>(std::lround(*_progress * 100)));
    } else {
      progressBar_->setRange(0, 0);
    }
    progressText_->setText(testoChiave(
        "portfolio.video_preparo", {{QStringLiteral("p"), QString::number(std::lround(*_progress * 100))}}));
    overlay_->raise();
  }
}

void ReplayPlayerPage::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Qt::black);
}

void ReplayPlayerPage::resizeEvent(QResizeEvent*) {
  overlay_->adjustSize();
  overlay_->setGeometry(QRect(QPoint((width() - 240) / 2, (height() - 110) / 2), QSize(240, 110)));
  showFrame();
}

bool ReplayPlayerPage::eventFilter(QObject* watched, QEvent* event) {
  // A still picture (one frame, or paused) is scaled once: without this it kept the size the
  // label had before the layout placed it.
  if (watched == picture_ && event->type() == QEvent::Resize) showFrame();
  return QWidget::eventFilter(watched, event);
}

void ReplayPlayerPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    _stopTicker();
    if (onClose) onClose();
    return;
  }
  if (event->key() == Qt::Key_Space) {
    _togglePlay();
    return;
  }
  QWidget::keyPressEvent(event);
}

ReplayPlayerPage* creaReplayPlayer(LibraryStores& stores, TimerService* timers, const QString& draftId,
                                   const QString& title) {
  ReplayPlayerPage::Servizi servizi;
  DraftsStore* drafts = &stores.drafts();
  servizi.listFrames = [drafts](const QString& id) { return ReplayTimelineStore(*drafts).listFrames(id); };
  servizi.timers = timers;
  servizi.prefs = &stores.tenant();
  auto* page = new ReplayPlayerPage(draftId, title, std::move(servizi));
  page->onClose = [page] { page->deleteLater(); };
  return page;
}

QCoro::Task<void> showReplaySettingsSheet(QWidget* context, QString draftId, ReplayTimelineStore store,
                                          Preferences* prefs) {
  QPointer<QWidget> alive = context;
  const ReplaySettings loaded = prefs ? ReplayTimelineStore::loadSettings(*prefs) : ReplaySettings{};
  int count = 0;
  try {
    count = store.frameCount(draftId);
  } catch (const std::exception& e) {
    logLine(u"[timelapse] fotogrammi non contati: ", QString::fromLocal8Bit(e.what()));
  }
  if (!alive) co_return;
  auto settings = std::make_shared<ReplaySettings>(loaded);
  QFuture<std::optional<bool>> closed = showCanvasSheet<bool>(
      context,
      [&](CanvasDialogClose<bool> close) -> QWidget* {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("replay_impostazioni"));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(20, 16, 20, 20);
        auto* header =
            new QLabel(QStringLiteral("⏱  ") + testoChiave("portfolio.replay_settings_title"), sheet);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        layout->addWidget(header);
        auto* enabled = new QCheckBox(testoChiave("portfolio.replay_enabled"), sheet);
        enabled->setObjectName(QStringLiteral("replay_abilitato"));
        enabled->setChecked(settings->enabled);
        QObject::connect(enabled, &QCheckBox::toggled, sheet, [settings, prefs](bool on) {
          *settings = settings->copyWith(on);
          if (prefs) (void)ReplayTimelineStore::saveSettings(*prefs, *settings);
        });
        layout->addWidget(enabled);
        auto* remove =
            new QPushButton(QStringLiteral("🗑  ") + testoChiave("portfolio.replay_delete"), sheet);
        remove->setObjectName(QStringLiteral("replay_elimina"));
        remove->setStyleSheet(
            QStringLiteral("QPushButton{color:#dc2626;border:1px solid #dc2626;border-radius:8px;"
                           "padding:8px}QPushButton:disabled{color:#c9a3a3;border-color:#e6c9c9}"));
        remove->setEnabled(count > 0);
        QPointer<QWidget> sheetAlive = sheet;
        QObject::connect(remove, &QPushButton::clicked, sheet, [sheet, sheetAlive, store, draftId, close] {
          QFuture<std::optional<bool>> confirmed =
              showCanvasDialog<bool>(sheet, [](CanvasDialogClose<bool> answer) {
                auto* box = new QWidget;
                box->setObjectName(QStringLiteral("replay_elimina_dialogo"));
                box->setStyleSheet(
                    QStringLiteral("#replay_elimina_dialogo{background:white;border-radius:12px}"));
                box->setAttribute(Qt::WA_StyledBackground);
                auto* v = new QVBoxLayout(box);
                auto* text = new QLabel(testoChiave("portfolio.replay_delete_conferma"), box);
                text->setWordWrap(true);
                v->addWidget(text);
                auto* row = new QHBoxLayout;
                auto* cancel = new QPushButton(testoChiave("common.cancel"), box);
                auto* yes = new QPushButton(testoChiave("portfolio.replay_elimina"), box);
                yes->setObjectName(QStringLiteral("replay_elimina_conferma"));
                yes->setStyleSheet(
                    QStringLiteral("QPushButton{background:#dc2626;color:white;border-radius:8px;"
                                   "padding:6px 14px}"));
                QObject::connect(cancel, &QPushButton::clicked, box, [answer] { answer(false); });
                QObject::connect(yes, &QPushButton::clicked, box, [answer] { answer(true); });
                row->addStretch();
                row->addWidget(cancel);
                row->addWidget(yes);
                v->addLayout(row);
                box->setMinimumWidth(320);
                return box;
              });
          confirmed.then(sheet, [sheetAlive, store, draftId, close](std::optional<bool> yes) {
            if (!yes.value_or(false)) return;
            if (const Status removed = store.deleteAll(draftId); !removed) {
              logLine(u"[timelapse] ", removed.error());
            }
            if (sheetAlive) close(true);
          });
        });
        layout->addWidget(remove);
        return sheet;
      },
      QColor(Qt::white), 18);
  co_await closed;
}

}  // namespace orv::ui
