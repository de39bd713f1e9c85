#pragma once

// The plates of the course: one id per lesson page, their names and labels, and the frame
// of the plates drawn by a painter (the plate of a page is turned into its screen by
// libro/scuola_tavola_pagina.h). An illustrated plate is a painter inside the standard plate
// frame (16:9, paper background, a thin rule border, corners of 12); an interactive, body
// or machine plate is its own screen and draws its own frame. Plates whose drawing is not
// written yet are an empty painter in the real frame, or a screen of their own key that
// shows the frame alone.

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace orv {
class Canvas;
}

namespace orv::ui {

// In the order of the pages, except that the machine stage's skin, needle, stroke and
// workstation plates come before its three machines.
enum class TavolaScuola {
  lineaSicura,
  formeBase,
  oggettiInForme,
  solidi,
  luce,
  valori,
  prospettiva,
  duePunti,
  volto,
  maniPiedi,
  movimento,
  daReference,
  corpoMappa,
  corpoFlusso,
  corpoLato,
  corpoPieghe,
  corpoDimensione,
  corpoInvecchia,
  corpoManica,
  corpoStencil,
  sezionePelle,
  gruppiAghi,
  trattoMacchinetta,
  postazione,
  macchinaBobine,
  macchinaRotativa,
  macchinaPenna,
  tecPelle,
  tecLinea,
  tecRiempimento,
  tecFrusta,
  tecStrisciata,
  tecRs,
  tecMorbido,
  tecColore,
  flussoProgetto,
  flussoStencil,
  flussoSeduta,
  flussoSedute,
  flussoCura,
  flussoConsenso,
  mestierePortfolio,
  mestiereSocial,
  mestierePrezzi,
  mestiereAgenda,
  mestiereDesign,
  mestiereStudio,
};
inline constexpr int kTavoleScuola = 47;

const std::array<TavolaScuola, kTavoleScuola>& tutteLeTavole();
// "lineaSicura".
QString nomeTavola(TavolaScuola tavola);
// "TavolaScuola.lineaSicura".
QString testoTavola(TavolaScuola tavola);
// True for the plates drawn by a painter inside the plate frame.
bool tavolaDipinta(TavolaScuola tavola);
// The label keys the plate's painter or screen is given, in order.
std::vector<QString> etichetteTavola(TavolaScuola tavola);
// The label at i of a plate's labels, empty past their end.
QString etichettaDi(const std::vector<QString>& etichette, std::size_t i);

// What draws an illustrated plate into the frame's whole size.
class PittoreTavola {
 public:
  virtual ~PittoreTavola() = default;
  virtual void paint(Canvas& canvas, QSizeF size) const = 0;
  // Whether it draws otherwise than the painter it replaces.
  virtual bool ridipingi(const PittoreTavola& vecchio) const = 0;
};

// A painter drawn from the accent colour alone: it paints again only for another colour or
// another kind of plate.
class PittoreColore : public PittoreTavola {
 public:
  explicit PittoreColore(std::uint32_t colore) : colore_(colore) {}
  bool ridipingi(const PittoreTavola& vecchio) const override;

 protected:
  std::uint32_t colore_;
};

// A painter drawn from the accent colour and a list of labels, compared by their texts.
class PittoreEtichette : public PittoreTavola {
 public:
  PittoreEtichette(std::uint32_t colore, std::vector<QString> etichette)
      : colore_(colore), etichette_(std::move(etichette)) {}
  bool ridipingi(const PittoreTavola& vecchio) const override;

 protected:
  std::uint32_t colore_;
  std::vector<QString> etichette_;
};

// A plate whose drawing is not written yet: it holds its inputs and draws nothing.
class TavolaInAttesaPainter : public PittoreTavola {
 public:
  TavolaInAttesaPainter(TavolaScuola tavola, std::uint32_t colore, std::vector<QString> etichette);
  void paint(Canvas& canvas, QSizeF size) const override;
  bool ridipingi(const PittoreTavola& vecchio) const override;

  TavolaScuola tavola() const { return tavola_; }
  std::uint32_t colore() const { return colore_; }
  const std::vector<QString>& etichette() const { return etichette_; }

 private:
  TavolaScuola tavola_;
  std::uint32_t colore_;
  std::vector<QString> etichette_;
};

// The standard plate frame: 16:9 of the width offered, the paper, the rule border, corners
// of 12, keyed "libro:tavola.<id>"; the painter gets the frame's whole size.
class CorniceTavola : public QWidget {
  Q_OBJECT
 public:
  CorniceTavola(const QString& chiave, std::unique_ptr<PittoreTavola> pittore, QWidget* parent = nullptr);
  ~CorniceTavola() override;

  const PittoreTavola* pittore() const { return pittore_.get(); }
  // Shows another painter; paints again only when it draws otherwise.
  void mostra(std::unique_ptr<PittoreTavola> pittore);
  int ridisegni() const { return ridisegni_; }
  QSizeF tagliaPittore() const { return QSizeF(size()); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<PittoreTavola> pittore_;
  int ridisegni_ = 0;
};

}  // namespace orv::ui
