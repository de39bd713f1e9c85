#include "orv_design_core/src/id_unico.h"

#include <atomic>
#include <chrono>

namespace orv {

namespace {

// Numbers this far above any millisecond clock come from damaged files; following them
// would only risk overflowing the counter.
constexpr std::int64_t kMassimoSeguito = std::int64_t{1} << 60;

// A project decodes on a worker (raising the counter past its ids) while the editor makes
// ids of its own: the counter is shared by threads.
std::atomic<std::int64_t>& ultimo() {
  static std::atomic<std::int64_t> last = 0;
  return last;
}

std::int64_t oraMs() {
  using namespace std::chrono;
  const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  // Rounds towards minus infinity, also before the epoch.
  return us >= 0 ? us / 1000 : -((-us + 999) / 1000);
}

}  // namespace

QString idUnico(const QString& prefix) {
  return idUnicoAlle(prefix, oraMs());
}

QString idUnicoAlle(const QString& prefix, std::int64_t nowMs) {
  std::atomic<std::int64_t>& last = ultimo();
  std::int64_t seen = last.load();
  std::int64_t n = 0;
  do {
    n = nowMs > seen ? nowMs : seen + 1;
  } while (!last.compare_exchange_weak(seen, n));
  return prefix + QLatin1Char('_') + QString::number(n);
}

std::optional<std::int64_t> numeroDiIdUnico(const QString& id) {
  const qsizetype sep = id.lastIndexOf(QLatin1Char('_'));
  if (sep < 0 || sep + 1 >= id.size()) return std::nullopt;
  const QStringView cifre = QStringView(id).mid(sep + 1);
  for (QChar c : cifre) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  const qlonglong n = cifre.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

void idUnicoDopo(const QString& id) {
  const auto n = numeroDiIdUnico(id);
  if (!n || *n > kMassimoSeguito) return;
  std::atomic<std::int64_t>& last = ultimo();
  std::int64_t seen = last.load();
  while (*n > seen && !last.compare_exchange_weak(seen, *n)) {
  }
}

}  // namespace orv
