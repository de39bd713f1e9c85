#pragma once

// The hand stencil's floating panel ("stencil_mano_pannello"): the mode, its hint, the
// photo-under and split switches, the fine controls folded away at first, cancel and
// create. It reads the session at each notification and changes it only through the
// session's operations.

#include <QFrame>
#include <functional>
#include <vector>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace orv::ui {

class FotoSlider;
class StencilManoSession;

struct StencilManoPanelProps {
  StencilManoSession* sessione = nullptr;
  // The session's owner is alive; a panel that outlives it lets the session be.
  AliveToken vivo;
  std::function<void()> alCrea;
  std::function<void()> alAnnulla;
};

class StencilManoPanel : public QFrame {
 public:
  explicit StencilManoPanel(StencilManoPanelProps props, QWidget* parent = nullptr);
  ~StencilManoPanel() override;

  void aggiorna();

 private:
  struct Riga {
    QWidget* widget;
    std::function<void()> mostra;
  };
  void costruisci();
  QWidget* regolazioni();

  StencilManoPanelProps props_;
  ChangeNotifier::ListenerId ascolto_ = 0;
  QWidget* rotella_ = nullptr;
  std::vector<QPushButton*> modi_;
  QLabel* aiutoModo_ = nullptr;
  QCheckBox* fotoSotto_ = nullptr;
  QCheckBox* separa_ = nullptr;
  QPushButton* regola_ = nullptr;
  QWidget* fini_ = nullptr;
  std::vector<Riga> righe_;
  QPushButton* annulla_ = nullptr;
  QPushButton* crea_ = nullptr;
};

}  // namespace orv::ui
