#pragma once

// Runs one QFileDialog for the open and save dialogs over it.

#include <qcoro/qcorotask.h>

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace orv {

// Shows a dialog `configure` has set up, modal to the whole application and centred on
// `parent` when given; the first chosen file, or nothing when cancelled or none came back.
QCoro::Task<std::optional<QString>> askQtFileDialog(std::function<void(QFileDialog&)> configure,
                                                    QPointer<QWidget> parent);
// As above, every chosen file; empty when cancelled.
QCoro::Task<QStringList> askQtFileDialogFiles(std::function<void(QFileDialog&)> configure,
                                              QPointer<QWidget> parent);

}  // namespace orv
