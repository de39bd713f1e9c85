#pragma once

// A finished file handed on: to the system's share sheet when the platform has one, else
// saved as a copy where the user says. The time-lapse GIF and the proposal card go out this
// way.

#include <qcoro/qcorotask.h>

#include <QRectF>
#include <QString>
#include <filesystem>

#include "platform/src/file_save_dialog.h"

namespace orv::ui {

enum class EsitoCondivisione { condiviso, salvato, annullato, fallito };

struct CondivisioneFile {
  std::filesystem::path file;
  QString mime;
  // The share sheet's subject.
  QString subject;
  // Where the share sheet points from, in global coordinates.
  QRectF origin;
  // The save dialog's title, and the extension (without the dot) it offers.
  QString saveTitle;
  QString extension;
};

// Shared, or saved (the copy written atomically); cancelled when the user closes the dialog
// or there is no dialog; failed when the copy could not be read or written (logged).
QCoro::Task<EsitoCondivisione> condividiOSalva(CondivisioneFile what, FileSaveDialog* saveAs);

}  // namespace orv::ui
