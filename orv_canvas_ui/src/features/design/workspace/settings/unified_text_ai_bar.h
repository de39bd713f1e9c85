#pragma once

// The AI part of the text settings popup, under the text tool panel: the reference photo of a
// lettering style (picked, or dropped as image bytes), the text to letter with its tier, the
// lettering jobs and their results to place on the sheet, the AI font jobs with their
// progress, the ready AI fonts to apply, and the start of an AI font from a photo. It does no
// work of its own: it mirrors what the editor publishes and calls the editor's operations.

#include <QWidget>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace orv::ui {

struct DesignScreenBridge;
class SettingsChip;

class UnifiedTextAiBar final : public QWidget {
  Q_OBJECT
 public:
  // `editore`: the editor the popup was opened from; once it has ended the bar no longer
  // rebuilds, as the window around it may be going away.
  explicit UnifiedTextAiBar(ProviderContainer& container, std::optional<AliveToken> editore = std::nullopt,
                            QWidget* parent = nullptr);

  // Follows the editor's last publication.
  void ricostruisci();
  // Letters the prompt in the reference's style; nothing without a reference or a text.
  void _generate();

  ImageGenTier tier() const { return tier_; }
  bool trascinando() const { return trascinando_; }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  void costruisciRiferimento(QVBoxLayout* column);
  void costruisciRichiesta(QVBoxLayout* column);
  void aggiornaRiferimento(const DesignScreenBridge& b);
  void costruisciLavori(const DesignScreenBridge& b);
  void setTrascinando(bool on);
  void scegliTier(ImageGenTier tier);

  ProviderContainer& container_;
  std::optional<AliveToken> editore_;
  std::vector<ProviderSubscription> watches_;
  ImageGenTier tier_ = ImageGenTier::draft;
  bool trascinando_ = false;
  QWidget* zona_ = nullptr;
  QLabel* miniatura_ = nullptr;
  QLabel* testoZona_ = nullptr;
  QToolButton* togli_ = nullptr;
  QLineEdit* richiesta_ = nullptr;
  QPushButton* genera_ = nullptr;
  SettingsChip* bozza_ = nullptr;
  SettingsChip* finale_ = nullptr;
  QWidget* lavori_ = nullptr;
  QVBoxLayout* colonna_ = nullptr;
  std::optional<QByteArray> miniaturaDi_;
};

}  // namespace orv::ui
