#pragma once

// A modal dialog of the sign-in screens that tells once how it ended, even when its
// parent takes it away first, so a coroutine can await it.

#include <qcoro/qcorotask.h>

#include <QDialog>

namespace zr {

class DialogoAccesso : public QDialog {
  Q_OBJECT

 public:
  explicit DialogoAccesso(QWidget* parent);
  ~DialogoAccesso() override;

  void done(int result) override;
  // Closed, by an answer or by its parent; work that ends later leaves it alone.
  bool chiuso() const { return chiuso_; }

 signals:
  void finito(bool accettato);

 private:
  bool chiuso_ = false;
};

// Opens the dialog (deleted once closed) and answers whether it was accepted.
QCoro::Task<bool> attendiDialogo(DialogoAccesso* dialog);

}  // namespace zr
