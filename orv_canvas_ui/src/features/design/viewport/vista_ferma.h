#pragma once

// Tells its listeners when the canvas view has come to rest after a pan, zoom or rotation.

#include <functional>
#include <set>

#include "platform/src/base/change_notifier.h"

namespace orv::ui {

// A kind of view gesture: one-finger pan, two-finger navigation, the view's own interaction.
enum class GestoDiVista { unDito, dueDita, viewer };

class VistaFerma : public ChangeNotifier {
 public:
  using Callback = std::function<void()>;

  // The repaint notifier must outlive this object or see it disposed first.
  VistaFerma(ChangeNotifier& repaint, Callback onStart, Callback onMove, Callback onSettle);
  ~VistaFerma() override;

  void inizia(GestoDiVista gesture);
  void finisci(GestoDiVista gesture);
  // Ends every active gesture at once.
  void tuttoFermo();
  void dispose();

 private:
  void suCambioVista();
  void seFermaNotifica();

  ChangeNotifier& repaint_;
  ChangeNotifier::ListenerId repaintListener_ = 0;
  Callback onStart_, onMove_, onSettle_;
  std::set<GestoDiVista> active_;
  bool moved_ = false;
  bool disposed_ = false;
};

}  // namespace orv::ui
