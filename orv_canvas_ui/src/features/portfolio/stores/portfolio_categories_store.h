#pragma once

// The gallery categories finished works are filed under, with a label each, kept in the
// storage namespace's preferences beside a tombstone index that hides deleted ids.

#include <QMap>
#include <QString>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/stores/library_place.h"

namespace orv::ui {

class PortfolioCategoriesStore {
 public:
  // The ids in the order shown, without deleted ones; ["general"] when none is left or the
  // stored list cannot be read.
  static std::vector<QString> loadCategoryIds(const LibraryPlace& place);
  // Id → label, without deleted ids; empty when the stored map cannot be read.
  static QMap<QString, QString> loadCategoryLabels(const LibraryPlace& place);
  // Stores the ids and the labels; categories never move libraryRevision.
  static Status saveCategories(const LibraryPlace& place, const std::vector<QString>& ids,
                               const QMap<QString, QString>& labels);
  // Appends the id when it is new, sets its label and marks it live, so a deletion made
  // earlier on any device no longer hides it.
  static Status addCategory(const LibraryPlace& place, const QString& id, const QString& label);
};

}  // namespace orv::ui
