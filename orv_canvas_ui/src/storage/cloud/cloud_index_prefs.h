#pragma once

// The library's index lists as the stores read and write them: JSON texts in the
// namespaced preferences, whose rows are saved so that a deletion is never undone by a
// store that still held the row (tombstones stay until they are 90 days old).
//
// Reads and writes complete at once (the preference store writes before it returns), so a
// load, change and save done in one go cannot interleave with another. A caller that waits
// for something between its load and its save takes the key's turn around all three:
//
//   index.inFila<Status>(key, [&] { return loadChangeAndSave(); });
//
// The turn is not re-entrant: work inside it must not wait for a later turn of that key.

#include <QFuture>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class CloudIndexPrefs {
 public:
  static constexpr const char* kPortfolioEntries = "orv_canvas_portfolio_entries_v1";
  static constexpr const char* kDraftsEntries = "orv_canvas_drafts_entries_v1";
  static constexpr const char* kReferenceLibrary = "orv_canvas_reference_library_v1";
  static constexpr const char* kCategoriesTomb = "orv_canvas_portfolio_categories_tomb_v1";
  static constexpr const char* kPileNamesTomb = "orv_canvas_draft_pile_names_tomb_v1";
  static constexpr const char* kCategories = "orv_canvas_portfolio_categories_v1";
  static constexpr const char* kCategoryLabels = "orv_canvas_portfolio_categories_v1_labels";
  static constexpr const char* kPileNames = "orv_canvas_draft_pile_names_v1";
  // Merge remote index files (true unless stored false); off, a pull replaces.
  static constexpr const char* kMergeSwitch = "zr_index_merge";

  // The eight index keys in the order every pull and push handles them: each stamp list
  // before the object it stamps.
  static const std::array<QString, 8>& chiavi();
  // The two stamp lists, whose live rows are pruned too.
  static bool eListaDiTimbri(const QString& key);

  explicit CloudIndexPrefs(TenantPrefs prefs) : prefs_(std::move(prefs)) {}

  // The stored text of a key; none when absent.
  TenantRead<QString> loadText(const QString& key);
  // The rows of the stored text, without tombstones unless `conLapidi`.
  std::vector<Json> loadRows(const QString& key, bool conLapidi = false);
  // Stores the caller's rows, where a stored row that is later (or an equally late
  // tombstone) stands instead, then the stored tombstones the caller left out; stored live
  // rows the caller left out are dropped. Answers the text stored.
  TenantRead<QString> saveRows(const QString& key, const std::vector<Json>& rows);
  // The ids of the stored tombstones.
  QSet<QString> deadIds(const QString& key);
  // Replaces the id's rows in a stamp list by a live {"id", "updatedAt"} now.
  TenantRead<QString> writeAlive(const QString& key, const QString& id);
  // The same on the pile stamp list with the id's tombstone.
  TenantRead<QString> writeTombstone(const QString& id);

  // Runs `start` in the key's turn (first in, first out per key and namespace).
  template <typename T>
  QFuture<T> inFila(const QString& key, std::function<QFuture<T>()> start) {
    return AtomicWriteQueue::instance().synchronized<T>(filaDi(key), std::move(start));
  }
  QString filaDi(const QString& key) const;

  TenantPrefs& prefs() { return prefs_; }

 private:
  // The rows of a key's stored text. The rows last decoded for each key and namespace are
  // kept for the thread, so a read or save of a text that has not changed since does not
  // decode it again (a screen reads the same indexes several times per reload).
  struct Letto;
  std::shared_ptr<const Letto> righeDi(const QString& key, const std::optional<QString>& text);

  TenantPrefs prefs_;
};

}  // namespace orv::ui
