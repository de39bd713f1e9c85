#pragma once

// The transform card of a selection: its mode chips (uniform, distort, and mirror when a
// flip is offered) with the mirror buttons under the mirror mode, and a close button.

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace orv::ui {

enum class ModoTrasforma { uniforme, distorci, specchia };

class TrasformaScheda : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    QColor accent{};
    bool imageModes = false;
    bool distortOn = false;
    std::function<void()> onClose{};
    std::function<void(bool)> onUniform{};
    std::function<void(bool)> onDistort{};
    std::function<void()> onFlipX{};
    std::function<void()> onFlipY{};
  };

  explicit TrasformaScheda(Inputs inputs, QWidget* parent = nullptr);

  // The chip shown lit: the chosen one, else the editor's scaling mode.
  ModoTrasforma highlighted() const;

 private:
  void rebuild();
  void scegli(ModoTrasforma mode);

  Inputs inputs_;
  std::optional<ModoTrasforma> chosen_;
  QWidget* body_ = nullptr;
  QVBoxLayout* column_;
};

}  // namespace orv::ui
