#pragma once

// The detail panels of the portfolio screen: a gallery work, a draft and a client, with
// their preview, information rows and actions; the rename of an item and the merge of a
// client's drafts into one, undone from its notice.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"

namespace orv::ui {

class _PortfolioPagina;
struct PortfolioCliente;

class _PortfolioDettaglio {
 public:
  _PortfolioDettaglio(_PortfolioWorkspaceState& state, _PortfolioPagina& page) : s_(state), page_(page) {}

  // An empty box when the chosen item is gone.
  QWidget* _dettaglio(const _Scelta& scelta);
  static std::optional<Json> _trova(const std::vector<Json>& rows, const QString& id);

  // Renames the item unless the answer is none, empty or the title shown.
  static QCoro::Task<> _rinomina(_PortfolioWorkspaceState& state, QString id, bool isDraft, QString shown);
  // Merges the client's other drafts, oldest first, into its newest one.
  static QCoro::Task<> _unisciDelCliente(_PortfolioWorkspaceState& state, PortfolioCliente client);

 private:
  QWidget* _dettaglioGalleria(const Json& row);
  QWidget* _dettaglioBozza(const Json& row);
  QWidget* _dettaglioCliente(const PortfolioCliente& client);
  QWidget* _guscio(const std::vector<QWidget*>& body, const std::vector<QWidget*>& footer,
                   const QString& subtitle, const QString& title);
  std::vector<QWidget*> _piede(const QString& secondaryKey, std::function<void()> open,
                               std::function<void()> remove, std::function<void()> secondary,
                               const QString& secondaryLabel);
  QWidget* _azione(const QString& icon, const QString& label, std::function<void()> onTap,
                   const QString& key = {});
  QWidget* _riga(const QString& label, const QString& value, const QString& key = {});
  QWidget* _anteprima(const Json& row, bool isDraft);
  QWidget* _rigaProgettoCliente(const Json& row, bool deletable);

  _PortfolioWorkspaceState& s_;
  _PortfolioPagina& page_;
};

}  // namespace orv::ui
