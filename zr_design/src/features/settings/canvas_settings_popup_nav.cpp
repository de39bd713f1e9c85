#include "zr_design/src/features/settings/canvas_settings_popup_nav.h"

#include <QPointer>
#include <QWidget>

#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_shell.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"

namespace zr {
namespace {

struct PannelloAperto {
  QPointer<orv::ui::SettingsPopupShell> shell;
  QPointer<QWidget> content;
};

// The application's root: the outermost notice host above the context, so notices of a
// panel show; the window without one.
QWidget* radice(const QWidget* context) {
  QWidget* root = context ? context->window() : nullptr;
  for (QWidget* at = const_cast<QWidget*>(context); at; at = at->parentWidget()) {
    if (qobject_cast<orv::ui::PortaAvvisi*>(at)) root = at;
  }
  return root;
}

PannelloAperto& aperto() {
  static PannelloAperto open;
  return open;
}

}  // namespace

void CanvasSettingsPopupNav::show(const QWidget* context, QWidget* content, const QIcon& icon,
                                  const QString& title) {
  close();
  QWidget* screen = radice(context);
  if (!screen) {
    delete content;
    return;
  }
  orv::ui::SettingsPopupShellOptions options;
  options.title = title;
  options.icon = icon;
  options.onClose = [] { close(); };
  options.maxWidth = kWidth;
  options.heightFraction = kHeightFraction;
  options.rightInset = kRightReserve;
  options.closeOnOutsideTap = false;
  auto* shell = new orv::ui::SettingsPopupShell(screen, content, std::move(options));
  aperto() = {shell, content};
  shell->show();
  shell->raise();
}

void CanvasSettingsPopupNav::close() {
  PannelloAperto open = std::exchange(aperto(), {});
  if (!open.shell) return;
  // The panel may be closing from one of its own buttons.
  open.shell->hide();
  open.shell->deleteLater();
}

orv::ui::SettingsPopupShell* CanvasSettingsPopupNav::shell() {
  return aperto().shell;
}

QWidget* CanvasSettingsPopupNav::content() {
  return aperto().shell ? aperto().content.data() : nullptr;
}

}  // namespace zr
