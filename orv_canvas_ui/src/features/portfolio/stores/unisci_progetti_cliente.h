#pragma once

// One client's drafts merged into one: the other drafts' sheets are appended to the target
// draft (clashing sheet ids renamed), their brushes added, and the other drafts marked as
// merged (hidden, kept), so the whole merge can be undone. Works on the project texts,
// without building the document.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/src/json/json_fwd.h"

class QByteArray;

namespace orv::ui {

class DraftsStore;

// What a merge did, kept by the caller to undo it.
struct UnioneFatta {
  QString id;
  QString jsonPrima;
  std::vector<QString> uniti;
  int fogliAggiunti = 0;
};

// A merge refused before anything was written: "niente_da_unire", "illeggibile:<id>",
// "senza_fogli:<id>", "non_scaricato:<id>".
class UnioneNonPossibile : public std::runtime_error {
 public:
  explicit UnioneNonPossibile(const QString& reason);
  const QString& reason() const { return reason_; }

 private:
  QString reason_;
};

// Reads and checks every draft first; errors of the writes after that are thrown.
QCoro::Task<UnioneFatta> unisciProgettiDelCliente(DraftsStore& drafts, QString target,
                                                  std::vector<QString> draftIds);
// The decoded project, refused when missing, unreadable, without a sheet list, or still
// naming pictures that have not reached this device.
Json _leggiIntero(const std::optional<QByteArray>& text, const QString& id);
// Puts the target's previous project back and shows the merged drafts again.
QCoro::Task<void> annullaUnione(DraftsStore& drafts, UnioneFatta fatta);

}  // namespace orv::ui
