#pragma once

// The plate of a lesson page on screen: the one place that turns a plate's id into its
// painter in the standard frame, or into its own screen (the interactive, body and machine
// plates).

#include <QWidget>
#include <cstdint>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"

namespace orv::ui {

// The plate of a page: its painter in the frame, or its own screen.
class TavolaScuolaVista : public QWidget {
  Q_OBJECT
 public:
  TavolaScuolaVista(TavolaScuola tavola, std::uint32_t colore, QWidget* parent = nullptr);

  TavolaScuola tavola() const { return tavola_; }
  // The frame or the screen it shows.
  QWidget* contenuto() const { return contenuto_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 private:
  TavolaScuola tavola_;
  QWidget* contenuto_ = nullptr;
};

}  // namespace orv::ui
