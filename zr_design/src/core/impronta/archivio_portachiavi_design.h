#pragma once

// The remembered accounts' text in the system's secure store, under one key; an empty
// list deletes the entry rather than writing it empty.

#include <memory>

#include "orv_impronta/src/archivio_chiave_impronta.h"
#include "platform/src/secure_store.h"

namespace zr {

class ArchivioPortachiaviDesign final : public orv::impronta::ArchivioChiaveImpronta {
 public:
  static inline const QString kChiave = QStringLiteral("zr_design_impronta_accessi_v1");

  explicit ArchivioPortachiaviDesign(std::shared_ptr<orv::SecureStore> store) : store_(std::move(store)) {}

  QCoro::Task<std::optional<QString>> leggi() override { return store_->read(kChiave); }
  QCoro::Task<> scrivi(QString testo) override { return store_->write(kChiave, std::move(testo)); }
  QCoro::Task<> cancella() override { return store_->remove(kChiave); }

 private:
  std::shared_ptr<orv::SecureStore> store_;
};

}  // namespace zr
