#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_pannelli.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_barre.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/haptics.h"

namespace orv::ui {

namespace {

QString tPannelli(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

constexpr int kPassiCursore = 1000;

QLabel* titoletto(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12px;"));
  return label;
}

// `_Scelte`: options side by side; the selected one takes no taps.
QWidget* scelte(const QString& id, const QStringList& options, int selected,
                std::function<void(int)> onChoice, QWidget* parent) {
  auto* track = new QWidget(parent);
  track->setObjectName(id);
  track->setAttribute(Qt::WA_StyledBackground);
  track->setStyleSheet(QStringLiteral("QWidget#%1 { background: #E5E7EB; border-radius: 10px; }").arg(id));
  auto* row = new QHBoxLayout(track);
  row->setContentsMargins(3, 3, 3, 3);
  for (int i = 0; i < options.size(); ++i) {
    auto* option = new QToolButton(track);
    option->setObjectName(id + QStringLiteral("-") + QString::number(i));
    option->setText(options[i]);
    option->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const bool on = i == selected;
    option->setStyleSheet(
        on ? QStringLiteral("QToolButton { background: white; color: #111827; border-radius: 8px; "
                            "font-weight: bold; padding: 4px; }")
           : QStringLiteral("QToolButton { background: #E5E7EB; color: #374151; border: none; "
                            "padding: 4px; }"));
    if (!on) QObject::connect(option, &QToolButton::clicked, track, [onChoice, i] { onChoice(i); });
    row->addWidget(option, 1);
  }
  return track;
}

// `_Cursore`: label and value text above a continuous slider; a range without width draws
// at its minimum over one unit.
QWidget* cursore(const QString& id, const QString& label, std::function<QString(double)> format, double at,
                 double minimum, double maximum, std::function<void(double)> onChange, QWidget* parent) {
  const QString value = format(at);
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 2, 0, 2);
  auto* row = new QHBoxLayout();
  row->addWidget(titoletto(label, box));
  row->addStretch(1);
  auto* shown = new QLabel(value, box);
  shown->setObjectName(id + QStringLiteral("-valore"));
  shown->setStyleSheet(QStringLiteral("color: #6B7280;"));
  row->addWidget(shown);
  column->addLayout(row);
  const double high = maximum > minimum ? maximum : minimum + 1;
  const double position = maximum > minimum ? std::min(std::max(at, minimum), maximum) : minimum;
  auto* slider = new QSlider(Qt::Horizontal, box);
  slider->setObjectName(id);
  slider->setRange(0, kPassiCursore);
  slider->setValue(int(std::lround((position - minimum) / (high - minimum) * kPassiCursore)));
  slider->setStyleSheet(
      QStringLiteral("QSlider::sub-page:horizontal { background: %1; }").arg(kFotocameraBlu.name()));
  // The value text follows the slider while it is dragged; the panel rebuilds after.
  QObject::connect(slider, &QSlider::valueChanged, box, [onChange, format, shown, minimum, high](int step) {
    const double value = minimum + (high - minimum) * step / double(kPassiCursore);
    shown->setText(format(value));
    onChange(value);
  });
  column->addWidget(slider);
  return box;
}

}  // namespace

QString modoScansioneText(ModoScansione mode) {
  switch (mode) {
    case ModoScansione::foto:
      return QStringLiteral("ModoScansione.foto");
    case ModoScansione::video:
      return QStringLiteral("ModoScansione.video");
    case ModoScansione::guidata:
      break;
  }
  return QStringLiteral("ModoScansione.guidata");
}

QString _tempo(double seconds) {
  if (!(seconds > 0)) return QStringLiteral("--");
  if (seconds >= 1) return QString::number(seconds, 'f', 1) + QStringLiteral(" s");
  return QStringLiteral("1/") + QString::number(std::llround(1 / seconds));
}

double _frazioneTempo(double seconds, double minimum, double maximum) {
  if (!(maximum > minimum) || !(seconds > 0) || !(minimum > 0)) return 0;
  return std::clamp(std::log(seconds / minimum) / std::log(maximum / minimum), 0.0, 1.0);
}

double _tempoDaFrazione(double fraction, double minimum, double maximum) {
  if (!(maximum > minimum) || !(minimum > 0)) return minimum;
  return minimum * std::pow(maximum / minimum, std::clamp(fraction, 0.0, 1.0));
}

QString _conSegno(double value) {
  const long long n = std::llround(value * 100);
  return n >= 1 ? QStringLiteral("+") + QString::number(n) : QString::number(n);
}

QString _testoEsposizione(double exposure) {
  const QString text = QString::number(exposure, 'f', 1);
  return exposure >= 0 ? QStringLiteral("+") + text : text;
}

FotocameraRegolazioniPannello::FotocameraRegolazioniPannello(
    ValueNotifier<FotocameraRegolazioniStato>& settings, FotocameraRegolazioniCallbacks callbacks,
    QWidget* parent)
    : QWidget(parent), settings_(settings), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("fotocamera-regolazioni-pannello"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(12, 8, 12, 12);
  listener_ = settings_.addListener([this] { _rebuild(); });
  _rebuild();
}

FotocameraRegolazioniPannello::~FotocameraRegolazioniPannello() {
  settings_.removeListener(listener_);
}

void FotocameraRegolazioniPannello::_rebuild() {
  // A slider that reports a value rebuilds the panel: the one being moved stays.
  if (dragging_) return;
  if (body_) body_->deleteLater();
  body_ = new QWidget(this);
  column_->addWidget(body_);
  auto* c = new QVBoxLayout(body_);
  c->setContentsMargins(0, 0, 0, 0);
  const FotocameraRegolazioniStato s = settings_.value();
  const StencilCameraManualState& m = s.manuale;
  const auto report = [this](auto callback) {
    return [this, callback](auto value) {
      dragging_ = true;
      if (callback) callback(value);
      dragging_ = false;
    };
  };
  c->addWidget(titoletto(tPannelli("design.camera_resolution"), body_));
  const StencilCameraResolution presets[3] = {StencilCameraResolution::max, StencilCameraResolution::veryHigh,
                                              StencilCameraResolution::high};
  int selected = -1;
  for (int i = 0; i < 3; ++i)
    if (presets[i] == s.risoluzione) selected = i;
  c->addWidget(scelte(
      QStringLiteral("fotocamera-ris"),
      {tPannelli("design.camera_res_max"), tPannelli("design.camera_res_high"),
       tPannelli("design.camera_res_medium")},
      selected,
      [this, presets](int i) {
        if (callbacks_.onResolution) callbacks_.onResolution(presets[i]);
      },
      body_));
  if (!s.fotoFinale) {
    auto* note = new QLabel(tPannelli("design.fotocamera_regola_solo_finale"), body_);
    note->setObjectName(QStringLiteral("fotocamera-solo-finale"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
    c->addWidget(note);
    return;
  }
  c->addWidget(titoletto(tPannelli("design.fotocamera_fuoco"), body_));
  c->addWidget(scelte(
      QStringLiteral("fotocamera-fuoco"),
      {tPannelli("design.stencil_camera_auto"), tPannelli("design.fotocamera_fuoco_fermo")},
      m.autoFocus ? 0 : 1,
      [this](int i) {
        if (callbacks_.onAutoFocus) callbacks_.onAutoFocus(i == 0);
      },
      body_));
  c->addWidget(cursore(QStringLiteral("fotocamera-esposizione"), tPannelli("design.fotocamera_esposizione"),
                       _testoEsposizione, m.exposure, m.expMin, m.expMax, report(callbacks_.onExposure),
                       body_));
  if (m.exposureSupported) {
    c->addWidget(titoletto(tPannelli("design.fotocamera_iso_tempo"), body_));
    c->addWidget(scelte(
        QStringLiteral("fotocamera-iso-tempo"),
        {tPannelli("design.stencil_camera_auto"), tPannelli("design.fotocamera_a_mano")},
        m.manualExposure ? 1 : 0,
        [this, iso = m.iso](int i) {
          if (i == 1 && callbacks_.onIso) callbacks_.onIso(iso);
          if (i == 0 && callbacks_.onAutoExposure) callbacks_.onAutoExposure();
        },
        body_));
    if (m.manualExposure) {
      c->addWidget(cursore(
          QStringLiteral("fotocamera-iso"), tPannelli("design.stencil_camera_iso"),
          [](double v) { return QString::number(std::llround(v)); }, m.iso, m.isoMin, m.isoMax,
          report(callbacks_.onIso), body_));
      const double low = m.shutterMin, high = m.shutterMax;
      c->addWidget(cursore(
          QStringLiteral("fotocamera-tempo"), tPannelli("design.stencil_camera_shutter"),
          [low, high](double f) { return _tempo(_tempoDaFrazione(f, low, high)); },
          _frazioneTempo(m.shutter, low, high), 0, 1,
          report(std::function<void(double)>([this, low, high](double f) {
            if (callbacks_.onShutter) callbacks_.onShutter(_tempoDaFrazione(f, low, high));
          })),
          body_));
    }
  }
  c->addWidget(cursore(
      QStringLiteral("fotocamera-nero"), tPannelli("design.stencil_camera_black"),
      [](double v) { return QString::number(std::llround(v * 100)); }, m.blackPoint, 0, 1,
      report(callbacks_.onBlackPoint), body_));
  c->addWidget(cursore(QStringLiteral("fotocamera-luce"), tPannelli("design.stencil_camera_brightness"),
                       _conSegno, m.brightness, -1, 1, report(callbacks_.onBrightness), body_));
  c->addWidget(cursore(
      QStringLiteral("fotocamera-sfocatura"), tPannelli("design.stencil_camera_bokeh"),
      [](double v) {
        return v > 0 ? QString::number(std::llround(v * 100)) + QStringLiteral("%")
                     : tPannelli("design.fotocamera_spenta");
      },
      m.bokeh, 0, 1, report(callbacks_.onBokeh), body_));
}

FotocameraScannerScelta::FotocameraScannerScelta(bool, std::function<void(ModoScansione)> onChoice,
                                                 Haptics& haptics, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("fotocamera-scanner-scelta"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 12);
  const struct {
    ModoScansione mode;
    const char* name;
    const char* glyph;
    const char* title;
    const char* explain;
  } tiles[2] = {{ModoScansione::foto, "foto", "\U0001F5BC", "design.scan_method_photos",
                 "design.fotocamera_scan_foto_spiega"},
                {ModoScansione::video, "video", "\U0001F3A5", "design.scan_method_video",
                 "design.fotocamera_scan_video_spiega"}};
  for (const auto& tile : tiles) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("fotocamera-scan-") + QLatin1String(tile.name));
    button->setAccessibleName(tPannelli(tile.title));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->setMinimumHeight(118);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: #EFF6FF; border: 1px solid %1; border-radius: "
                       "12px; }")
            .arg(kFotocameraBlu.name()));
    // The explanation wraps inside the tile: labels over the button, letting taps through.
    auto* inside = new QVBoxLayout(button);
    inside->setContentsMargins(8, 8, 8, 8);
    const QString texts[3] = {QString::fromUtf8(tile.glyph), tPannelli(tile.title), tPannelli(tile.explain)};
    for (int i = 0; i < 3; ++i) {
      auto* label = new QLabel(texts[i], button);
      label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      label->setWordWrap(true);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      label->setStyleSheet(i == 1
                               ? QStringLiteral("color: #1E3A8A; font-weight: bold; background: transparent;")
                               : QStringLiteral("color: #1E3A8A; font-size: 11px; background: transparent;"));
      inside->addWidget(label);
    }
    const ModoScansione mode = tile.mode;
    connect(button, &QToolButton::clicked, this, [onChoice, mode, &haptics] {
      haptics.impact(HapticImpact::light);
      if (onChoice) onChoice(mode);
    });
    row->addWidget(button, 1, Qt::AlignTop);
  }
}

