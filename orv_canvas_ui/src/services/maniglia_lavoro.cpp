#include "orv_canvas_ui/src/services/maniglia_lavoro.h"

#include <algorithm>

namespace orv::ui {
namespace {

constexpr std::int64_t kFuturoTolleratoUs = 30LL * 60 * 1'000'000;
constexpr std::int64_t kEtaMassimaUs = 24LL * 3600 * 1'000'000;

}  // namespace

QString tipoLavoroName(TipoLavoro tipo) {
  switch (tipo) {
    case TipoLavoro::meshImmagine:
      return QStringLiteral("meshImmagine");
    case TipoLavoro::meshTesto:
      return QStringLiteral("meshTesto");
    case TipoLavoro::jobImmagine:
      break;
  }
  return QStringLiteral("jobImmagine");
}

QString faseLavoroName(FaseLavoro fase) {
  return fase == FaseLavoro::preview ? QStringLiteral("preview") : QStringLiteral("refine");
}

std::optional<FaseLavoro> faseLavoroFromName(const QString& name) {
  if (name == QStringLiteral("preview")) return FaseLavoro::preview;
  if (name == QStringLiteral("refine")) return FaseLavoro::refine;
  return std::nullopt;
}

std::int64_t ManigliaLavoro::etaA(std::int64_t nowMicros) const {
  return std::max<std::int64_t>(0, nowMicros - startedAt);
}

ManigliaLavoro ManigliaLavoro::ripartita(std::int64_t nowMicros, const QString& newId) const {
  return {newId, tipo, nowMicros, FaseLavoro::refine, label, multi};
}

bool ManigliaLavoro::nataNelFuturo(std::int64_t nowMicros) const {
  return startedAt - nowMicros > kFuturoTolleratoUs;
}

bool ManigliaLavoro::troppoVecchiaA(std::int64_t nowMicros) const {
  return nataNelFuturo(nowMicros) || nowMicros - startedAt >= kEtaMassimaUs;
}

QString ManigliaLavoro::toString() const {
  return QStringLiteral("ManigliaLavoro(") + id + QStringLiteral(", ") + tipoLavoroName(tipo) +
         QStringLiteral(", ") + (fase ? faseLavoroName(*fase) : QStringLiteral("-")) + QStringLiteral(")");
}

bool ManiglieInCorso::prendi(const QString& id) {
  if (id.isEmpty() || contiene(id)) return false;
  ids_.push_back(id);
  return true;
}

void ManiglieInCorso::rilascia(const QString& id) {
  std::erase(ids_, id);
}

bool ManiglieInCorso::contiene(const QString& id) const {
  return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

}  // namespace orv::ui
