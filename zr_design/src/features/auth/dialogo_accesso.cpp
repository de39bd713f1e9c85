#include "zr_design/src/features/auth/dialogo_accesso.h"

#include <qcoro/qcorosignal.h>

namespace zr {

DialogoAccesso::DialogoAccesso(QWidget* parent) : QDialog(parent) {
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose);
}

DialogoAccesso::~DialogoAccesso() {
  if (chiuso_) return;
  chiuso_ = true;
  emit finito(false);
}

void DialogoAccesso::done(int result) {
  if (!chiuso_) {
    chiuso_ = true;
    emit finito(result == QDialog::Accepted);
  }
  QDialog::done(result);
}

QCoro::Task<bool> attendiDialogo(DialogoAccesso* dialog) {
  dialog->open();
  co_return co_await qCoro(dialog, &DialogoAccesso::finito);
}

}  // namespace zr
