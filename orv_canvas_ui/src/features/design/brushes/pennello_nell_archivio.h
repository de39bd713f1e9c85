#pragma once

// One brush found in a brush archive, or read back from where imported brushes are kept:
// its name and its raw parts exactly as the archive held them.

#include <QByteArray>
#include <QString>
#include <optional>

namespace orv::ui {

struct PennelloNellArchivio {
  QString nome;
  QByteArray forma;
  std::optional<QByteArray> grana;
  std::optional<QByteArray> impostazioni;
};

}  // namespace orv::ui
