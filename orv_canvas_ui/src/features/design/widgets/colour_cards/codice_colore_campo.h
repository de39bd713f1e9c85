#pragma once

// The small field where a colour is typed as a hexadecimal code, keyed "tavolozza_codice".
// It shows the value as "#RRGGBB" behind a swatch; only a submit (Enter) applies, and a code
// that does not read changes nothing.

#include <QLineEdit>
#include <QtGlobal>
#include <functional>

namespace orv::ui {

class CodiceColoreCampo final : public QLineEdit {
  Q_OBJECT

 public:
  // `onChanged` gets the typed colour, opaque.
  CodiceColoreCampo(quint32 value, std::function<void(quint32)> onChanged, QWidget* parent = nullptr);

  quint32 value() const { return value_; }
  // A new value rewrites the text unless the text already shows that code in any case.
  void setValue(quint32 value);

 private:
  void submit();
  void paintSwatch();

  quint32 value_;
  std::function<void(quint32)> onChanged_;
  QAction* swatch_ = nullptr;
};

}  // namespace orv::ui
