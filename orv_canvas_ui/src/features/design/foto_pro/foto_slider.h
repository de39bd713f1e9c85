#pragma once

// The labelled slider of the photo panels, with the text and title helpers every photo
// panel uses.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/src/string_table.h"

class QLabel;
class QSlider;

namespace orv::ui {

// The photo panels' text of a string key.
QString testoFoto(const char* key, const StringParams& params = {});

// A bold title of the photo panels.
QLabel* titoloFoto(const char* key, QWidget* parent);

// A clamp that stays defined when the range is empty (lo > hi): the middle of the two.
double clampSicuro(double value, double lo, double hi);

// "design.edita_luce" and the other labelled sliders; the value text is `valoreMostrato`
// (or the value) with `decimali` decimals, or `testoValore`.
class FotoSlider : public QWidget {
 public:
  struct Props {
    bool grande = false;
    std::optional<QString> aiuto{};
    QString etichetta{};
    double valore = 0;
    double min = 0;
    double max = 1;
    std::function<void(double)> alCambio{};
    int decimali = 2;
    std::optional<double> valoreMostrato{};
    std::optional<QString> testoValore{};
  };

  explicit FotoSlider(Props props, QWidget* parent = nullptr);
  // Shows new props without taking the slider from under a dragging finger.
  void aggiorna(Props props);
  QString testoDelValore() const;
  QSlider* slider() const { return slider_; }

  static constexpr int kPassi = 1000;

 private:
  Props props_;
  QLabel* label_ = nullptr;
  QLabel* value_ = nullptr;
  QLabel* help_ = nullptr;
  QSlider* slider_ = nullptr;
};

}  // namespace orv::ui
