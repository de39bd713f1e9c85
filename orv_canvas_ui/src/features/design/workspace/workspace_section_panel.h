#pragma once

// A named section over the whole workspace: its title, a close button and the section's
// body, or, for a section whose screen is not in the studio yet, one line saying so.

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

  // The section's screen in place of the line, filling the rest of the panel.
  void setBody(QWidget* body);

  QString title() const;
  QPushButton* closeButton() const { return close_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_;
  QLabel* line_;
  QPushButton* close_;
};

}  // namespace orv::ui
