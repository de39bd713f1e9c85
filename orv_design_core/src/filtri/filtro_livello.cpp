#include "orv_design_core/src/filtri/filtro_livello.h"

#include <array>

namespace orv {

namespace {

constexpr std::array<const char*, 4> kNomi{"FiltroLivello.puntini", "FiltroLivello.sfoca",
                                           "FiltroLivello.mosso", "FiltroLivello.grana"};

}  // namespace

QString nomeFiltroLivello(FiltroLivello filtro) {
  return QString::fromLatin1(kNomi[static_cast<size_t>(filtro)]);
}

std::optional<FiltroLivello> filtroLivelloDaNome(const QString& nome) {
  for (size_t i = 0; i < kNomi.size(); ++i) {
    if (nome == QLatin1String(kNomi[i])) return static_cast<FiltroLivello>(i);
  }
  return std::nullopt;
}

}  // namespace orv
