#pragma once

// The menu of one card of the brush case, and the two questions it may ask: a folder for
// the brush and a name.

#include <qcoro/qcorotask.h>

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_catalog_view.h"

class QWidget;

namespace orv::ui {

class TenantPrefs;

// The entries of the menu, in the order shown.
enum class VoceAstuccio { impostazioni, duplica, rinomina, cartella, preferito, elimina };

// Settings when the tile has them; duplicate, rename, folder and delete only with the
// own-brushes action, for the brushes each applies to; favourite always.
std::vector<VoceAstuccio> vociDelMenuAstuccio(const DesignBrushTileData& tile, bool conAzioneMiei);

// Shows the menu at the card and carries out the choice; a choice made after the card left
// the screen does nothing.
QCoro::Task<void> apriMenuAstuccio(QWidget* card, DesignBrushTileData tile,
                                   std::function<void()> onOwnBrushesChanged,
                                   std::function<void(const QString&)> onOpenSettings, QStringList preferiti,
                                   TenantPrefs* prefs);

// A folder for the brush: an existing one, a new one asked for, or the empty name to take
// it out of its folder (offered only while it is in one); none when nothing was chosen.
QCoro::Task<std::optional<QString>> _scegliCartella(QWidget* context, QRect anchor, QString brushId);

// The rename dialog over the canvas; the trimmed text on save, none on cancel.
QCoro::Task<std::optional<QString>> _chiediNome(QWidget* context, QString initial, QString title);

}  // namespace orv::ui
