#pragma once

// The gallery show settings of a finished work, as three rows of its detail panel: the
// line the show prints with it, the category it is filed under and whether the show gives
// its AI text. Each change is written to the work's row and the screen reloads.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"

namespace orv::ui {

class _PortfolioMostraScheda {
 public:
  explicit _PortfolioMostraScheda(_PortfolioWorkspaceState& state) : s_(state) {}

  // Show line, category, AI switch.
  std::vector<QWidget*> _righeMostra(const Json& row);
  QWidget* _azioneConValore(const QString& icon, const QString& title, const QString& value,
                            std::function<void()> onTap, const QString& key);

  static QCoro::Task<> _cambiaRigaMostra(_PortfolioWorkspaceState& state, QString id, QString current);
  static QCoro::Task<> _scegliCategoria(_PortfolioWorkspaceState& state, QString id, QString current);
  static QCoro::Task<> _cambiaTestoAi(_PortfolioWorkspaceState& state, QString id, bool on);

  // A category id from its typed name: lower case, runs of blanks as one "_", then only
  // ASCII letters, digits and "_" kept.
  static QString idDaNome(const QString& name);
  // The marker the category sheet answers for a new category.
  static QString nuovaCategoria() { return QString(QChar(u'\0')) + QStringLiteral("nuova"); }

 private:
  _PortfolioWorkspaceState& s_;
};

}  // namespace orv::ui
