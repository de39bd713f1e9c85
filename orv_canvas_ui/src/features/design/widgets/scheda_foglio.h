#pragma once

// The sheet card: the user picks a paper size or types one in centimetres and picks the
// dots per inch; the card shows the sheet's pixels and how many layers it may hold there,
// and hands the choice on only when the apply button is pressed.

#include <QString>
#include <QWidget>
#include <functional>

#include "orv_canvas_ui/src/features/design/state/sheet_size_request.h"
#include "platform/src/base/change_notifier.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::ui {

enum class MisuraFoglio { a4, a3, quadrato, suMisura };

struct MisuraFoglioMm {
  double larghezza = 0;
  double altezza = 0;
};

// The paper's size in millimetres; a size of one's own has none (0 × 0).
MisuraFoglioMm misuraFoglioMm(MisuraFoglio misura);
// The first paper within 1 mm on each side, width against width; else `suMisura`.
MisuraFoglio misuraFoglioDi(double larghezzaMm, double altezzaMm);
// Millimetres as centimetres: no decimal for a whole number, else one, with a comma.
QString centimetriDi(double mm);

class SchedaFoglio : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDpi[] = {150, 300, 450, 600};
  static constexpr int kWidth = 380;

  using Livelli = std::function<int(double larghezzaMm, double altezzaMm, int dpi)>;
  using Applica = std::function<void(double larghezzaMm, double altezzaMm, int dpi)>;

  SchedaFoglio(SheetSizeRequest richiesta, Livelli livelli, Applica applica, std::function<void()> chiudi,
               QWidget* parent = nullptr);

  const SheetSizeRequest& scelta() const { return _scelta.value(); }
  bool suMisura() const { return _suMisura.value(); }

 private:
  MisuraFoglio shownPaper() const;
  void pickPaper(MisuraFoglio misura);
  void readFields();
  // Shows the working value: the selected pills, the size line or fields, pixels, layers.
  void refresh();

  ValueNotifier<SheetSizeRequest> _scelta;
  ValueNotifier<bool> _suMisura;
  Livelli livelli_;
  QLineEdit* _l = nullptr;
  QLineEdit* _a = nullptr;
  QWidget* fields_ = nullptr;
  QLabel* size_ = nullptr;
  QLabel* pixels_ = nullptr;
  QLabel* layers_ = nullptr;
  std::vector<std::pair<MisuraFoglio, QPushButton*>> papers_;
  std::vector<std::pair<int, QPushButton*>> dpis_;
  ListenerSubscription sceltaWatch_;
  ListenerSubscription suMisuraWatch_;
};

}  // namespace orv::ui
