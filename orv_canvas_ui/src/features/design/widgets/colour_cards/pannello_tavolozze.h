#pragma once

// The palettes panel under the colour disc, keyed "pannello_tavolozze": the colour code
// field, the recent colours, one block per palette with its menu, and the buttons that
// start, make and import palettes. It follows the palette store as it changes.

#include <QWidget>
#include <functional>
#include <vector>

#include "orv_design_core/src/colore/tavolozze.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class CodiceColoreCampo;
class TenantPrefs;

struct PannelloTavolozzeProps {
  quint32 colore = 0xFF000000;
  std::function<void(quint32)> onColore{};
  std::function<void()> onDaFoto{};
  // No button without it.
  std::function<void()> onDaFotoCliente{};
  std::function<void()> onImporta{};
  std::function<void(const Tavolozza&)> onCondividi{};
  // Where the store is kept; none keeps it in memory.
  TenantPrefs* prefs = nullptr;
};

// A 26-pixel colour swatch: a tap chooses it, a long press (when handled) opens its menu.
class TavolozzaSwatch final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSide = 26;
  static constexpr int kLongPressMs = 500;

  TavolozzaSwatch(const QString& key, quint32 colore, bool selected, std::function<void()> onTap,
                  std::function<void()> onLongPress, QWidget* parent = nullptr);
  quint32 colore() const { return colore_; }
  bool selected() const { return selected_; }
  void setOnLongPress(std::function<void()> onLongPress) { onLongPress_ = std::move(onLongPress); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  quint32 colore_;
  bool selected_;
  std::function<void()> onTap_;
  std::function<void()> onLongPress_;
  qint64 pressedAtMs_ = -1;
};

class PannelloTavolozze final : public QWidget {
  Q_OBJECT

 public:
  explicit PannelloTavolozze(PannelloTavolozzeProps props, QWidget* parent = nullptr);

  // The colour the popup shows now: the field and the marked swatch follow it.
  void setColore(quint32 colore);
  quint32 colore() const { return props_.colore; }

 private:
  void rebuild();
  QWidget* paletteBlock(const Tavolozza& tavolozza, bool nuova);
  void openPaletteMenu(const Tavolozza& tavolozza, QWidget* button);
  void openColourMenu(const Tavolozza& tavolozza, std::size_t index, QWidget* swatch);
  void rename(const Tavolozza& tavolozza);

  PannelloTavolozzeProps props_;
  CodiceColoreCampo* code_ = nullptr;
  QWidget* content_ = nullptr;
  std::vector<ListenerSubscription> watches_;
};

}  // namespace orv::ui
