#pragma once

// Where the list of remembered accounts is kept as one text; failures reach the caller.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

namespace orv::impronta {

class ArchivioChiaveImpronta {
 public:
  virtual ~ArchivioChiaveImpronta() = default;
  // Nothing when there is no entry.
  virtual QCoro::Task<std::optional<QString>> leggi() = 0;
  virtual QCoro::Task<> scrivi(QString testo) = 0;
  virtual QCoro::Task<> cancella() = 0;
};

}  // namespace orv::impronta
