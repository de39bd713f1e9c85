#include "orv_canvas_ui/src/features/design/workspace/trasforma_scheda.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/settings_action_btn.h"
#include "orv_canvas_ui/src/features/design/workspace/settings_chip.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/carta_popup.h"

namespace orv::ui {
namespace {

QString modeName(ModoTrasforma mode) {
  switch (mode) {
    case ModoTrasforma::uniforme:
      return QStringLiteral("uniforme");
    case ModoTrasforma::distorci:
      return QStringLiteral("distorci");
    case ModoTrasforma::specchia:
      return QStringLiteral("specchia");
  }
  return {};
}

QString modeLabelKey(ModoTrasforma mode) {
  switch (mode) {
    case ModoTrasforma::uniforme:
      return QStringLiteral("design.sel_uniform");
    case ModoTrasforma::distorci:
      return QStringLiteral("design.sel_distort");
    case ModoTrasforma::specchia:
      return QStringLiteral("design.trasforma_specchia");
  }
  return {};
}

}  // namespace

TrasformaScheda::TrasformaScheda(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("trasforma-scheda"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(4);
  column_->addWidget(new TestataPopup(S::current()->t(QStringLiteral("design.sel_transform")), {},
                                      inputs_.accent, inputs_.onClose, this));
  rebuild();
}

ModoTrasforma TrasformaScheda::highlighted() const {
  if (chosen_) return *chosen_;
  return inputs_.distortOn ? ModoTrasforma::distorci : ModoTrasforma::uniforme;
}

void TrasformaScheda::scegli(ModoTrasforma mode) {
  chosen_ = mode;
  if (mode == ModoTrasforma::uniforme && inputs_.onUniform) inputs_.onUniform(true);
  if (mode == ModoTrasforma::distorci && inputs_.onDistort) inputs_.onDistort(true);
  rebuild();
}

void TrasformaScheda::rebuild() {
  // Chips hold the taps that rebuild the card: the old body goes once they return.
  if (body_) body_->deleteLater();
  body_ = new QWidget(this);
  auto* rows = new QVBoxLayout(body_);
  rows->setContentsMargins(8, 4, 8, 8);
  auto* chips = new QHBoxLayout;
  chips->setSpacing(4);
  std::vector<ModoTrasforma> modes{ModoTrasforma::uniforme, ModoTrasforma::distorci};
  if (inputs_.onFlipX || inputs_.onFlipY) modes.push_back(ModoTrasforma::specchia);
  const auto strings = S::current();
  for (const ModoTrasforma mode : modes) {
    auto* chip = new SettingsChip(
        strings->t(modeLabelKey(mode)), mode == highlighted(), [this, mode] { scegli(mode); }, true, body_);
    chip->setObjectName(QStringLiteral("trasforma-modo-") + modeName(mode));
    chips->addWidget(chip);
  }
  rows->addLayout(chips);
  if (highlighted() == ModoTrasforma::specchia) {
    auto* flips = new QHBoxLayout;
    const auto flip = [&](const char* key, const char* name, const std::function<void()>& action) {
      if (!action) return;
      auto* button = new SettingsActionBtn({}, strings->t(QString::fromLatin1(key)), action, false, body_);
      button->setObjectName(QString::fromLatin1(name));
      flips->addWidget(button);
    };
    flip("design.sel_flip_h", "trasforma-specchia-x", inputs_.onFlipX);
    flip("design.sel_flip_v", "trasforma-specchia-y", inputs_.onFlipY);
    rows->addLayout(flips);
  }
  column_->addWidget(body_);
}

}  // namespace orv::ui
