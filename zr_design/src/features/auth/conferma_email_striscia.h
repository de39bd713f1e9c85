#pragma once

// The strip over the whole application while the signed-in account's e-mail waits for
// confirmation: the days left, the code, a new code, and a close button for this run.

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QWidget>

#include "platform/src/base/alive_token.h"
#include "platform/src/provider_container.h"
#include "zr_design/src/core/auth/canvas_auth_state.h"

class QLabel;

namespace zr {

class S;

class ConfermaEmailStriscia final : public QWidget {
  Q_OBJECT

 public:
  // Takes the child (the screen under the strip) over; it keeps its state as the strip
  // comes and goes.
  ConfermaEmailStriscia(orv::ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);
  ~ConfermaEmailStriscia() override;

  // The strip's message for the state: with the days left, one day, or no deadline.
  static QString messaggio(const S& s, const CanvasAuthState& state, const QDateTime& now);

  bool stripShown() const;

 private:
  void update(const CanvasAuthState& state);
  QCoro::Task<> chiediCodice();

  orv::ProviderContainer& container_;
  QWidget* strip_;
  QLabel* message_;
  bool _chiusa = false;
  orv::ProviderSubscription authWatch_;
  orv::AliveFlag alive_;
};

}  // namespace zr
