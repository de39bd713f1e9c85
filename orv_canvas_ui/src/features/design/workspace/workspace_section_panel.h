#pragma once

// A section whose screen is not in the studio yet: its title, one line saying so and a
// close button, over the whole workspace.

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace orv::ui {

class WorkspaceSectionPanel : public QWidget {
  Q_OBJECT
 public:
  // `titleKey` is a string-table key; `onClose` runs on the close button.
  WorkspaceSectionPanel(const QString& titleKey, std::function<void()> onClose, QWidget* parent = nullptr);

  QString title() const;
  QPushButton* closeButton() const { return close_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_;
  QPushButton* close_;
};

}  // namespace orv::ui
