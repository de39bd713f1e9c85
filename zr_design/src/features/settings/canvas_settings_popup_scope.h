#pragma once

// Around the account section of the general settings popup: the rows inside it open
// their panels through it, and when the popup closes (the scope goes) the open panel of
// the application closes too, whichever section opened it.

#include <QIcon>
#include <QString>
#include <QWidget>

namespace zr {

class CanvasSettingsPopupScope final : public QWidget {
 public:
  // Shows the section unchanged.
  explicit CanvasSettingsPopupScope(QWidget* section, QWidget* parent = nullptr);
  ~CanvasSettingsPopupScope() override;

  // The scope around a widget, none outside one.
  static CanvasSettingsPopupScope* of(const QWidget* widget);

  // Shows the content as the one open panel of the application, over everything.
  void open(const QString& title, const QIcon& icon, QWidget* content);
  void close();
  // The open panel's content, none while no panel is open.
  QWidget* panelContent() const;
};

}  // namespace zr
