#pragma once

// The learning path: from the stored votes, how many pages are done, the page to do now,
// the weakest page to redo and the best stage; and the panel that shows it as a card above
// the ladder of stages and pages, with the notebook's row.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"

class QVBoxLayout;

namespace orv::ui {

struct VotoPagina {
  PaginaScuola pagina;
  int voto = 0;
};

struct VotoTappa {
  TappaScuola tappa;
  // From 1.
  int numero = 0;
  int voto = 0;
};

struct PercorsoScuola {
  int fatte = 0;
  int disponibili = 0;
  std::optional<PaginaScuola> adesso;
  std::optional<VotoPagina> rifai;
  std::optional<VotoTappa> forte;
};

// The mean of the page's exercise votes and its coach vote, halves upward; none without any.
std::optional<int> votoPagina(const ProgressoPagina& progresso);

PercorsoScuola calcolaPercorso(const std::vector<TappaScuola>& tappe,
                               const std::function<bool(const PaginaScuola&)>& fatta,
                               const std::function<const ProgressoPagina&(const QString&)>& progresso,
                               const ContenutoDi& contenuto = {});

// The summary card.
class SchedaPercorso : public QWidget {
  Q_OBJECT
 public:
  SchedaPercorso(const PercorsoScuola& percorso, std::uint32_t colore,
                 std::function<void(const PaginaScuola&)> vaiAPagina, std::function<void()> apriQuaderno,
                 QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double quota_ = 0;
  std::uint32_t colore_;
};

// The path panel: header, card, the notebook's row, then the stages and their pages.
class ScalaPercorso : public QWidget {
  Q_OBJECT
 public:
  struct Ingressi {
    const std::vector<TappaScuola>* tappe = nullptr;
    PosizioneLibro posizione{};
    std::uint32_t colore = 0;
    std::set<int> aperte{};
    std::function<void(PosizioneLibro)> vai{};
    std::function<void(int)> apriChiudiTappa{};
    std::set<QString> fatte{};
    PercorsoScuola percorso{};
    std::function<void()> apriQuaderno{};
    bool quadernoAperto = false;
    // Only while the panel lies over the page.
    std::function<void()> chiudi{};
    ContenutoDi contenuto{};
  };

  explicit ScalaPercorso(Ingressi ingressi, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool sopra_ = false;
};

}  // namespace orv::ui
