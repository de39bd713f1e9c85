#pragma once

// The course book of the learning section: the page the learner is on (or the notebook)
// and the learning path beside it on a wide screen or over it on a narrow one. It owns
// the book's state and the progress store, remembers the last page across runs and
// writes the briefs the coach receives.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno_dati.h"
#include "platform/src/base/change_notifier.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class CoachScuolaAnalizza;
class QuadernoScuola;
class ScalaPercorso;
class _PaginaLibro;

inline constexpr int kLibroLargo = 760;
inline constexpr int kScalaLarga = 290;

class ScuolaLibro : public QWidget {
  Q_OBJECT
 public:
  struct Servizi {
    TimerService& timers;
    // Where the last page shown is remembered; none remembers nothing.
    std::shared_ptr<Preferences> preferenze{};
    ContenutoDi contenuto{};
  };

  ScuolaLibro(std::uint32_t colore, std::vector<TappaScuola> tappe, ArchivioQuadernoFile quaderno,
              ArchivioTestoFile progressi, std::shared_ptr<const CoachScuolaAnalizza> coach,
              SincronizzaProgressi sincronizza, Servizi servizi, QWidget* parent = nullptr);
  ~ScuolaLibro() override;

  std::uint32_t colore() const { return colore_; }
  const std::vector<TappaScuola>& tappe() const { return nav_.tappe(); }
  const NavigazioneLibro& nav() const { return nav_; }
  const ArchivioQuadernoFile& archivioQuaderno() const { return quaderno_; }
  StatoProgressi& progressi() { return *progressi_; }
  const std::shared_ptr<const CoachScuolaAnalizza>& coach() const { return coach_; }
  const SincronizzaProgressi& sincronizza() const { return sincronizza_; }
  const _StatoLibro& stato() const { return stato_; }
  QString paginaCorrente() const { return nav_.pagina(stato_.posizione).chiave; }
  bool largo() const { return width() >= kLibroLargo; }

  // What fills the screen now (one of them), and the path panel when shown.
  _PaginaLibro* paginaLibro() const { return pagina_; }
  QuadernoScuola* quadernoAperto() const { return aperto_; }
  ScalaPercorso* scala() const { return scala_; }

  // Goes to a page and remembers it.
  void _vai(PosizioneLibro posizione);
  // Keys of the pages that count as done, in table order.
  std::set<QString> _fatte() const;
  // The coach's brief for a notebook sheet of a page (or of no page).
  QString _consegna(const std::optional<QString>& pagina) const;
  // The coach's brief for a page's free drawing, with its brief already looked up.
  QString _consegnaLibero(const PaginaScuola& pagina, const QString& consegna) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _riprendi();
  void metti(_StatoLibro nuovo);
  void ricostruisci(bool anchePagina);
  void dispone();
  void lascia(QWidget* vecchio);

  std::uint32_t colore_;
  NavigazioneLibro nav_;
  ArchivioQuadernoFile quaderno_;
  std::shared_ptr<const CoachScuolaAnalizza> coach_;
  SincronizzaProgressi sincronizza_;
  Servizi servizi_;
  std::unique_ptr<StatoProgressi> progressi_;
  ListenerSubscription ascolto_;
  _StatoLibro stato_;
  // What the main pane was built for: rebuilt only when one of them changes.
  std::optional<std::tuple<PosizioneLibro, bool, bool>> costruitoPer_;
  std::optional<bool> largoCostruito_;
  QWidget* principale_ = nullptr;
  _PaginaLibro* pagina_ = nullptr;
  QuadernoScuola* aperto_ = nullptr;
  ScalaPercorso* scala_ = nullptr;
};

}  // namespace orv::ui
