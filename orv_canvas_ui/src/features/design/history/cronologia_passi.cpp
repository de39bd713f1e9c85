#include "orv_canvas_ui/src/features/design/history/cronologia_passi.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

int passiDaTenere(std::int64_t budgetBytes, std::int64_t footprintBytes) {
  constexpr int kMin = CanvasHistoryManager::kMinLimit;
  if (budgetBytes <= 0) return kMin;
  const double budget = double(budgetBytes);
  const double cap = std::clamp(std::round(budget / 1048576.0 * 0.36), double(kMin),
                                double(CanvasHistoryManager::kMaxLimit));
  const double free = std::clamp((budget - double(footprintBytes)) / budget, 0.0, 1.0);
  if (!(free > 0.15)) return kMin;
  return int(std::round((free - 0.15) / 0.85 * (cap - kMin) + kMin));
}

QString tipoPassoText(TipoPasso tipo) {
  switch (tipo) {
    case TipoPasso::tratto:
      return QStringLiteral("TipoPasso.tratto");
    case TipoPasso::testo:
      return QStringLiteral("TipoPasso.testo");
    case TipoPasso::immagine:
      return QStringLiteral("TipoPasso.immagine");
    case TipoPasso::livello:
      return QStringLiteral("TipoPasso.livello");
    case TipoPasso::modifica:
      break;
  }
  return QStringLiteral("TipoPasso.modifica");
}

namespace {

PassoCronologia rowOf(const CanvasHistEntry& entry, bool annullato) {
  auto [chiave, tipo] = descriviPasso(entry);
  return PassoCronologia{std::move(chiave), tipo, annullato, entry.layerId};
}

}  // namespace

std::pair<QString, TipoPasso> descriviPasso(const CanvasHistEntry& entry) {
  if (entry.command) {
    const CanvasCommandKindRow& row = kindRow(entry.command->kind());
    return {QString::fromLatin1(row.labelKey), row.tipo};
  }
  return {QStringLiteral("design.cronologia_modifica"), TipoPasso::modifica};
}

std::vector<PassoCronologia> passiDellaCronologia(const std::vector<CanvasHistEntry>& undo,
                                                  const std::vector<CanvasHistEntry>& redo) {
  std::vector<PassoCronologia> out;
  out.reserve(undo.size() + redo.size());
  for (const CanvasHistEntry& entry : undo) out.push_back(rowOf(entry, false));
  for (auto it = redo.rbegin(); it != redo.rend(); ++it) out.push_back(rowOf(*it, true));
  return out;
}

}  // namespace orv::ui
