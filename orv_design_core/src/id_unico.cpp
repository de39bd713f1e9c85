#include "orv_design_core/src/id_unico.h"

#include <chrono>

namespace orv {

namespace {

// Numbers this far above any millisecond clock come from damaged files; following them
// would only risk overflowing the counter.
constexpr std::int64_t kMassimoSeguito = std::int64_t{1} << 60;

std::int64_t& ultimo() {
  static std::int64_t last = 0;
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
  std::int64_t& last = ultimo();
  const std::int64_t n = nowMs > last ? nowMs : last + 1;
  last = n;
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
  std::int64_t& last = ultimo();
  if (*n > last) last = *n;
}

}  // namespace orv