int StencilScanGuideOverlay::passo(int photos) {
  return std::clamp(photos, 0, 3);
}

QString StencilScanGuideOverlay::etichettaGenera(int photos) {
  return tPannelli("design.scan_guide_generate") + QStringLiteral("  ·  ") + QString::number(photos) +
         QStringLiteral("/4");
}

StencilScanGuideOverlay::StencilScanGuideOverlay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fotocamera-scan-guida"));
  card_ = new QWidget(this);
  card_->setObjectName(QStringLiteral("fotocamera-scan-card"));
  card_->setAttribute(Qt::WA_StyledBackground);
  card_->setStyleSheet(
      QStringLiteral("QWidget#fotocamera-scan-card { background: rgba(255,255,255,235); "
                     "border-radius: 14px; }"));
  auto* column = new QVBoxLayout(card_);
  auto* top = new QHBoxLayout();
  heading_ = new QLabel(QStringLiteral("\u2B21 ") + tPannelli("design.scan_guide_title"), card_);
  heading_->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(kFotocameraBlu.name()));
  dots_ = new QLabel(card_);
  dots_->setObjectName(QStringLiteral("fotocamera-scan-punti"));
  top->addWidget(heading_);
  top->addStretch(1);
  top->addWidget(dots_);
  column->addLayout(top);
  title_ = new QLabel(card_);
  title_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
  subtitle_ = new QLabel(card_);
  subtitle_->setWordWrap(true);
  auto* tip = new QLabel(QStringLiteral("\U0001F4A1 ") + tPannelli("design.scan_guide_tip"), card_);
  tip->setWordWrap(true);
  tip->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
  column->addWidget(title_);
  column->addWidget(subtitle_);
  column->addWidget(tip);
  finish_ = new QPushButton(this);
  finish_->setObjectName(QStringLiteral("fotocamera-scan-genera"));
  connect(finish_, &QPushButton::clicked, this, [this] {
    if (photos_ >= 2 && onFinish_) onFinish_();
  });
}

