#pragma once

// The brush case: a search field, the brushes used last, the group chips and a two-column
// grid of brush cards with their sample strokes. A long press on a card opens the brush's
// menu (settings, duplicate, rename, folder, favourite, delete).

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_gruppo.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_catalog_view.h"
#include "platform/src/base/change_notifier.h"

class QLineEdit;
class QTimer;
class QVBoxLayout;

namespace orv::ui {

class CambioAnimato;
class TenantPrefs;

// Whether every word of the query, lower-cased and without accents, is in the joined texts;
// a query of no words matches everything.
bool astuccioCorrisponde(const QString& query, const QStringList& texts);

// What a card needs of its case.
struct AstuccioAzioni {
  std::function<void(const QString& brushId)> onOpenSettings;
  std::function<void()> onOwnBrushesChanged;
  QColor previewColor = Qt::black;
  TenantPrefs* prefs = nullptr;
};

class AstuccioScheda;

class AstuccioView final : public QWidget {
  Q_OBJECT

 public:
  // The chosen group and the search, kept by the host while the case is shown, so a case
  // built again in the same popup opens where the artist left it.
  struct Stato {
    std::optional<AstuccioGruppo> gruppo;
    QString ricerca;
    // The ids shown selected last time, so a card built again shows its change of
    // selection; none before the case was first shown.
    std::optional<QStringList> selezionati;
  };

  struct Props {
    // In catalogue order.
    std::vector<DesignBrushTileData> tiles;
    std::function<void(const QString& brushId)> onOpenSettings;
    // The pen colour the sample strokes are drawn in.
    QColor previewColor = Qt::black;
    // When set, an import button stands beside the search field.
    std::function<void()> onImport;
    // Run after the menu changed own brushes; without it the menu offers only settings
    // and favourite.
    std::function<void()> onOwnBrushesChanged;
    // Where the memory and the own brushes are kept; in memory only when none.
    TenantPrefs* prefs = nullptr;
    // None: the case starts on the group of the selected tile with an empty search.
    std::shared_ptr<Stato> stato;
  };

  explicit AstuccioView(Props props, QWidget* parent = nullptr);

  // The group of the first selected tile, else lines.
  static AstuccioGruppo _gruppoIniziale(const std::vector<DesignBrushTileData>& tiles);

  AstuccioGruppo gruppo() const { return gruppo_.value(); }
  void setGruppo(AstuccioGruppo gruppo) { gruppo_.setValue(gruppo); }
  const QString& ricerca() const { return ricerca_.value(); }
  QLineEdit* campoRicerca() const { return campo_; }
  const Props& props() const { return props_; }
  AstuccioAzioni azioni() const;

 private:
  void _ricostruisci();
  AstuccioScheda* _nuovaScheda(const DesignBrushTileData& tile, bool compatta, bool preferito);
  void _corpoDelGruppo(QVBoxLayout* layout);
  QWidget* _griglia(const std::vector<const DesignBrushTileData*>& tiles);
  QWidget* grigliaMiei(const std::vector<const DesignBrushTileData*>& tiles);
  QWidget* _intestazione(const QString& text);

  Props props_;
  ValueNotifier<AstuccioGruppo> gruppo_;
  ValueNotifier<QString> ricerca_;
  QLineEdit* campo_ = nullptr;
  QWidget* corpo_ = nullptr;
  std::vector<ListenerSubscription> ascolti_;
  // Selected ids of the previous build of this case, or of the host's last one.
  std::optional<QStringList> selezionatiPrima_;
};

// One brush card, keyed "astuccio-scheda-" and the id ("-r" appended when compact). A tap
// records the brush as used and runs the tile's action; a long press on a full-size card
// opens its menu.
class AstuccioScheda final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLongPressMs = 500;
  static constexpr int kAltezza = 82;
  static constexpr int kAltezzaCompatta = 52;
  // A change of selection takes this long to show.
  static constexpr int kCambioMs = 200;

  AstuccioScheda(const DesignBrushTileData& tile, bool compatta, bool preferito, AstuccioAzioni azioni,
                 QWidget* parent = nullptr);

  const DesignBrushTileData& tile() const { return tile_; }
  bool compatta() const { return compatta_; }
  bool preferito() const { return preferito_; }
  // Tap.
  void _usa();
  // Long press.
  void _menu();
  // Shows the change from how the card looked before it was built again.
  void mostraCambioDa(bool eraSelezionata);
  // How selected the card looks: 0 not, 1 fully, between while it changes.
  double aspetto() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect previewBox() const;

  DesignBrushTileData tile_;
  bool compatta_;
  bool preferito_;
  AstuccioAzioni azioni_;
  QWidget* preview_ = nullptr;
  QWidget* rotella_ = nullptr;
  QTimer* pressione_ = nullptr;
  bool lungaFatta_ = false;
  CambioAnimato* cambio_ = nullptr;
};

// The settings wheel of a card, keyed "astuccio-rotella-" and the id.
QWidget* rotellaPennello(const DesignBrushTileData& tile, std::function<void()> onTap, QWidget* parent);

}  // namespace orv::ui
