#pragma once

// The pill over the canvas for a held quick shape: the recognised shape and the other
// candidates as chips, a chip that keeps the stroke as drawn, and a button that opens a
// panel for how long the hold must last and how strongly strokes snap.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/pen_input/quick_shape_geometry.h"

class QVBoxLayout;

namespace orv::ui {

// The shape's name from the string table.
QString nomeFormaRapida(QuickShapeKind kind);

struct DesignQuickShapeHoldPopupParams {
  std::vector<QuickShapeKind> kinds{};
  int selected = 0;
  std::function<void(int index)> onPick{};
  std::function<void()> onByHand{};
  std::optional<QString> note{};
  int holdMs = 1500;
  int strength = 50;
  std::function<void(int ms)> onHoldMsChanged{};
  std::function<void(int strength)> onStrengthChanged{};
};

class DesignQuickShapeHoldPopup final : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "forma_rapida_popup";
  static inline const std::vector<int> kHoldTimes{800, 1500, 2500};
  static inline const std::vector<int> kStrengths{25, 50, 80};

  explicit DesignQuickShapeHoldPopup(DesignQuickShapeHoldPopupParams params, QWidget* parent = nullptr);

  // New chips and actions from the owner; the panel's values and whether it is open stay.
  void present(DesignQuickShapeHoldPopupParams params);

  // The index of the choice nearest the value; a tie goes to the lower index.
  static int _vicino(int value, const std::vector<int>& choices);
  void _metti(int holdMs);
  void _metForza(int strength);

  int attesa() const { return attesa_; }
  int forza() const { return forza_; }
  bool expanded() const { return expanded_; }
  void setExpanded(bool open);

 private:
  void buildPill();
  void buildPanel();

  DesignQuickShapeHoldPopupParams params_;
  int attesa_;
  int forza_;
  bool expanded_ = false;
  QVBoxLayout* column_;
  QWidget* pill_ = nullptr;
  QWidget* panel_ = nullptr;
};

}  // namespace orv::ui
