#pragma once

// The floating photo-pro panel and the pieces the photo panels share (with the labelled
// slider of foto_slider.h): the edit and retouch tabs, and the draggable frame whose offset every photo panel
// keeps. The panel reads everything from the session at each notification and changes the photo only through
// the session.

#include <QFrame>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_slider.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/string_table.h"

class QLabel;
class QSlider;
class QPushButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace orv::ui {

class FotoPiuControlli;
class TenantPrefs;

// A small ring that turns; shown while a photo panel's work runs.
QWidget* rotellaFoto(QWidget* parent);
// The photo panels' card: the surface colour at 97 % opacity, framed, `width` wide.
void vestiPannelloFoto(QFrame& panel, const QWidget* context, int width);
// A photo panel's scrolling body: the frameless scroll area and the column inside it,
// whose widget the caller sets once filled (`scroll->setWidget(body)`).
struct CorpoFoto {
  QScrollArea* scroll;
  QWidget* body;
  QVBoxLayout* column;
};
CorpoFoto corpoFoto(QWidget* parent);

// The draggable frame's offset from its resting place, kept inside the screen: the centre
// at least 60 px from either side, at most H - 220 up and 60 down.
QPointF offsetPannelloFoto(QPointF offset, QSizeF screen);

// The edit and retouch tabs; the current one is bold and does nothing.
class EditaSchede : public QWidget {
 public:
  EditaSchede(bool ritocco, std::function<void()> alSistema, std::function<void()> alRitocca,
              QWidget* parent = nullptr);
  void setAlRitocca(std::function<void()> alRitocca);
  void setAlSistema(std::function<void()> alSistema);

 private:
  QPushButton* sistema_ = nullptr;
  QPushButton* ritocca_ = nullptr;
  bool ritocco_ = false;
  std::function<void()> alSistema_;
  std::function<void()> alRitocca_;
};

// A photo panel with its drag handle ("foto_pannello_maniglia"), placed at the bottom
// centre of its parent (8 px from the sides and top, 74 from the bottom) moved by the
// shared offset, and kept above its siblings.
class FotoPannelloSpostabile : public QWidget {
 public:
  using Offset = ValueNotifier<QPointF>;

  FotoPannelloSpostabile(std::shared_ptr<Offset> posizione, QWidget* figlio, QWidget* parent);
  ~FotoPannelloSpostabile() override;
  QWidget* figlio() const { return figlio_; }
  void colloca();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::shared_ptr<Offset> posizione_;
  ChangeNotifier::ListenerId ascolto_ = 0;
  QWidget* maniglia_ = nullptr;
  QWidget* figlio_ = nullptr;
  std::optional<QPointF> presa_;
  QPointF offsetAllaPresa_;
};

struct FotoProPanelProps {
  FotoProSession* sessione = nullptr;
  // The session's owner is alive; a panel that outlives it lets the session be.
  AliveToken vivo;
  std::function<void()> alFatto;
  // "photo_adjust" is loaded; without it the subtitle says the CPU does the work.
  bool gpuPronta = true;
  std::function<void()> alLazo;
  std::function<void()> alRitocco;
  std::function<void()> alChiudi;
  std::function<void()> alRiempiBuco;
  // Where the user's own presets are kept; none keeps them in memory.
  TenantPrefs* prefs = nullptr;
};

// "edita_pannello": title, label, tabs, automatic levels, the four main sliders, ready
// looks and own presets, more controls, the hold hint, back and done.
class FotoProPanel : public QFrame {
 public:
  explicit FotoProPanel(FotoProPanelProps props, QWidget* parent = nullptr);
  ~FotoProPanel() override;

  // Reads the session again.
  void aggiorna();
  // The zone's lasso offered now, or none.
  void setAlLazo(std::function<void()> alLazo);

 private:
  struct Cursore;
  void costruisci();
  void aggiornaPreset();
  void cambiaParametro(int which, double value);

  FotoProPanelProps props_;
  ChangeNotifier::ListenerId ascolto_ = 0;
  QLabel* sottotitolo_ = nullptr;
  QWidget* rotella_ = nullptr;
  QPushButton* chiudi_ = nullptr;
  EditaSchede* schede_ = nullptr;
  QPushButton* auto_ = nullptr;
  std::vector<FotoSlider*> cursori_;
  std::vector<QPushButton*> pronti_;
  QWidget* rigaPreset_ = nullptr;
  QPushButton* piu_ = nullptr;
  FotoPiuControlli* piuControlli_ = nullptr;
  QPushButton* torna_ = nullptr;
  QPushButton* fatto_ = nullptr;
  int presetMostrati_ = -1;
};

}  // namespace orv::ui
