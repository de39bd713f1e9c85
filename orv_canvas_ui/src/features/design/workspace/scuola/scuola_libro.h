#pragma once

// The course book of the learning section. For now it holds what the section hands it
// (the accent, the course table, the notebook and progress archives, the coach and the
// progress sync) and shows the notebook for the first page.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_progressi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_quaderno_dati.h"

namespace orv::ui {

class CoachScuolaAnalizza;
class QuadernoScuola;

struct PaginaScuola {
  // "1.1": the stage's number, a dot and the page's number in it.
  QString chiave;
  // "scuola_libro.p1_1".
  QString titolo;
  // The title key and "_cosa".
  QString cosa;

  static PaginaScuola di(const QString& chiave);
};

struct TappaScuola {
  QString id;
  // "scuola_libro.t_" and the id.
  QString titolo;
  QString cosa;
  std::vector<PaginaScuola> pagine;
};

// The stages of the course in order.
const std::vector<TappaScuola>& corsoScuola();
// The page of a key; none when no stage holds it.
const PaginaScuola* paginaDi(const std::vector<TappaScuola>& tappe, const QString& chiave);

class ScuolaLibro : public QWidget {
  Q_OBJECT
 public:
  ScuolaLibro(std::uint32_t colore, std::vector<TappaScuola> tappe, ArchivioQuadernoFile quaderno,
              ArchivioTestoFile progressi, std::shared_ptr<const CoachScuolaAnalizza> coach,
              SincronizzaProgressi sincronizza, QWidget* parent = nullptr);
  ~ScuolaLibro() override;

  std::uint32_t colore() const { return colore_; }
  const std::vector<TappaScuola>& tappe() const { return tappe_; }
  const ArchivioQuadernoFile& archivioQuaderno() const { return quaderno_; }
  StatoProgressi& progressi() { return *progressi_; }
  const std::shared_ptr<const CoachScuolaAnalizza>& coach() const { return coach_; }
  const SincronizzaProgressi& sincronizza() const { return sincronizza_; }
  const QString& paginaCorrente() const { return pagina_; }
  QuadernoScuola* quadernoAperto() const { return aperto_; }

  // The coach's brief for a page key: the page's key, title and what it teaches, or the
  // free brief for none or a key of no page.
  QString _consegna(const std::optional<QString>& pagina) const;

 private:
  std::uint32_t colore_;
  std::vector<TappaScuola> tappe_;
  ArchivioQuadernoFile quaderno_;
  std::unique_ptr<StatoProgressi> progressi_;
  std::shared_ptr<const CoachScuolaAnalizza> coach_;
  SincronizzaProgressi sincronizza_;
  QString pagina_;
  QuadernoScuola* aperto_ = nullptr;
};

}  // namespace orv::ui
