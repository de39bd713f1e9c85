#pragma once

// The book of in-canvas text edit transactions: at most one transaction is open at a
// time. One per editor, made empty with it.

#include <memory>

namespace orv::ui {

struct TransazioneTesto;

class QuadernoTransazioniTesto {
 public:
  // The open transaction, none when nothing is being edited.
  const TransazioneTesto* aperta() const { return aperta_.get(); }

 private:
  std::shared_ptr<TransazioneTesto> aperta_;
};

}  // namespace orv::ui
