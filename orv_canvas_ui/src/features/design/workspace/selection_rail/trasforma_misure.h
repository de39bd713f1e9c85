#pragma once

// The transform card's row of measures: the selection's width and height in centimetres
// with the chain that locks their proportions, and its rotation in degrees. A typed value
// goes to the editor when its field is submitted or left; a value that is no change, or no
// number, puts the current one back.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/selection/misure_selezione.h"

class QLineEdit;
class QToolButton;

namespace orv::ui {

struct DesignScreenBridge;

// One decimal, with a comma unless the language (up to its first "-" or "_") is English.
QString formatMisura(const QString& lingua, double cm);
// A typed measure: "," reads as ".", anything but digits, "." and "-" is ignored; none for
// what is then no number.
std::optional<double> leggiMisura(const QString& testo);

class TrasformaMisure : public QWidget {
  Q_OBJECT
 public:
  // Exactly one of the three values is given per call.
  using Scrivi = std::function<void(std::optional<double> larghezzaCm, std::optional<double> altezzaCm,
                                    std::optional<double> gradi)>;
  struct Inputs {
    MisureSelezione misure{};
    bool proporzionale = false;
    QColor accento{};
    Scrivi scrivi{};
    std::function<void()> onCatena{};
  };

  explicit TrasformaMisure(Inputs inputs, QWidget* parent = nullptr);

  // New measures from the editor: a field being typed in keeps its text.
  void setInputs(Inputs inputs);
  const Inputs& inputs() const { return inputs_; }

  QLineEdit* larghezza() const { return larghezza_; }
  QLineEdit* altezza() const { return altezza_; }
  QLineEdit* gradi() const { return gradi_; }

 private:
  QLineEdit* campo(const char* label, const char* key, void (TrasformaMisure::*scrivi)());
  void ricarica(bool forza);
  void paintChain();
  void scriviLarghezza();
  void scriviAltezza();
  void scriviGradi();

  Inputs inputs_;
  QLineEdit* larghezza_ = nullptr;
  QLineEdit* altezza_ = nullptr;
  QLineEdit* gradi_ = nullptr;
  QToolButton* catena_ = nullptr;
};

using ImpostaMisure = std::function<bool(std::optional<double> larghezzaCm, std::optional<double> altezzaCm,
                                         std::optional<double> gradi, bool proporzioni)>;

// The measures row from the editor's two operations, or none while there are no measures
// or no way to apply them; free unless `libera` is false, which locks the proportions.
TrasformaMisure* trasformaMisureDa(const std::function<std::optional<MisureSelezione>()>& misure,
                                   const ImpostaMisure& imposta, bool libera, std::function<void()> onCatena,
                                   QColor accento, QWidget* parent = nullptr);
// The same from the bridge; the chain does nothing while the bridge cannot set it free.
TrasformaMisure* trasformaMisureDalBridge(const DesignScreenBridge& bridge, bool libera,
                                          std::function<void()> onCatena, QColor accento,
                                          QWidget* parent = nullptr);

}  // namespace orv::ui
