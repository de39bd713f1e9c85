#pragma once

// One page of the course book: the stage line, the page's title, its body (the lesson, or
// what it will teach while it is in preparation) and the buttons that turn pages with the
// page's number in the whole book between them. Also the page-image table and the bold
// marking of course texts.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_libro_dati.h"

class QPushButton;

namespace orv::ui {

class CoachScuolaAnalizza;
class StatoProgressi;
class _MisuraTesto;

// The illustration names of a page ("cop-1", "1.1-a", …); empty for a page without any.
std::vector<QString> immaginiPaginaScuola(const QString& chiave);
// "packages/orv_canvas_ui/assets/scuola/immagini/<name>.webp".
QString percorsoImmagineScuola(const QString& nome);

struct PezzoGrassetto {
  QString testo;
  bool grassetto = false;
};
// The text cut at every "**": the 2nd, 4th, … pieces bold (an unpaired mark makes the rest
// bold; a leading one gives an empty plain first piece).
std::vector<PezzoGrassetto> testoConGrassetto(const QString& testo);

// What a page without its lesson yet says: what it will teach and its kind of exercise.
class _PaginaInPreparazione : public QWidget {
  Q_OBJECT
 public:
  _PaginaInPreparazione(const PaginaScuola& pagina, std::uint32_t colore, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class _PaginaLibro : public QWidget {
  Q_OBJECT
 public:
  struct Ingressi {
    const NavigazioneLibro* nav = nullptr;
    PosizioneLibro posizione{};
    std::uint32_t colore = 0;
    std::function<void(PosizioneLibro)> vai{};
    StatoProgressi* progressi = nullptr;
    std::shared_ptr<const CoachScuolaAnalizza> coach{};
    std::function<QString(const PaginaScuola&, const QString&)> consegnaLibero{};
    // Only in the narrow layout.
    std::function<void()> apriPercorso{};
  };

  explicit _PaginaLibro(Ingressi ingressi, QWidget* parent = nullptr);

  QPushButton* indietro() const { return indietro_; }
  QPushButton* avanti() const { return avanti_; }
  // "Page n of tot".
  QString numeroTesto() const;
  QWidget* corpo() const { return corpo_; }

 private:
  QPushButton* indietro_ = nullptr;
  QPushButton* avanti_ = nullptr;
  _MisuraTesto* numero_ = nullptr;
  QWidget* corpo_ = nullptr;
};

}  // namespace orv::ui
