#pragma once

// ImagePixelPreview: one temporary image shown in place of one image element's pixels
// while a photo panel previews an edit. The editor keeps one and every painter borrows it.

#include <QImage>
#include <QString>
#include <optional>

#include "platform/src/base/change_notifier.h"

namespace orv {

class ImagePixelPreview : public ChangeNotifier {
 public:
  // Shows image for the element id, replacing any earlier preview.
  void show(const QString& id, const QImage& image);
  // While on, previews give way to the element's own pixels (hold to compare).
  void showOriginal(bool on);
  // Forgets the preview; notifies only when there was something to forget.
  void clear();

  // The preview of that element, none when another element is previewed, nothing is, or
  // the original is being shown.
  std::optional<QImage> imageFor(const QString& id) const;

  const std::optional<QString>& targetId() const { return targetId_; }
  bool showingOriginal() const { return showingOriginal_; }

 private:
  std::optional<QString> targetId_;
  std::optional<QImage> image_;
  bool showingOriginal_ = false;
};

}  // namespace orv
