#pragma once

// The question pane of a lesson page: one question at a time, answered by tapping one of its
// answers, by finding a part on a machine or by placing a design on the body. The first right
// answer solves a question; each wrong try before it lowers its vote, which goes to the
// page's progress under the question's index.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace orv::ui {

class StatoProgressi;
struct PosaCorpoStato;

// 100 at the first try, 30 less for each wrong one, never below 10.
int votoDomanda(int errori);

// Where the learner is in a page's questions: tries, last answers and solved questions.
class StatoDomande : public ChangeNotifier {
 public:
  int indice() const { return indice_; }
  int erroriDi(int domanda) const;
  std::optional<int> sceltaDi(int domanda) const;
  bool risolta(int domanda) const { return risolte_.contains(domanda); }
  const std::set<int>& risolte() const { return risolte_; }

  void vai(int indice);
  // The answer tried on the shown question: its vote when it solves it, none for a wrong
  // try or a question already solved (which changes nothing).
  std::optional<int> scegli(int risposta, int giusta);

 private:
  int indice_ = 0;
  std::map<int, int> errori_;
  std::map<int, int> scelte_;
  std::set<int> risolte_;
};

class ScuolaDomande : public QWidget {
  Q_OBJECT
 public:
  struct Ingressi {
    std::vector<Domanda> domande{};
    std::uint32_t colore = 0;
    QString pagina{};
    StatoProgressi* progressi = nullptr;
  };

  explicit ScuolaDomande(Ingressi ingressi, QWidget* parent = nullptr);
  ~ScuolaDomande() override;

  StatoDomande& stato() { return stato_; }
  const Ingressi& ingressi() const { return in_; }
  // The answer tried on the shown question (a choice, a part, or for a body question its
  // right answer or the one after it).
  void _scegli(int risposta);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void aggiorna();
  QWidget* areaDiScelta(const Domanda& domanda, int i);
  QWidget* areaTrova(const Domanda& domanda, int i);
  QWidget* areaPosa(const Domanda& domanda, int i);
  // One explanation box per question of the page that passes the filter, in page order.
  std::vector<QWidget*> _spiegazioni(bool (*filtro)(const Domanda&)) const;
  std::optional<int> _meglio(int indice) const;

  Ingressi in_;
  StatoDomande stato_;
  AliveToken progressiVivi_;
  ChangeNotifier::ListenerId ascoltoProgressi_ = 0;
  ListenerSubscription ascoltoStato_;
  QVBoxLayout* colonna_ = nullptr;
  QWidget* contenuto_ = nullptr;
  // The shown question and whether it was solved when its area was made: a body area
  // keeps its placement while neither changes.
  std::optional<std::pair<int, bool>> mostrata_;
  // Each body question's placements, kept when its area is made again locked.
  std::map<int, std::shared_ptr<PosaCorpoStato>> pose_;
};

}  // namespace orv::ui
