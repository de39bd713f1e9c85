#include "orv_canvas_ui/src/features/portfolio/portfolio_pagina_dati.h"

#include <algorithm>
#include <map>

#include "orv_canvas_ui/src/features/design/state/tattoo_style_catalog.h"
#include "orv_canvas_ui/src/features/portfolio/stores/titolo_recuperato.h"

namespace orv::ui {
namespace {

// Keys in order of first appearance, each with its rows.
class Raccolta {
 public:
  std::vector<Json>& of(const QString& key) {
    for (auto& [k, rows] : groups_) {
      if (k == key) return rows;
    }
    return groups_.emplace_back(key, std::vector<Json>{}).second;
  }
  std::vector<std::pair<QString, std::vector<Json>>>& groups() { return groups_; }

 private:
  std::vector<std::pair<QString, std::vector<Json>>> groups_;
};

}  // namespace

bool PortfolioPaginaDati::risponde(const Json& row, const QString& ricerca) {
  const QString q = ricerca.trimmed().toLower();
  if (q.isEmpty()) return true;
  const QString title = testoDiRiga(row, "title");
  if (title.toLower().contains(q)) return true;
  if (titoloDaMostrare(title).toLower().contains(q)) return true;
  return testoDiRiga(row, "clientName").toLower().contains(q);
}

std::vector<Json> PortfolioPaginaDati::progetti(const std::vector<Json>& rows,
                                                const std::optional<QString>& gruppo,
                                                const QString& ricerca) {
  std::vector<Json> out;
  for (const Json& row : rows) {
    if (!DraftsTimeGroups::clientKeyOf(row).isEmpty()) continue;
    if (gruppo && testoDiRiga(row, "pileId") != *gruppo) continue;
    if (risponde(row, ricerca)) out.push_back(row);
  }
  return out;
}

std::vector<DraftTimeGroup> PortfolioPaginaDati::settimane(const std::vector<Json>& rows,
                                                           const QString& periodo, const QDateTime& now) {
  std::vector<DraftTimeGroup> groups = DraftsTimeGroups::group(rows, now);
  if (periodo == QLatin1String("all")) return groups;
  std::vector<DraftTimeGroup> out;
  for (DraftTimeGroup& group : groups) {
    if (group.key == periodo) out.push_back(std::move(group));
  }
  return out;
}

std::vector<std::pair<QString, std::vector<Json>>> PortfolioPaginaDati::gruppi(
    const std::vector<Json>& rows) {
  Raccolta piles;
  for (const Json& row : rows) {
    const QString pile = testoDiRiga(row, "pileId");
    if (!pile.isEmpty()) piles.of(pile).push_back(row);
  }
  for (auto& [pile, drafts] : piles.groups()) drafts = DraftsTimeGroups::sortByUpdatedDesc(drafts);
  return std::move(piles.groups());
}

std::optional<Json> PortfolioPaginaDati::continua(const std::vector<Json>& rows) {
  if (rows.empty()) return std::nullopt;
  return DraftsTimeGroups::sortByUpdatedDesc(rows).front();
}

std::vector<PortfolioCliente> PortfolioPaginaDati::clienti(const std::vector<Json>& rows,
                                                           const QString& ricerca) {
  Raccolta byKey;
  std::map<QString, QString> names;
  for (const Json& row : rows) {
    const QString key = DraftsTimeGroups::clientKeyOf(row);
    if (key.isEmpty()) continue;
    byKey.of(key).push_back(row);
    const QString name = testoDiRiga(row, "clientName").trimmed();
    if (!name.isEmpty()) names[key] = name;
  }
  std::vector<PortfolioCliente> clients;
  for (auto& [key, drafts] : byKey.groups()) {
    const auto named = names.find(key);
    clients.push_back(
        {key, named != names.end() ? named->second : key, DraftsTimeGroups::sortByUpdatedDesc(drafts)});
  }
  std::stable_sort(clients.begin(), clients.end(), [](const PortfolioCliente& a, const PortfolioCliente& b) {
    const std::optional<QDateTime> ta = DraftsTimeGroups::updatedAtOf(a.ultimo());
    const std::optional<QDateTime> tb = DraftsTimeGroups::updatedAtOf(b.ultimo());
    if (ta && tb) return *ta > *tb;
    if (ta || tb) return ta.has_value();
    return a.nome < b.nome;
  });
  const QString q = ricerca.trimmed().toLower();
  if (q.isEmpty()) return clients;
  std::vector<PortfolioCliente> out;
  for (PortfolioCliente& client : clients) {
    const bool match = client.nome.toLower().contains(q) ||
                       std::any_of(client.bozze.begin(), client.bozze.end(),
                                   [&](const Json& row) { return risponde(row, ricerca); });
    if (match) out.push_back(std::move(client));
  }
  return out;
}

QString PortfolioPaginaDati::meseDi(const Json& row) {
  const std::optional<QDateTime> time = DraftsTimeGroups::updatedAtOf(row);
  if (!time) return {};
  return QStringLiteral("%1-%2").arg(time->date().year()).arg(time->date().month(), 2, 10, QLatin1Char('0'));
}

std::vector<std::pair<QString, std::vector<Json>>> PortfolioPaginaDati::galleriaPerMese(
    const std::vector<Json>& rows, const QString& ricerca) {
  std::map<QString, std::vector<Json>, std::greater<>> months;
  std::vector<Json> undated;
  for (Json& row : DraftsTimeGroups::sortByUpdatedDesc(rows)) {
    if (!risponde(row, ricerca)) continue;
    const QString month = meseDi(row);
    (month.isEmpty() ? undated : months[month]).push_back(std::move(row));
  }
  std::vector<std::pair<QString, std::vector<Json>>> out;
  for (auto& [month, works] : months) out.emplace_back(month, std::move(works));
  if (!undated.empty()) out.emplace_back(QString(), std::move(undated));
  return out;
}

std::vector<std::pair<QString, std::vector<Json>>> PortfolioPaginaDati::riferimentiPerStile(
    const std::vector<Json>& rows, const QString& ricerca) {
  const QString q = ricerca.trimmed().toLower();
  Raccolta styles;
  for (const Json& row : rows) {
    const QString style = testoDiRiga(row, "style");
    if (risponde(row, ricerca) || TattooStyleCatalog::label(style).toLower().contains(q)) {
      styles.of(style).push_back(row);
    }
  }
  const auto& builtIns = TattooStyleCatalog::ids();
  const auto isBuiltIn = [&builtIns](const QString& style) {
    return std::find(builtIns.begin(), builtIns.end(), style) != builtIns.end();
  };
  std::vector<std::pair<QString, std::vector<Json>>> out;
  for (const QString& builtIn : builtIns) {
    for (const auto& group : styles.groups()) {
      if (group.first == builtIn) out.push_back(group);
    }
  }
  for (const auto& group : styles.groups()) {
    if (!isBuiltIn(group.first)) out.push_back(group);
  }
  return out;
}

std::optional<QString> PortfolioPaginaDati::galleriaDellaBozza(const std::vector<Json>& rows,
                                                               const QString& draftId) {
  for (const Json& row : rows) {
    if (testoDiRiga(row, "origineBozza") == draftId) return testoDiRiga(row, "id");
  }
  return std::nullopt;
}

}  // namespace orv::ui
