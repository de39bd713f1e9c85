#pragma once

// How the portfolio draws stored pictures: PNG bytes decoded at the size of their slot in
// device pixels and fitted to it sharply; and the zoom rules of a gallery page (a double
// tap zooms 2.5 times around the finger, or back).

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/src/base/change_notifier.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class PinchZoomArea;
class PortfolioPreviewLoader;
class ReferenceLibraryStore;

class PortfolioPreviewImage : public QWidget {
  Q_OBJECT
 public:
  enum class Fit { cover, contain };

  explicit PortfolioPreviewImage(QWidget* parent = nullptr);

  // The old picture stays on screen until the new bytes are decoded.
  void setBytes(const QByteArray& png);
  void setBackground(QColor colour);
  void setFit(Fit fit);
  // Whether the last bytes decoded.
  bool broken() const { return broken_; }
  const QImage& picture() const { return picture_; }

  // round(max(width, height) × ratio); none below 1.
  static std::optional<int> decodeWidth(QSizeF slot, double devicePixelRatio);
  // The bytes decoded `width` pixels wide (height in proportion), or at their own size.
  static QImage decodeAt(const QByteArray& png, std::optional<int> width);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void decode();

  QByteArray bytes_;
  QColor background_ = Qt::white;
  Fit fit_ = Fit::cover;
  QImage picture_;
  bool broken_ = false;
};

// The grid thumbnail of a draft or a finished work: the picture the loader already holds at
// once, then the loaded one; a placeholder tile while there is none. An empty thumbnail
// loads again when the backfill says one landed; one that shows a picture does not.
class PortfolioThumb : public QWidget {
  Q_OBJECT
 public:
  enum class Stato { segnaposto, caricamento, immagine };

  explicit PortfolioThumb(PortfolioPreviewLoader& loader, QWidget* parent = nullptr);
  ~PortfolioThumb() override;

  // A new id, kind or reload key (the row's signature) loads again; none shows the
  // placeholder and loads nothing.
  void setItem(const std::optional<QString>& id, bool isDraft, bool cover, const QString& reloadKey);
  Stato stato() const { return stato_; }
  int loads() const { return loads_; }
  const PortfolioPreviewImage& image() const { return *image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void load();
  void showBytes(const std::optional<QByteArray>& bytes);

  PortfolioPreviewLoader& loader_;
  PortfolioPreviewImage* image_;
  std::optional<QString> id_;
  bool isDraft_ = false;
  QString reloadKey_;
  Stato stato_ = Stato::segnaposto;
  bool hasBytes_ = false;
  int loads_ = 0;
  // Tells a finished load whether it is still this view's latest.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
  ListenerSubscription backfillWatch_;
};

// A personal reference's thumbnail: its picture covering the slot, nothing (no size) while
// it loads or when there is none.
class ReferenceStyleThumb : public QWidget {
  Q_OBJECT
 public:
  ReferenceStyleThumb(ReferenceLibraryStore& references, QWidget* parent = nullptr);
  void setReference(const QString& id);
  bool hasPicture() const { return !image_->isHidden(); }
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ReferenceLibraryStore& references_;
  PortfolioPreviewImage* image_;
  QString id_;
};

// A reference shown large: its picture contained and centred, zoomed by pinching from half
// to eight times; a large image-unavailable sign when it has none.
class ReferenceAlbumImage : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kMinScale = 0.5;
  static constexpr double kMaxScale = 8;

  ReferenceAlbumImage(ReferenceLibraryStore& references, QWidget* parent = nullptr);
  // Loads again when the row's "id" changes.
  void setEntry(const Json& row);
  bool hasPicture() const { return !picture_.isNull(); }
  const PinchZoomArea& zoom() const { return *zoom_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ReferenceLibraryStore& references_;
  PinchZoomArea* zoom_;
  std::optional<QString> id_;
  QImage picture_;
};

// One page of the gallery show: a work's 2048-px preview contained on a white A4 card,
// pinched from one to six times, zoomed 2.5 times around a double tap and back; `onZoom`
// hears whether it is zoomed after every step.
class GalleryPageImage : public QWidget {
  Q_OBJECT
 public:
  GalleryPageImage(PortfolioPreviewLoader& loader, std::function<void(bool)> onZoom,
                   QWidget* parent = nullptr);
  ~GalleryPageImage() override;

  static constexpr double kMinScale = 1;
  static constexpr double kMaxScale = 6;

  void setProject(const std::optional<QString>& id);
  const QTransform& matrix() const;
  bool loading() const { return loading_; }
  bool hasPicture() const { return !picture_.isNull(); }
  // The card's place: A4 portrait, 16 px from the sides and 8 from top and bottom, centred.
  QRectF cardRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void doubleTap();
  void tellZoom();

  PortfolioPreviewLoader& loader_;
  std::function<void(bool)> onZoom_;
  std::optional<QString> id_;
  QImage picture_;
  bool loading_ = false;
  PinchZoomArea* zoom_;
  std::optional<QPointF> pressed_;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

// The zoom of a gallery page's picture.
class GalleryPageZoom {
 public:
  GalleryPageZoom() = delete;
  static constexpr double kZoomedAbove = 1.01;
  static constexpr double kDoubleTapScale = 2.5;

  // The largest axis scale of the matrix is above 1.01.
  static bool isZoomed(const QTransform& matrix);
  // Back to the identity when zoomed; else 2.5 times around the pressed point (the origin
  // when none was recorded), which stays under the finger.
  static QTransform afterDoubleTap(const QTransform& current, const std::optional<QPointF>& pressed);
};

}  // namespace orv::ui
