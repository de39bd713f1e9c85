#pragma once

// The shape analysis panel: a view over the application-wide analysis state. Closed, it is
// an empty box; open, it explains itself or shows the verdict with one framed box per flaw
// (the frame strong for a serious flaw), and offers to analyse, to correct the image with
// an AI edit, to have the AI redraw it, or to analyse again. It does no work of its own.

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/src/provider_container.h"

class QVBoxLayout;

namespace orv::ui {

struct AnalizzaFormePanelInputs {
  std::function<void()> onAnalizza;
  std::function<void()> onModificaAi;
  std::function<void()> onDisegnoAi;
};

class AnalizzaFormePanel final : public QWidget {
  Q_OBJECT
 public:
  AnalizzaFormePanel(ProviderContainer& container, AnalizzaFormePanelInputs inputs,
                     QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void ricostruisci();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ProviderContainer& container_;
  AnalizzaFormePanelInputs inputs_;
  std::vector<ProviderSubscription> watches_;
  QVBoxLayout* column_ = nullptr;
  QWidget* body_ = nullptr;
  bool inPopup_ = false;
  bool aperto_ = false;
};

}  // namespace orv::ui
