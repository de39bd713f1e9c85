#pragma once

// The names of the groups the artist stacks drafts into, kept in the storage namespace's
// preferences beside a tombstone index that hides groups deleted on any device.

#include <QMap>
#include <QSet>
#include <QString>

#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"

namespace orv::ui {

class DraftPilesStore {
 public:
  // Group id → name, without deleted ids; empty when the stored map cannot be read.
  static QMap<QString, QString> loadNames(const LibraryPlace& place);
  // Stores the names and counts the change in libraryRevision.
  static Status saveNames(const LibraryPlace& place, const QMap<QString, QString>& names);
  // Names the group (which makes it), or with a blank name deletes it; the name it
  // already has writes nothing.
  static Status rename(const LibraryPlace& place, const QString& name, const QString& pileId);
  // A group with no name writes nothing.
  static Status remove(const LibraryPlace& place, const QString& pileId);
  // Deletes the groups no visible draft uses; only with `permesso`, which the portfolio
  // grants after its first complete pull (before it, drafts from other devices may be
  // missing still).
  static Status pruneMissing(const LibraryPlace& place, const QSet<QString>& inUse, bool permesso);
  // A tombstone for a deleted group, a live marker for a named one.
  static Status _segnaLapide(const LibraryPlace& place, const QString& pileId, bool dead);
};

}  // namespace orv::ui
