#pragma once

// The plates of the technique, workflow and trade stages. The technique plate sets the
// right way of a technique against the wrong way in two panels; the workflow plates tell the
// road from sketch to stencil, a tattoo healing over six weeks and the consent sheet beside
// the reasons to stop; the trade plates set clean portfolio cards and a consistent feed
// against faulty ones, split a price into its items and its deposit, and draw a week of
// bookings. Each painter paints nothing at a size of zero.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"
#include "orv_design_core/src/surface/canvas_paint.h"

namespace orv::ui {

// One painter for the eight technique plates; an id outside them draws the panels and the
// labels alone.
class TecnicaPainter : public PittoreTavola {
 public:
  TecnicaPainter(TavolaScuola tavola, std::uint32_t colore, QString testoSi, QString testoNo)
      : tavola_(tavola), colore_(colore), testoSi_(std::move(testoSi)), testoNo_(std::move(testoNo)) {}
  void paint(Canvas& canvas, QSizeF size) const override;
  bool ridipingi(const PittoreTavola& vecchio) const override;
  TavolaScuola tavola() const { return tavola_; }
  const QString& testoSi() const { return testoSi_; }
  const QString& testoNo() const { return testoNo_; }
  // The three colour bands from the top, the right way or the wrong way.
  std::array<std::uint32_t, 3> bandeColore(bool giusto) const;

 private:
  void _disegna(Canvas& canvas, QRectF r, bool giusto, double m) const;
  void _pelle(Canvas& canvas, QRectF r, bool giusto, double m) const;
  void _linea(Canvas& canvas, QRectF r, bool giusto, double m) const;
  void _riempimento(Canvas& canvas, QRectF r, bool giusto, double m) const;
  void _frusta(Canvas& canvas, QRectF r, bool giusto, double m) const;
  void _strisciata(Canvas& canvas, QRectF r, bool giusto, double m) const;
  void _rs(Canvas& canvas, QRectF r, bool giusto, double m) const;
  void _morbido(Canvas& canvas, QRectF r, bool giusto, double m) const;
  void _colore(Canvas& canvas, QRectF r, bool giusto, double m) const;
  CanvasPaint _trauma(double larghezza, double m) const;

  TavolaScuola tavola_;
  std::uint32_t colore_;
  QString testoSi_;
  QString testoNo_;
};

// Sketch, clean line at 1:1 with its ruler, stencil on the skin.
class StencilPainter : public PittoreEtichette {
 public:
  using PittoreEtichette::PittoreEtichette;
  void paint(Canvas& canvas, QSizeF size) const override;
};

// Day 1, day 3, day 14 and week 6: the four titles, then the four lines under them.
class GuarigionePainter : public PittoreEtichette {
 public:
  using PittoreEtichette::PittoreEtichette;
  void paint(Canvas& canvas, QSizeF size) const override;
};

class ConsensoPainter : public PittoreTavola {
 public:
  ConsensoPainter(std::uint32_t colore, QString titoloFoglio, QString titoloStop, std::vector<QString> voci,
                  std::vector<QString> stop)
      : colore_(colore),
        titoloFoglio_(std::move(titoloFoglio)),
        titoloStop_(std::move(titoloStop)),
        voci_(std::move(voci)),
        stop_(std::move(stop)) {}
  void paint(Canvas& canvas, QSizeF size) const override;
  bool ridipingi(const PittoreTavola& vecchio) const override;
  // The one size of every row of both columns: at most 0.058 of the shorter side.
  double grandezzaComune(QSizeF size) const;
  // The text box of row i of n on the sheet, or in the stop column.
  static QRectF rigaVoce(QSizeF size, int i, int n);
  static QRectF rigaStop(QSizeF size, int i, int n);

 private:
  std::uint32_t colore_;
  QString titoloFoglio_;
  QString titoloStop_;
  std::vector<QString> voci_;
  std::vector<QString> stop_;
};

// Four clean cards against four with a fault each; the labels "yes" and "no".
class PortfolioPainter : public PittoreEtichette {
 public:
  using PittoreEtichette::PittoreEtichette;
  void paint(Canvas& canvas, QSizeF size) const override;
};

// A consistent feed against a careless one on two phones.
class SocialPainter : public PittoreEtichette {
 public:
  using PittoreEtichette::PittoreEtichette;
  void paint(Canvas& canvas, QSizeF size) const override;
};

class PrezziPainter : public PittoreTavola {
 public:
  PrezziPainter(std::uint32_t colore, std::vector<QString> voci, QString testoAcconto, QString testoSaldo)
      : colore_(colore),
        voci_(std::move(voci)),
        testoAcconto_(std::move(testoAcconto)),
        testoSaldo_(std::move(testoSaldo)) {}
  void paint(Canvas& canvas, QSizeF size) const override;
  bool ridipingi(const PittoreTavola& vecchio) const override;
  // The six items of the price bar, left to right.
  static std::array<QRectF, 6> voci(QSizeF size);
  // Where item j's label may go: between its neighbours' centres, rows alternating.
  static QRectF riquadroVoce(QSizeF size, int j);
  // The one size of the labels present.
  double grandezzaComune(QSizeF size) const;

 private:
  std::uint32_t colore_;
  std::vector<QString> voci_;
  QString testoAcconto_;
  QString testoSaldo_;
};

class AgendaPainter : public PittoreTavola {
 public:
  // The day names in one text, split at blanks; the four legend labels.
  AgendaPainter(std::uint32_t colore, QString giorni, std::vector<QString> legenda)
      : colore_(colore), giorni_(std::move(giorni)), legenda_(std::move(legenda)) {}
  void paint(Canvas& canvas, QSizeF size) const override;
  bool ridipingi(const PittoreTavola& vecchio) const override;

 private:
  std::uint32_t colore_;
  QString giorni_;
  std::vector<QString> legenda_;
};

// The lines a label of at most two lines shows in that width at that size, weight 600; a
// text that needs more ends its second line in "…".
QStringList righeScritte(const QString& testo, double grandezza, double larghezza);

}  // namespace orv::ui
