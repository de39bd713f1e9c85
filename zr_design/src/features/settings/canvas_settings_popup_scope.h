#pragma once

// Navigation inside a settings section: a row opens a panel (a back arrow, its icon and
// title over the content) in place of the section, and closing it shows the section again.

#include <QIcon>
#include <QString>
#include <QWidget>

class QStackedLayout;

namespace zr {

class CanvasSettingsPopupScope final : public QWidget {
 public:
  // Takes the section as its first page.
  explicit CanvasSettingsPopupScope(QWidget* section, QWidget* parent = nullptr);

  // The scope around a widget, none outside one.
  static CanvasSettingsPopupScope* of(const QWidget* widget);

  // Shows the content as the one open panel; a panel open before is closed first.
  void open(const QString& title, const QIcon& icon, QWidget* content);
  void close();
  // The open panel's content, none while the section shows.
  QWidget* panelContent() const { return content_; }

 private:
  QStackedLayout* pages_;
  QWidget* panel_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace zr
