#pragma once

// The licences of the parts the application ships, gathered when a licence page opens.
// Whoever ships something registers a collector once; collectors run only when asked, so
// their texts are read on demand, not at start-up.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orv {

struct LicenceEntry {
  // The packages the text covers, as the page lists them.
  QStringList packages;
  // The text, one paragraph a line.
  QStringList paragraphs;
};

class LicenceRegistry {
 public:
  using Collector = std::function<std::vector<LicenceEntry>()>;

  static void addCollector(Collector collector);
  // Every registered collector's entries, in the order the collectors came.
  static std::vector<LicenceEntry> collect();
  // The package names of all entries, each once, sorted without regard to case.
  static QStringList packages(const std::vector<LicenceEntry>& entries);
  static void resetForTest();
};

}  // namespace orv
