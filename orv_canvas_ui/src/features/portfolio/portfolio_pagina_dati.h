#pragma once

// The lists of the portfolio screen, made from the index rows it loaded: the projects
// section's drafts and weeks, the draft groups, the continue draft, the clients, the gallery
// by month and the references by style, each narrowed by the search text. Pure functions;
// the input lists are never changed.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/stores/drafts_time_groups.h"
#include "platform/src/json/json.h"

namespace orv::ui {

// A client of the clients section: its key (DraftsTimeGroups::clientKeyOf), its shown name
// and its drafts, newest first.
struct PortfolioCliente {
  QString chiave;
  QString nome;
  std::vector<Json> bozze;
  const Json& ultimo() const { return bozze.front(); }
};

class PortfolioPaginaDati {
 public:
  PortfolioPaginaDati() = delete;

  // The search (trimmed, any case) is in the title as stored or as shown, or in the client
  // name; a blank search matches every row.
  static bool risponde(const Json& row, const QString& ricerca);
  // The drafts without a client, in input order, of the group (any when none) that match.
  static std::vector<Json> progetti(const std::vector<Json>& rows,
                                    const std::optional<QString>& gruppo = std::nullopt,
                                    const QString& ricerca = {});
  // All period groups for "all", else only the one of that key (none when it has no draft).
  static std::vector<DraftTimeGroup> settimane(const std::vector<Json>& rows,
                                               const QString& periodo = QStringLiteral("all"),
                                               const QDateTime& now = QDateTime::currentDateTime());
  // Group id → its drafts newest first, groups in order of first appearance.
  static std::vector<std::pair<QString, std::vector<Json>>> gruppi(const std::vector<Json>& rows);
  static std::optional<Json> continua(const std::vector<Json>& rows);
  // Clients with a dated newest draft first (newest first), then the others by name.
  static std::vector<PortfolioCliente> clienti(const std::vector<Json>& rows, const QString& ricerca = {});
  // Month key ("YYYY-MM", empty for undated) → works newest first; months newest first,
  // the undated last.
  static std::vector<std::pair<QString, std::vector<Json>>> galleriaPerMese(const std::vector<Json>& rows,
                                                                            const QString& ricerca);
  // The built-in styles in catalogue order, then the others as they first appear; rows in
  // input order. A style whose label holds the search keeps all its rows.
  static std::vector<std::pair<QString, std::vector<Json>>> riferimentiPerStile(const std::vector<Json>& rows,
                                                                                const QString& ricerca);
  // The gallery work published from the draft.
  static std::optional<QString> galleriaDellaBozza(const std::vector<Json>& rows, const QString& draftId);
  // The row's month key.
  static QString meseDi(const Json& row);
};

}  // namespace orv::ui
