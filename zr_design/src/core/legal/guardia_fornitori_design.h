#pragma once

// Around the whole application: while the AI-provider notice or the age question waits
// for the user, or the under-14 notice is up, its card covers everything on a dark veil
// (the notice first, then the age question, then the under-14 notice).

#include <QPointer>
#include <QWidget>

#include "platform/src/base/change_notifier.h"

namespace zr {

class GuardiaFornitoriDesign final : public QWidget {
  Q_OBJECT

 public:
  explicit GuardiaFornitoriDesign(QWidget* child, QWidget* parent = nullptr);

  // The card shown now, none while nothing is asked.
  QWidget* scheda() const { return scheda_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();

  QPointer<QWidget> scheda_;
  orv::ListenerSubscription avviso_, eta_, bloccato_;
};

}  // namespace zr
