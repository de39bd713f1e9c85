#pragma once

// One page of the course book: the stage line, the page's title, its body (the lesson, or
// what it will teach while it is in preparation) and the buttons that turn pages with the
// page's number in the whole book between them. A lesson joins its reading with its one
// exercise, side by side on a wide page and behind two tabs on a narrow one. Also the
// page-image table.

#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_grassetto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"

class QLabel;
class QPushButton;

namespace orv::ui {

class CoachScuolaAnalizza;
class TavolaScuolaVista;
class _MisuraTesto;

// From this width a lesson shows its reading and its exercise side by side.
inline constexpr int kPaginaVeraLarga = 820;
inline constexpr int kPaginaVeraSpazio = 18;

// The illustration names of a page ("cop-1", "1.1-a", …); empty for a page without any.
std::vector<QString> immaginiPaginaScuola(const QString& chiave);
// "packages/orv_canvas_ui/assets/scuola/immagini/<name>.webp".
QString percorsoImmagineScuola(const QString& nome);

// What a page without its lesson yet says: what it will teach and its kind of exercise.
class _PaginaInPreparazione : public QWidget {
  Q_OBJECT
 public:
  _PaginaInPreparazione(const PaginaScuola& pagina, std::uint32_t colore, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A lesson's reading: its paragraphs (with their bold marks), its plate and the plate's
// caption, in one scrolling column.
class _Lettura : public QScrollArea {
  Q_OBJECT
 public:
  _Lettura(const ContenutoPagina& contenuto, std::uint32_t colore, std::vector<QString> immagini,
           QWidget* parent = nullptr);

  const std::vector<QString>& immagini() const { return immagini_; }
  const std::vector<QLabel*>& paragrafi() const { return paragrafi_; }
  TavolaScuolaVista* tavola() const { return tavola_; }
  QLabel* didascalia() const { return didascalia_; }

 private:
  std::vector<QString> immagini_;
  std::vector<QLabel*> paragrafi_;
  TavolaScuolaVista* tavola_ = nullptr;
  QLabel* didascalia_ = nullptr;
};

// A written lesson: its reading pane and its one exercise pane (tracing when the page has
// tracings, else machine practice when it has missions, else its questions). From 820 wide
// the panes share the width 5 : 4 with a gap of 18; below, two tabs choose one, the
// reading first.
class ScuolaPaginaVera : public QWidget {
  Q_OBJECT
 public:
  struct Ingressi {
    const ContenutoPagina* contenuto = nullptr;
    std::uint32_t colore = 0;
    QString chiave{};
    StatoProgressi* progressi = nullptr;
    std::shared_ptr<const CoachScuolaAnalizza> coach{};
    // The coach's brief for the page's free drawing; none on a page without one.
    std::optional<QString> consegna{};
  };

  explicit ScuolaPaginaVera(Ingressi ingressi, QWidget* parent = nullptr);

  const Ingressi& ingressi() const { return ingressi_; }
  _Lettura* lettura() const { return lettura_; }
  QWidget* esercizio() const { return esercizio_; }
  // Whether the panes are behind tabs, and which one is shown (0 reading, 1 exercise).
  bool aSchede() const { return width() < kPaginaVeraLarga; }
  int scheda() const { return scheda_; }
  void scegliScheda(int scheda);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void dispone();

  Ingressi ingressi_;
  _Lettura* lettura_ = nullptr;
  QWidget* esercizio_ = nullptr;
  QPushButton* leggi_ = nullptr;
  QPushButton* prova_ = nullptr;
  int scheda_ = 0;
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
    // The course's catalogue unless given.
    ContenutoDi contenuto{};
  };

  explicit _PaginaLibro(Ingressi ingressi, QWidget* parent = nullptr);

  QPushButton* indietro() const { return indietro_; }
  QPushButton* avanti() const { return avanti_; }
  // "Page n of tot".
  QString numeroTesto() const;
  // The lesson, or the page in preparation.
  QWidget* corpo() const { return corpo_; }

 private:
  QPushButton* indietro_ = nullptr;
  QPushButton* avanti_ = nullptr;
  _MisuraTesto* numero_ = nullptr;
  QWidget* corpo_ = nullptr;
};

}  // namespace orv::ui
