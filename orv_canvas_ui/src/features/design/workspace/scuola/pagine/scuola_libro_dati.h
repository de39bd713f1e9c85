#pragma once

// The course's fixed structure: six stages of lesson pages, 47 pages in all, the place of a
// page in it, the moves over it and the book's state (where it is, which stages the path
// shows unfolded, whether the path lies over the page, whether the notebook is open). What
// a page holds is looked up by its key elsewhere.

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace orv::ui {

// The kind of exercise of a page, shown only while the page has no content yet.
enum class ProvaPagina { ricalco, disegnoCoach, macchinetta, manichino, domande };

struct PaginaScuola {
  // "1.1": the stage's number, a dot and the page's number in it ("1.10" follows "1.9").
  QString chiave;
  // "scuola_libro.p1_1".
  QString titolo;
  // The title key and "_cosa".
  QString cosa;
  ProvaPagina prova = ProvaPagina::ricalco;

  static PaginaScuola di(const QString& chiave, ProvaPagina prova);
};

struct TappaScuola {
  QString id;
  // "scuola_libro.t_" and the id.
  QString titolo;
  // The title key and "_cosa".
  QString cosa;
  // Never empty.
  std::vector<PaginaScuola> pagine;
};

// The stages of the course in order.
const std::vector<TappaScuola>& corsoScuola();

struct PosizioneLibro {
  int tappa = 0;
  int pagina = 0;

  friend bool operator==(const PosizioneLibro&, const PosizioneLibro&) = default;
  // "PosizioneLibro(2, 1)".
  QString testo() const;
};

class NavigazioneLibro {
 public:
  explicit NavigazioneLibro(std::vector<TappaScuola> tappe) : tappe_(std::move(tappe)) {}

  const std::vector<TappaScuola>& tappe() const { return tappe_; }
  // The first page whose key is exactly the text; none when no page has it.
  std::optional<PosizioneLibro> trova(const QString& chiave) const;
  // The next page; the last page of the last stage stays where it is.
  PosizioneLibro avanti(PosizioneLibro p) const;
  // The page before; the first page of the first stage stays where it is.
  PosizioneLibro indietro(PosizioneLibro p) const;
  int totalePagine() const;
  // The page's number in the whole book, from 1.
  int numeroPagina(PosizioneLibro p) const;
  const PaginaScuola& pagina(PosizioneLibro p) const;
  const TappaScuola& tappa(PosizioneLibro p) const { return tappe_.at(static_cast<std::size_t>(p.tappa)); }

 private:
  std::vector<TappaScuola> tappe_;
};

// The book's state; every change makes a new one.
struct _StatoLibro {
  PosizioneLibro posizione{};
  std::set<int> aperte{0};
  bool scalaAperta = false;
  bool quadernoAperto = false;

  // The page, its stage unfolded (none folded), the path overlay and the notebook closed.
  _StatoLibro vai(PosizioneLibro p) const;
  _StatoLibro apriChiudiTappa(int tappa) const;
  _StatoLibro conScala(bool v) const;
  // Opening or closing the notebook also closes the path overlay.
  _StatoLibro conQuaderno(bool v) const;

  friend bool operator==(const _StatoLibro&, const _StatoLibro&) = default;
};

}  // namespace orv::ui

template <>
struct std::hash<orv::ui::PosizioneLibro> {
  std::size_t operator()(const orv::ui::PosizioneLibro& p) const noexcept {
    return std::hash<int>()(p.tappa) * 31u + std::hash<int>()(p.pagina);
  }
};
