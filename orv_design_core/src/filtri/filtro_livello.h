#pragma once

// The kinds of layer filter, in their stored order.

#include <QString>
#include <optional>

namespace orv {

enum class FiltroLivello { puntini, sfoca, mosso, grana };

// "FiltroLivello." followed by the value's name.
QString nomeFiltroLivello(FiltroLivello filtro);
std::optional<FiltroLivello> filtroLivelloDaNome(const QString& nome);

}  // namespace orv
