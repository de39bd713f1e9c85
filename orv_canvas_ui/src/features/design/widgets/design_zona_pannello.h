#pragma once

// The zone card under the canvas of the select tool: the zone bar (add and cut modes, the
// panel chip) and the zone panel (soft edge, clear, invert, save, the saved zones, the
// stay-inside switch). Both follow the editor's zone on every change it notifies.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/selection/zona_della_selezione.h"

class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace orv::ui {

// The rounded card the panel and the bar sit in: the surface at 0.97 opacity, a border at
// 0.6, a soft shadow; `spacing` pads the child on every side.
class PillolaZona final : public QWidget {
 public:
  static constexpr double kRaggio = 28;
  static constexpr int kOmbra = 8;

  PillolaZona(QWidget* child, int spacing, double raggio = kRaggio, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double raggio_;
};

struct DesignZonaPannelloParams {
  // The names of the active sheet's saved zones, in list order, read at every refresh.
  std::function<std::vector<QString>()> nomiSalvati{};
  // Takes the saved zone at that index of the active sheet back.
  std::function<void(int)> onRiprendi{};
  std::function<void()> onSalva{};
};

class DesignZonaPannello final : public QWidget {
 public:
  static constexpr int kLarghezza = 210;
  static constexpr double kRaggio = 16;

  DesignZonaPannello(ZonaDellaSelezione& zona, DesignZonaPannelloParams params, QWidget* parent = nullptr);

  // Shows what the zone and the active sheet hold now; empty while the panel flag is off.
  void aggiorna();
  // Stops following the zone, for a panel kept until its own tap is over.
  void lascia() { ascolto_.reset(); }

 private:
  void rifaiSalvate(const std::vector<QString>& nomi);

  ZonaDellaSelezione& zona_;
  DesignZonaPannelloParams params_;
  ListenerSubscription ascolto_;
  QWidget* carta_ = nullptr;
  QToolButton* pulisci_ = nullptr;
  QLabel* valoreBordo_ = nullptr;
  QSlider* bordo_ = nullptr;
  QToolButton* inverti_ = nullptr;
  QToolButton* salva_ = nullptr;
  QWidget* salvate_ = nullptr;
  QVBoxLayout* righeSalvate_ = nullptr;
  std::vector<QString> nomiMostrati_;
  QCheckBox* restaDentro_ = nullptr;
};

class DesignBarraZona final : public QWidget {
 public:
  explicit DesignBarraZona(ZonaDellaSelezione& zona, QWidget* parent = nullptr);

  void aggiorna();
  void lascia() { ascolto_.reset(); }

 private:
  ZonaDellaSelezione& zona_;
  ListenerSubscription ascolto_;
  QToolButton* aggiungi_ = nullptr;
  QToolButton* togli_ = nullptr;
  QToolButton* pannello_ = nullptr;
};

}  // namespace orv::ui
