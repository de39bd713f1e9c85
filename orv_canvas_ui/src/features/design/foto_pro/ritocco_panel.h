#pragma once

// The retouch panel ("ritocco_pannello"): title, the close button, the edit and retouch
// tabs, the six tools, the tone band of lighten and darken, and the size, strength and
// softness of the brush. It reads the session at each notification.

#include <QFrame>
#include <functional>
#include <vector>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

class QPushButton;

namespace orv::ui {

class EditaSchede;
class FotoSlider;
class RitoccoSession;

struct RitoccoPanelProps {
  RitoccoSession* sessione = nullptr;
  AliveToken vivo;
  std::function<void()> alChiudi;
  std::function<void()> alSistema;
};

class RitoccoPanel : public QFrame {
 public:
  explicit RitoccoPanel(RitoccoPanelProps props, QWidget* parent = nullptr);
  ~RitoccoPanel() override;

  void aggiorna();

 private:
  RitoccoPanelProps props_;
  ChangeNotifier::ListenerId ascolto_ = 0;
  QWidget* rotella_ = nullptr;
  EditaSchede* schede_ = nullptr;
  std::vector<QPushButton*> strumenti_;
  QWidget* gamma_ = nullptr;
  std::vector<QPushButton*> bande_;
  FotoSlider* dimensione_ = nullptr;
  FotoSlider* forza_ = nullptr;
  FotoSlider* morbido_ = nullptr;
};

}  // namespace orv::ui
