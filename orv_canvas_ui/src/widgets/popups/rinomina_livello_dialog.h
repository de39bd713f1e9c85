#pragma once

// The dialog that asks for a new layer name: the name field starts with the present name
// selected; save gives the text without its leading and trailing spaces, cancel gives none.

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;

namespace orv::ui {

class RinominaLivelloDialog : public QDialog {
  Q_OBJECT
 public:
  explicit RinominaLivelloDialog(const QString& initialName, std::optional<QString> title = std::nullopt,
                                 QWidget* parent = nullptr);

  // The name saved; none before saving or after a cancel.
  const std::optional<QString>& nomeSalvato() const { return result_; }
  QLineEdit* field() const { return field_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  void _salva();

  QLineEdit* field_;
  QPushButton* save_;
  QPushButton* cancel_;
  std::optional<QString> result_;
};

}  // namespace orv::ui
