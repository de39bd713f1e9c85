#pragma once

// The form of an id that can stand in a blob name of the project folder.

#include <QString>

namespace orv::ui {

// An A–Z, a–z, 0–9, "_", "." and "-" form of an id, with no ".." left in it, fit for a
// blob name.
QString _blobSafeId(const QString& id);

}  // namespace orv::ui
