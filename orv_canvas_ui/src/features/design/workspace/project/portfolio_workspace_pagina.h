#pragma once

// The portfolio page: wide (at least 720 px) with a side bar of sections and a detail
// column, or narrow with section pills and the detail as a bottom sheet over a veil; the
// header with the section's main action and the "more" menu, the tool row of search,
// filters, count and cloud pill, and the selection bar.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"

class QLineEdit;

namespace orv::ui {

class PortfolioLista;

class _PortfolioPagina final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWideFrom = 720;

  _PortfolioPagina(_PortfolioWorkspaceState& state, std::function<void()> onBack,
                   std::function<void(WorkspaceMegaSection)> onSection, QWidget* parent = nullptr);

  static bool wide(int width) { return width >= kWideFrom; }
  // Builds the page again from the state.
  void ricostruisci();

  // An entry of the "more" menu: a divider has no action.
  struct VoceMenu {
    QString chiave;
    QString testo;
    bool divisore = false;
    std::function<void()> azione;
  };
  std::vector<VoceMenu> _vociMenuAltro(bool wide);
  // The period menu and the group menu: the value each entry carries, with its text.
  std::vector<std::pair<QString, QString>> _vociPeriodo() const;
  std::vector<std::pair<QString, QString>> _vociGruppo() const;
  void _sceltaGruppo(const QString& value);
  QString _conta() const;
  QString _nomeGruppo(const QString& pileId) const;

  // State changes of the page's controls.
  void _cambiaVoce(PortfolioVoce voce);
  void _cambiaRicerca(const QString& text);
  void _scegli(const _Scelta& scelta);
  void _chiudiDettaglio();
  void _cambiaSelezione(const QString& id);
  void _fineSelezione();

  PortfolioLista* lista() const { return list_; }
  QLineEdit* ricerca() const { return search_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* _barraVoci();
  QWidget* _pilloleVoci();
  QWidget* _intestazione(bool wide);
  QWidget* _rigaStrumenti(bool wide);
  QWidget* _barraSelezione();
  QWidget* _colonnaCentrale(bool wide);
  void _apriMenu(QWidget* anchor, std::vector<VoceMenu> voci);

  _PortfolioWorkspaceState& s_;
  std::function<void()> onBack_;
  std::function<void(WorkspaceMegaSection)> onSection_;
  QPointer<QWidget> frame_;
  QLineEdit* search_;
  PortfolioLista* list_ = nullptr;
  bool lastWide_ = true;
  ListenerSubscription openingWatch_;
};

}  // namespace orv::ui
