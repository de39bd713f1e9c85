#pragma once

// The small pieces both sign-in views are built from: the outlined provider button, the
// error box, the filled primary button with its spinner, and text fields that show and
// edit a text the screen owns.

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/src/text_edit_controller.h"

class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;

namespace zr {

class _TastoAccesso final : public QPushButton {
  Q_OBJECT

 public:
  _TastoAccesso(QWidget* icon, const QString& label, QWidget* parent = nullptr);
  // None disables the button.
  void setOnPressed(std::function<void()> onPressed);

 private:
  std::function<void()> onPressed_;
};

class _RiquadroErrore final : public QWidget {
  Q_OBJECT

 public:
  explicit _RiquadroErrore(const QString& message, QWidget* parent = nullptr);
  void setMessage(const QString& message);
  QString message() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* label_;
};

// A filled button whose label gives way to a small spinner while busy.
class TastoPieno final : public QPushButton {
  Q_OBJECT

 public:
  TastoPieno(const QString& label, QColor fill, QColor text, QWidget* parent = nullptr);
  void setBusy(bool busy);
  bool busy() const;

 private:
  QString label_;
  QProgressBar* spinner_;
};

// A line edit showing the controller's text and writing the user's edits back to it.
QLineEdit* campoLegato(const std::shared_ptr<orv::TextEditController>& controller, const QString& key,
                       const QString& label, QWidget* parent);
// A password field of the same kind whose trailing eye shows or hides the text.
QLineEdit* campoPassword(const std::shared_ptr<orv::TextEditController>& controller, bool obscure,
                         std::function<void()> onToggleObscure, QWidget* parent);
// The bold title and the body text of a sign-in dialog.
QLabel* titoloDialogo(const QString& text, QWidget* parent);
QLabel* testoDialogo(const QString& text, QWidget* parent);
// A dialog's action row: a text button that leaves, then the filled button that goes on.
QHBoxLayout* rigaAzioni(const QString& leave, const QString& leaveKey, const QString& go,
                        const QString& goKey, std::function<void()> onLeave, std::function<void()> onGo,
                        QWidget* parent);
// A flat text button, underlined when asked.
QPushButton* linkAccesso(const QString& text, const QString& key, bool underline, QWidget* parent);
// Empties a layout that is built anew; its widgets go later, not now, since the button
// being pressed may be among them.
void svuotaPerRicostruire(QLayout* layout);

}  // namespace zr
