#pragma once

// Brushes imported from brush archives, told apart by their ids.

#include <QString>

namespace orv::ui {

// True for ids that begin with "brush.import." or "imported.".
bool ePennelloImportato(const QString& brushId);

}  // namespace orv::ui
