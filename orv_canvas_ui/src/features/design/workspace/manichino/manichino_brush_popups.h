#pragma once

// The mannequin toolbar's two popups and the one slot they share: the brush popup (the
// editor's brush case, a brush picked there becoming the editor's brush too, and a settings
// card beside it) and the eraser size popup (one slider, 4 to 80). At most one is open;
// opening either closes the other. User-interface thread only.

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_catalog_view.h"

class QLabel;
class QSlider;

namespace orv {
class ProviderContainer;
struct StampBrush;
class WidgetKey;
}  // namespace orv

namespace orv::ui {

struct DesignScreenBridge;
class SpostaCarta;

// Where the settings card goes beside the catalogue card (host coordinates): to its right,
// else to its left, 250 wide, at least 220 tall, kept 8 px inside the host's padding.
QRectF manichinoSettingsSidePanel(const QRectF& catalogo, QSizeF host, const QMarginsF& padding);
// The eraser popup's dot: 0.35 of the size, 8 to 26 px.
double manichinoEraserDot(double size);

class ManichinoBrushPopup final : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kCatalogHeight = 480;
  static constexpr double kCatalogWidth = 260;
  static constexpr double kSettingsWidth = 250;

  struct Props {
    const WidgetKey* anchorKey = nullptr;
    std::shared_ptr<DesignScreenBridge> bridge;
    std::uint32_t accent = 0xFF2563EB;
    std::function<void()> onClose{};
    std::function<void()> onChanged{};
  };

  // Fills `host`.
  ManichinoBrushPopup(Props props, QWidget* host);

  const std::optional<QString>& settingsId() const { return settingsId_; }
  QWidget* catalogCard() const;
  // None while no registered brush's settings are open.
  QWidget* settingsCard() const;

  std::vector<DesignBrushSection> _rewrappedSections();
  void _openSettings(const QString& brushId);
  std::optional<QString> _nomeDelCatalogo(const QString& brushId) const;
  void rebuild();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<DesignBrushSection> _sezioni() const;
  void _onSettingChanged(const StampBrush& brush);
  void _aggiornaMaschera();

  Props props_;
  std::optional<QString> settingsId_;
  QPointer<SpostaCarta> catalogo_;
  QPointer<SpostaCarta> regola_;
};

class ManichinoEraserSizePopup final : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kMin = 4;
  static constexpr double kMax = 80;

  struct Props {
    const WidgetKey* anchorKey = nullptr;
    std::uint32_t accent = 0xFF2563EB;
    double initialSize = 20;
    std::function<void(double)> onChanged{};
    std::function<void()> onClose{};
  };

  ManichinoEraserSizePopup(Props props, QWidget* host);

  double _v() const { return v_; }
  QSlider* slider() const { return slider_; }
  QLabel* label() const { return label_; }
  QWidget* dot() const { return dot_; }
  void setSize(double size);

 private:
  Props props_;
  double v_;
  QSlider* slider_ = nullptr;
  QLabel* label_ = nullptr;
  QWidget* dot_ = nullptr;
};

// The slot of the mannequin canvas both popups open in.
class ManichinoBrushPopupSlot {
 public:
  explicit ManichinoBrushPopupSlot(ProviderContainer& container) : container_(container) {}
  // The open popup goes at once: its callbacks reach this slot.
  ~ManichinoBrushPopupSlot();
  ManichinoBrushPopupSlot(const ManichinoBrushPopupSlot&) = delete;
  ManichinoBrushPopupSlot& operator=(const ManichinoBrushPopupSlot&) = delete;

  void _openBrushCatalog(QWidget* host, const WidgetKey* anchor, std::uint32_t accent,
                         std::function<void()> onChanged);
  void _openEraserSizePopup(QWidget* host, const WidgetKey* anchor, std::uint32_t accent, double size,
                            std::function<void(double)> onChanged);
  void _hideBrushPopup();
  // Replaces a back registration; none when the back controller could not take it.
  std::optional<std::function<void()>> _registraOverlayBack(std::optional<std::function<void()>> previous,
                                                            std::function<void()> close);

  QWidget* entry() const { return entry_; }
  bool haIndietro() const { return unregister_.has_value(); }

 private:
  ProviderContainer& container_;
  QPointer<QWidget> entry_;
  std::optional<std::function<void()>> unregister_;
};

}  // namespace orv::ui
