#pragma once

// Two interactive plates of the course. The workstation plate: a tattoo workstation seen from
// above, eight objects on a hatched surface; a tap picks an object (or the surface) and the
// caption gives its name and its hygiene rule. The steps plate: a piece of work as numbered
// steps on a track; a tap on a step walks the track to it and shows its explanation below.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"
#include "platform/src/base/change_notifier.h"

class QLabel;

namespace orv {
class Canvas;
}

namespace orv::ui {

// In drawing order, the surface first.
enum class OggettoPostazione {
  piano,
  macchinetta,
  cavo,
  tappini,
  guanti,
  taglienti,
  spruzzino,
  carta,
  bustina
};

// "scuola_libro.postazione_<object>" and "…_regola".
QString nomePostazioneKey(OggettoPostazione oggetto);
QString regolaPostazioneKey(OggettoPostazione oggetto);
// The object's place in fractions of the drawing; none for the surface.
std::optional<QRectF> riquadroPostazione(OggettoPostazione oggetto);
// The object under a point in fractions of the drawing: left and top edges in, right and
// bottom out; the surface where none is.
OggettoPostazione oggettoDaTocco(QPointF punto);

class PostazionePainter {
 public:
  using Nomi = std::map<OggettoPostazione, QString>;
  PostazionePainter(std::shared_ptr<const ValueNotifier<OggettoPostazione>> scelto, std::uint32_t colore,
                    std::shared_ptr<const Nomi> nomi);
  // Nothing for a drawing of no width or height.
  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const PostazionePainter& vecchio) const;

 private:
  void oggetto(Canvas& canvas, OggettoPostazione quale, QRectF r, bool scelto, double s) const;

  std::shared_ptr<const ValueNotifier<OggettoPostazione>> scelto_;
  std::uint32_t colore_;
  std::shared_ptr<const Nomi> nomi_;
};

// The workstation plate, keyed "libro:tavola.postazione"; the surface is picked at the start.
class TavolaPostazione : public _TavolaConRiga {
  Q_OBJECT
 public:
  explicit TavolaPostazione(std::uint32_t colore, QWidget* parent = nullptr);
  ~TavolaPostazione() override;

  OggettoPostazione scelto() const { return scelto_->value(); }
  // Picks what lies under the position in a drawing of that size; nothing for a drawing of
  // no width or height.
  void _tocca(QPointF posizione, QSizeF taglia);

 private:
  void scrivi();

  std::shared_ptr<ValueNotifier<OggettoPostazione>> scelto_;
  ListenerSubscription ascolto_;
};

// One step of a plate's track: its icon, the keys of its title and of its explanation.
struct PassoTavola {
  QString icona;
  QString titolo;
  QString testo;
};

// The steps of the five step plates; none for any other plate.
std::vector<PassoTavola> passiTavola(TavolaScuola tavola);
// How far the accent line runs over a track of that width with n steps when step `scelto`
// is picked: from the first circle's centre to the picked one's.
double trattoPercorso(double larghezza, int n, int scelto);

class _Passo;

// The steps plate, keyed "libro:tavola.<id>"; each new plate starts at step 0.
class TavolaPassi : public QWidget {
  Q_OBJECT
 public:
  TavolaPassi(TavolaScuola tavola, std::uint32_t colore, QWidget* parent = nullptr);
  ~TavolaPassi() override;

  int passo() const { return passo_->value(); }
  const std::vector<_Passo*>& passi() const { return passi_; }
  QLabel* testo() const { return testo_; }
  QWidget* pista() const { return pista_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void mostra();

  TavolaScuola tavola_;
  std::uint32_t colore_;
  std::vector<PassoTavola> tabella_;
  std::shared_ptr<ValueNotifier<int>> passo_;
  ListenerSubscription ascolto_;
  QWidget* pista_ = nullptr;
  std::vector<_Passo*> passi_;
  QLabel* testo_ = nullptr;
};

// One step on the track: a circle of 32 with its icon, and "number · title" under it in at
// most two lines; a tap picks it.
class _Passo : public QWidget {
  Q_OBJECT
 public:
  _Passo(const PassoTavola& passo, int numero, QString titolo, std::uint32_t colore,
         std::function<void()> onTap, QWidget* parent);
  void segna(bool scelto, bool fatto);
  bool scelto() const { return scelto_; }
  bool fatto() const { return fatto_; }
  // The label's lines as drawn.
  QStringList righe() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PassoTavola passo_;
  int numero_;
  QString titolo_;
  std::uint32_t colore_;
  std::function<void()> onTap_;
  bool scelto_ = false;
  bool fatto_ = false;
};

}  // namespace orv::ui
