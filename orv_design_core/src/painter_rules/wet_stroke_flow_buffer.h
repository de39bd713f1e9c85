#pragma once

// The colours of the last wet stamps laid, so a wet stroke also drags its own fresh paint.

#include <QColor>
#include <QPointF>
#include <deque>
#include <optional>

namespace orv {

class WetStrokeFlowBuffer {
 public:
  static constexpr int kMaxEntries = 128;

  struct Entry {
    QPointF position;
    // Always opaque.
    QColor color;
  };

  // Remembers one stamp unless its alpha rounds to 3/255 or less; the oldest entry goes
  // past 128.
  void record(QPointF position, const QColor& color);
  // The mix of the remembered stamps within 32 units, weighted by 1 - d²/1024; none when
  // nothing lies near enough.
  std::optional<QColor> sampleNear(QPointF position) const;
  void clear() { entries_.clear(); }

  // Oldest first.
  const std::deque<Entry>& entries() const { return entries_; }

 private:
  std::deque<Entry> entries_;
};

}  // namespace orv