void StencilScanGuideOverlay::mostra(int photos, std::function<void()> onFinish, double topOffset,
                                     double bottomOffset) {
  photos_ = photos;
  onFinish_ = std::move(onFinish);
  top_ = topOffset;
  bottom_ = bottomOffset;
  static const char* const titles[4] = {"design.scan_guide_front", "design.scan_guide_side",
                                        "design.scan_guide_back", "design.scan_guide_threequarter"};
  static const char* const subtitles[4] = {"design.scan_guide_sub_front", "design.scan_guide_sub_side",
                                           "design.scan_guide_sub_back",
                                           "design.scan_guide_sub_threequarter"};
  const int step = passo(photos);
  title_->setText(tPannelli(titles[step]));
  subtitle_->setText(tPannelli(subtitles[step]));
  QString dots;
  for (int i = 0; i < 4; ++i) dots += i < photos ? QStringLiteral("\u25CF") : QStringLiteral("\u25CB");
  dots_->setText(dots);
  dots_->setStyleSheet(QStringLiteral("color: %1; letter-spacing: 3px;").arg(kFotocameraBlu.name()));
  const bool enabled = photos >= 2;
  finish_->setText(QStringLiteral("\u2728 ") + etichettaGenera(photos));
  finish_->setEnabled(enabled);
  auto* faded = new QGraphicsOpacityEffect(finish_);
  faded->setOpacity(enabled ? 1.0 : 0.4);
  finish_->setGraphicsEffect(faded);
  finish_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 12px; "
                                        "padding: 12px; font-weight: bold; }")
                             .arg(kFotocameraBlu.name()));
  _place();
  update();
}

