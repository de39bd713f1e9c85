#pragma once

// The grey-scale panel of the gradient tool: the greys of the active layer recoloured onto
// a colour scale, darkest first, or onto the gradient's own two colours.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace orv::ui {

struct ScalaGrigi {
  QString nome;
  std::vector<quint32> colori;
};

// "tramonto" and "seppia".
const std::vector<ScalaGrigi>& scaleGrigiOfferte();

struct PannelloGrigiProps {
  std::vector<ScalaGrigi> scale;
  quint32 coloreInizio = 0xFF000000;
  quint32 coloreFine = 0;
  std::function<void(std::vector<quint32>)> onScala;
  // Runs before every pill's own action.
  std::function<void()> onPillola;
};

class PannelloGrigi final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 230;
  explicit PannelloGrigi(PannelloGrigiProps props, QWidget* parent = nullptr);
};

}  // namespace orv::ui
