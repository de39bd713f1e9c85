#pragma once

// The one entry to the editor's AI actions, in the expand card of the left toolbar's AI slot:
// nine priced tiles in three groups (create, on the selection, on the body). A tile starts
// its action at once or opens the action's sub-panel in the same card, with a back arrow to
// the tiles. The panel holds no job logic: every action is an editor callback on the bridge,
// and a callback the editor did not register makes its control do nothing.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/haptics.h"
#include "platform/src/provider_container.h"

class QVBoxLayout;

namespace orv::ui {

struct DesignScreenBridge;

// "genera", "fontDaFoto" and so on: the action's name in keys.
QString nomeVoceAi(VoceAi voce);

// The price line of an action: "up to" its price in blue, or that the price is not known;
// it follows the price list.
class CostoAi final : public QLabel {
  Q_OBJECT
 public:
  CostoAi(ProviderContainer& container, VoceAi voce, QWidget* parent = nullptr);

 private:
  void aggiorna();

  ProviderContainer& container_;
  VoceAi voce_;
  ProviderSubscription watch_;
};

// A full-width blue go button whose text is its label with the action's price after it,
// following the price list.
class TastoBluConCosto final : public QPushButton {
  Q_OBJECT
 public:
  TastoBluConCosto(ProviderContainer& container, QString label, VoceAi voce, QWidget* parent = nullptr);

  void setLabel(QString label);

 private:
  void aggiorna();

  ProviderContainer& container_;
  QString label_;
  VoceAi voce_;
  ProviderSubscription watch_;
};

// Two tiles of equal width, "BQ" (draft) then "HQ" (final drawing), showing and setting one
// tier value; keys "porta_ai_qualita_" and the tier's name.
class _Qualita final : public QWidget {
  Q_OBJECT
 public:
  _Qualita(std::shared_ptr<ValueNotifier<ImageGenTier>> value, Haptics& haptics, QWidget* parent = nullptr);
  ~_Qualita() override;

 private:
  void aggiorna();

  std::shared_ptr<ValueNotifier<ImageGenTier>> value_;
  ChangeNotifier::ListenerId listener_ = 0;
};

class PortaAiPannello final : public QWidget {
  Q_OBJECT
 public:
  // The footer shown under the tiles (the toolbar's job rows), made for its parent.
  using Piede = std::function<QWidget*(QWidget* parent)>;

  PortaAiPannello(ProviderContainer& container, Haptics& haptics, std::function<void()> onChiudi,
                  Piede piede = {}, QWidget* parent = nullptr);
  ~PortaAiPannello() override;

  // The action whose sub-panel is open, application-wide; none shows the tiles.
  static ValueNotifier<std::optional<VoceAi>>& aperto();

  // The editor published an image for the selection (the selected image, or one under the
  // selection).
  static bool _conImmagine(const DesignScreenBridge& bridge);
  // A sheet holds a body view with a tattoo on it.
  static bool _conCorpo(const DesignScreenBridge& bridge);

  // A tile's tap: a notice without its image or body, else its action or its sub-panel.
  void _tocca(VoceAi voce);
  void _indietro();

 private:
  std::shared_ptr<DesignScreenBridge> bridge() const;
  void ricostruisci();
  void _testata(QVBoxLayout* column, const std::optional<VoceAi>& open);
  void _tasti(QVBoxLayout* column, const DesignScreenBridge& bridge);
  void _pannello(QVBoxLayout* column, VoceAi voce);
  QWidget* _comeNelPopup(const std::function<QWidget*(QWidget*)>& build);
  // A sub-panel's column with its tier choice under an optional note.
  struct _SottoPannello {
    QWidget* panel;
    QVBoxLayout* column;
    std::shared_ptr<ValueNotifier<ImageGenTier>> qualita;
  };
  _SottoPannello _sottoPannello(const char* nota);
  TastoBluConCosto* _tastoBlu(QVBoxLayout* column, const char* label, VoceAi voce);
  QWidget* _pannelloVarianti();
  QWidget* _pannelloReference();
  QWidget* _pannelloFotoFinale();

  ProviderContainer& container_;
  Haptics& haptics_;
  std::function<void()> onChiudi_;
  Piede piede_;
  QWidget* body_ = nullptr;
  ChangeNotifier::ListenerId apertoListener_ = 0;
  ProviderSubscription publicazioni_;
  ProviderSubscription ponte_;
  ProviderSubscription analisi_;
  // The editor that held the bridge when the panel was last built.
  std::weak_ptr<const void> costruitoPer_;
};

}  // namespace orv::ui
