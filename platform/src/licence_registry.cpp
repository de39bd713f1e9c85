#include "platform/src/licence_registry.h"

#include <QMutex>
#include <QMutexLocker>

namespace orv {
namespace {

struct Registered {
  QMutex mutex;
  std::vector<LicenceRegistry::Collector> collectors;
};

Registered& registered() {
  static Registered r;
  return r;
}

}  // namespace

void LicenceRegistry::addCollector(Collector collector) {
  if (!collector) return;
  Registered& r = registered();
  const QMutexLocker lock(&r.mutex);
  r.collectors.push_back(std::move(collector));
}

std::vector<LicenceEntry> LicenceRegistry::collect() {
  std::vector<Collector> collectors;
  {
    Registered& r = registered();
    const QMutexLocker lock(&r.mutex);
    collectors = r.collectors;
  }
  std::vector<LicenceEntry> entries;
  for (const Collector& collector : collectors)
    for (LicenceEntry& entry : collector()) entries.push_back(std::move(entry));
  return entries;
}

QStringList LicenceRegistry::packages(const std::vector<LicenceEntry>& entries) {
  QStringList names;
  for (const LicenceEntry& entry : entries)
    for (const QString& name : entry.packages)
      if (!names.contains(name)) names << name;
  names.sort(Qt::CaseInsensitive);
  return names;
}

void LicenceRegistry::resetForTest() {
  Registered& r = registered();
  const QMutexLocker lock(&r.mutex);
  r.collectors.clear();
}

}  // namespace orv
