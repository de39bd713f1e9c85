#pragma once

// The photos of the client and social photo workspace, newest first, for as long as the
// studio runs: the stencil camera's social shots and the photos imported there. Neither
// the list nor the edits are written to disk.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct InstagramFotoItem {
  // "ig_" + the microseconds of adding; for a batch, + "_" + the position in it.
  QString id{};
  // The photo as taken or imported, never changed.
  QByteArray bytes{};
  QDateTime takenAt{};
  bool share = false;
  bool bookingFinal = false;
  friend bool operator==(const InstagramFotoItem&, const InstagramFotoItem&) = default;
};

class InstagramFotoGalleryNotifier : public StateNotifier<std::vector<InstagramFotoItem>> {
 public:
  InstagramFotoGalleryNotifier() : StateNotifier<std::vector<InstagramFotoItem>>({}) {}

  void addShot(const QByteArray& bytes);
  // One microsecond value for the batch; the last given comes first.
  void addShots(const std::vector<QByteArray>& photos);
  void remove(const QString& id);
  void toggleShare(const QString& id);
  void toggleBookingFinal(const QString& id);

  // The clock the ids and times are read from; tests set their own.
  void setClockForTest(std::function<qint64()> micros) { micros_ = std::move(micros); }

 private:
  qint64 now() const;
  std::function<qint64()> micros_;
};

extern const NotifierProvider<InstagramFotoGalleryNotifier> instagramFotoGalleryProvider;

}  // namespace orv::ui
