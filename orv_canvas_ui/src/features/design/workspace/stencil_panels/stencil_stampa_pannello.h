#pragma once

// The print tab of the stencil tool: mirrored or not, the paper of the section's sheet
// (A4, A3, A2) with the number of A4 sheets it prints on, the line check, and the print
// button that closes the popup and prints the section as a PDF of A4 stencil tiles.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/src/haptics.h"
#include "platform/src/provider_container.h"

class QLabel;
class QPushButton;

namespace orv::ui {

class PillolaStencil;
class StencilControlloLinee;

// The paper tier and A4 sheet count the print tab shows: the editor zone's while the editor
// section is active, the stencil section's otherwise.
struct CartaDellaSezione {
  QString tier;
  int fogli = 1;
};

class StencilStampaPannello final : public QWidget {
  Q_OBJECT
 public:
  StencilStampaPannello(ProviderContainer& container, Haptics& haptics, std::function<void()> onClose,
                        QWidget* parent = nullptr);

  bool specchiato() const { return specchiato_; }
  StencilControlloLinee* controlloLinee() const { return controllo_; }
  // The tier, sheet count and print button read from the bridge again.
  void refresh();

 private:
  void stampa();

  ProviderContainer& container_;
  Haptics& haptics_;
  std::function<void()> onClose_;
  bool specchiato_ = true;
  PillolaStencil* specchio_;
  std::vector<PillolaStencil*> tiers_;
  QLabel* fogli_;
  StencilControlloLinee* controllo_;
  QPushButton* stampa_;
  ProviderSubscription epochWatch_;
  ProviderSubscription sectionWatch_;
};

CartaDellaSezione cartaDellaSezione(ProviderContainer& container);

}  // namespace orv::ui
