#pragma once

// The stencil camera's two bars: the header (close, the mode's name and hint, torch and
// settings) and the bottom bar (the mode strip, the gallery button with its badge, the
// shutter, the clip and flip buttons), with the round button and the pill both use.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace orv {
class Haptics;
}

namespace orv::ui {

enum class StencilArToolMode { guides, scan3d, tattooLive, instagramShot, finalPhoto };

// "StencilArToolMode." and the value's name; the name alone for keys.
QString stencilArToolModeName(StencilArToolMode mode);

inline const QColor kFotocameraBlu(0x25, 0x63, 0xEB);
inline const QColor kFotocameraAmbra(0xF5, 0x9E, 0x0B);

struct FotocameraStile {
  // The style sheet of the camera's pills: fully rounded ends on a dark veil.
  static QString pillola(const QString& selector);
};

// A small round button with a tooltip; filled with its colour while active, faded when it
// has no callback.
class FotocameraTondo final : public QToolButton {
  Q_OBJECT
 public:
  FotocameraTondo(const QString& glyph, const QString& tooltip, QWidget* parent = nullptr);
  void mostra(const QString& glyph, std::function<void()> onTap, bool active, QColor activeFill,
              std::optional<QColor> iconColour = std::nullopt);

 private:
  std::function<void()> onTap_;
};

struct FotocameraTestataDati {
  QString modeName;
  std::optional<QString> phrase;
  std::function<void()> onClose;
  bool torchOn = false;
  std::function<void()> onTorch;
  std::function<void()> onSettings;
  bool showControls = true;
};

class FotocameraTestata final : public QWidget {
  Q_OBJECT
 public:
  explicit FotocameraTestata(QWidget* parent = nullptr);
  void mostra(FotocameraTestataDati dati);

 private:
  FotocameraTestataDati dati_;
  FotocameraTondo* close_ = nullptr;
  QLabel* phrase_ = nullptr;
  FotocameraTondo* torch_ = nullptr;
  FotocameraTondo* settings_ = nullptr;
};

struct StencilCameraBottomBarDati {
  StencilArToolMode mode = StencilArToolMode::guides;
  std::function<void(StencilArToolMode)> onMode;
  std::function<void()> onShutter;
  std::function<void()> onGallery;
  int galleryCount = 0;
  int processingCount = 0;
  double bottomInset = 0;
  std::function<void()> onFlip;
  bool showFlip = true;
  std::optional<QByteArray> newestPicture;
  bool busy = false;
  bool recording = false;
  bool scanning = false;
  std::function<void()> onVideo;
};

class StencilCameraBottomBar final : public QWidget {
  Q_OBJECT
 public:
  // The strip's modes, in order.
  static constexpr StencilArToolMode kStriscia[3] = {StencilArToolMode::guides, StencilArToolMode::scan3d,
                                                     StencilArToolMode::finalPhoto};

  StencilCameraBottomBar(Haptics& haptics, QWidget* parent = nullptr);
  void mostra(StencilCameraBottomBarDati dati);

  // A mode other than the current one: a selection tick and the mode callback.
  void _select(StencilArToolMode mode);
  // The end of a horizontal drag over the strip at that velocity (logical px per second).
  void _swipe(double velocity);
  // The badge's colour, or none without items.
  std::optional<QColor> badgeColour() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _advance(int step);

  Haptics& haptics_;
  StencilCameraBottomBarDati dati_;
  QWidget* strip_ = nullptr;
  QToolButton* segments_[3] = {};
  QToolButton* gallery_ = nullptr;
  QLabel* badge_ = nullptr;
  QToolButton* shutter_ = nullptr;
  FotocameraTondo* video_ = nullptr;
  FotocameraTondo* flip_ = nullptr;
  QByteArray shownPicture_;
  double dragStartX_ = 0;
  qint64 dragStartMs_ = 0;
};

}  // namespace orv::ui
