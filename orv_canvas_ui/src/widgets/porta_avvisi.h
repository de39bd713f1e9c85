#pragma once

// The host of the notice pill: shows its child and, over it, one short message at a time
// at the bottom centre.

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace orv::ui {

struct AvvisoOpzioni {
  bool errore = false;
  std::optional<int> durataMs;  // the default stay when none
  std::optional<QString> azione;
  std::function<void()> suAzione;
  std::optional<QString> chiave;  // the pill's objectName

  static AvvisoOpzioni diErrore(bool errore = true) {
    AvvisoOpzioni options;
    options.errore = errore;
    return options;
  }
};

class PortaAvvisi final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDurataMs = 4000;

  explicit PortaAvvisi(QWidget* parent = nullptr);

  // The child fills the host; a later one replaces it.
  void setChild(QWidget* child);
  QWidget* child() const { return child_; }

  // Replaces the pill shown before.
  void mostra(const QString& text, AvvisoOpzioni options);
  void nascondi();

  // The pill now shown, or none.
  QWidget* pill() const;
  QString testo() const;
  bool errore() const { return errore_; }
  // How long the pill now shown stays.
  int durataMs() const { return timer_.interval(); }

  // The host at or above the widget, or none.
  static PortaAvvisi* nearest(const QWidget* context);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  QPointer<QWidget> child_;
  QWidget* pill_;
  QLabel* label_;
  QPushButton* action_;
  std::function<void()> onAction_;
  QTimer timer_;
  bool errore_ = false;
};

// Shows the text in the pill of the nearest host; does nothing without one.
void mostraAvviso(const QWidget* context, const QString& text, AvvisoOpzioni options = {});
// A failed back-end call: the label, ": " and the user text of the error, for 4 s; a
// cancelled request shows nothing.
void mostraAvvisoErroreCanvas(const QWidget* context, const std::exception& error, const QString& label);

}  // namespace orv::ui
