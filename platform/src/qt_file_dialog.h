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

// The folder a dialog opens in, as a drawing program's do: the one the last accepted dialog
// of this run chose in, while it exists; else the user's documents folder, else the home
// folder; never the folder the program happened to be started from.
QString fileDialogStartFolder();

// Shows a dialog `configure` has set up, opened in fileDialogStartFolder() unless
// `configure` says otherwise, modal to the whole application and centred on `parent` when
// given; the first chosen file, or nothing when cancelled or none came back.
QCoro::Task<std::optional<QString>> askQtFileDialog(std::function<void(QFileDialog&)> configure,
                                                    QPointer<QWidget> parent);
// As above, every chosen file; empty when cancelled.
QCoro::Task<QStringList> askQtFileDialogFiles(std::function<void(QFileDialog&)> configure,
                                              QPointer<QWidget> parent);

}  // namespace orv
