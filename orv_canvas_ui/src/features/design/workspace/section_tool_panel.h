#pragma once

// The card of chrome buttons a section's tool panel is made of: one row per action (icon
// and label), lit by its action's answer, relabelled and re-lit after every publication of
// the editor; no card at all for no actions.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "platform/src/provider_container.h"

class QLabel;

namespace orv::ui {

struct SectionAction {
  QString icon{};
  QString labelKey{};
  std::function<void()> onTap{};
  // An action that needs the button's place on screen.
  std::function<void(QWidget* button)> onTapWithContext{};
  // A computed label; none gives the label key's text.
  std::function<std::optional<QString>()> labelBuilder{};
  std::function<bool()> isActive{};
  // Whether the action can run now; none: whenever it has a tap.
  std::function<bool()> isEnabled{};
  // objectName of the button.
  QString key{};
};

// One row: icon, 8 px, label; tinted with the accent while active, faded while it has no
// action (then it takes no taps).
class ChromeButton : public QWidget {
  Q_OBJECT
 public:
  ChromeButton(QString icon, QColor accent, QWidget* parent = nullptr);

  void present(const QString& label, bool active, std::function<void()> onTap,
               std::function<void(QWidget*)> onTapWithContext);
  bool enabled() const { return onTap_ || onTapWithContext_; }
  bool active() const { return active_; }
  QString label() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString icon_;
  QColor accent_;
  QLabel* label_;
  std::function<void()> onTap_{};
  std::function<void(QWidget*)> onTapWithContext_{};
  bool active_ = false;
  bool pressed_ = false;
};

class SectionToolPanel : public QWidget {
  Q_OBJECT
 public:
  SectionToolPanel(ProviderContainer& container, QColor accent, std::vector<SectionAction> actions,
                   QWidget* parent = nullptr);

  // Labels and lights from the actions again.
  void refresh();
  const std::vector<ChromeButton*>& buttons() const { return buttons_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<SectionAction> actions_;
  std::vector<ChromeButton*> buttons_;
  ProviderSubscription epochWatch_;
};

}  // namespace orv::ui
