#pragma once

// Brings the index files a replica keeps into the local preferences: each remote text is
// merged with the local one (or replaces it while "zr_index_merge" is off), and a merge
// that adds something the replica lacks is written back to it.

#include <qcoro/qcorotask.h>

#include <QStringList>

namespace orv::ui {

class CloudProvider;
class TenantPrefs;

class CloudIndexPull {
 public:
  CloudIndexPull() = delete;

  // Nothing while the provider is off; ends quietly without a tenancy. Reads, merges and
  // writes back the texts of the namespace `prefs` are scoped to at its start, whatever it
  // is scoped to later. A read error of the provider ends the pull with that error; keys
  // merged before it stay merged.
  static QCoro::Task<void> pullIndexes(CloudProvider& provider, TenantPrefs& prefs, QStringList keys);
};

}  // namespace orv::ui