void StencilScanGuideOverlay::resizeEvent(QResizeEvent*) {
  _place();
}

void StencilScanGuideOverlay::_place() {
  card_->setGeometry(16, int(top_), width() - 32, card_->sizeHint().height());
  const int h = 48;
  finish_->setGeometry(16, height() - int(bottom_) - h, width() - 32, h);
}

void StencilScanGuideOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double above = 0.4 * top_, below = 0.4 * bottom_;
  const QRectF area(0, above, width(), height() - above - below);
  const QRectF frame(area.center().x() - 95, area.center().y() - 160, 190, 320);
  p.setBrush(QColor(0, 0, 0, 40));
  p.setPen(QPen(kFotocameraBlu, 2));
  p.drawRoundedRect(frame, 18, 18);
  static const char* const angles[4] = {"0°", "90°", "180°", "135°"};
  static const char* const corners[4] = {"", "\u21B1", "\u21BA", "\u2197"};
  const int step = passo(photos_);
  QFont font = p.font();
  font.setPixelSize(64);
  p.setFont(font);
  p.setPen(kFotocameraBlu);
  p.drawText(frame, Qt::AlignCenter, QStringLiteral("\u263A"));
  font.setPixelSize(20);
  p.setFont(font);
  p.drawText(frame.adjusted(0, 8, -10, 0), Qt::AlignTop | Qt::AlignRight, QString::fromUtf8(corners[step]));
  const QRectF chip(frame.center().x() - 30, frame.bottom() - 34, 60, 24);
  p.setBrush(kFotocameraBlu);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(chip, 12, 12);
  p.setPen(Qt::white);
  font.setPixelSize(13);
  p.setFont(font);
  p.drawText(chip, Qt::AlignCenter, QString::fromUtf8(angles[step]));
}

}  // namespace orv::ui
