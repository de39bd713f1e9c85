#pragma once

// The bucket's options above the brush choices while the pen is the bucket: which layer's
// lines the fill follows (this layer or another one) and whether small gaps in them are
// closed first. It keeps nothing: it shows what it is given and reports each choice.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace orv::ui {

// A layer the fill may follow, by id and shown name.
struct LivelloGuida {
  QString id;
  QString nome;
  bool operator==(const LivelloGuida&) const = default;
};

// The close-gaps switch, keyed "secchiello_chiudi_buchi".
class InterruttoreSecchiello final : public QWidget {
  Q_OBJECT

 public:
  InterruttoreSecchiello(bool acceso, std::function<void(bool)> onCambia, QWidget* parent = nullptr);
  bool acceso() const { return acceso_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool acceso_;
  std::function<void(bool)> onCambia_;
};

class PannelloSecchiello final : public QWidget {
  Q_OBJECT

 public:
  struct Props {
    // In display order.
    std::vector<LivelloGuida> livelli;
    // None stands for the active layer itself.
    std::optional<QString> guida;
    bool chiudiBuchi = false;
    std::function<void(std::optional<QString>)> onGuida;
    std::function<void(bool)> onChiudiBuchi;
  };

  explicit PannelloSecchiello(Props props, QWidget* parent = nullptr);
  static PannelloSecchiello* build(Props props) { return new PannelloSecchiello(std::move(props)); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Props props_;
};

}  // namespace orv::ui
