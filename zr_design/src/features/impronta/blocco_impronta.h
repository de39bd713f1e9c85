#pragma once

// Around every route: reports the sign-in state to the biometric lock and, when due, shows
// the one-time proposal to switch the lock on at the bottom of the window. It draws no
// lock screen over the route.

#include <QFrame>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"
#include "zr_design/src/core/impronta/impronta_design.h"

namespace zr {

// The proposal card ("impronta.proposta").
class PropostaImpronta final : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kMaxWidth = 480;
  PropostaImpronta(const TestiImpronta& testi, std::function<void()> onSi, std::function<void()> onNo,
                   QWidget* parent = nullptr);
};

class BloccoImpronta final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMargin = 12;

  BloccoImpronta(std::shared_ptr<orv::impronta::ImprontaController> controller, TestiImpronta testi,
                 bool sessioneAperta, bool inCaricamento, QWidget* child, QWidget* parent = nullptr);

  // A new sign-in state, reported to the controller after the next frame.
  void aggiorna(bool sessioneAperta, bool inCaricamento);
  void setTesti(TestiImpronta testi);
  bool propostaDovuta() const;
  PropostaImpronta* proposta() const { return proposta_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void riferisci();
  void costruisci();
  void posiziona();

  std::shared_ptr<orv::impronta::ImprontaController> controller_;
  TestiImpronta testi_;
  bool sessioneAperta_;
  bool inCaricamento_;
  QWidget* child_;
  PropostaImpronta* proposta_ = nullptr;
  orv::ListenerSubscription ascolto_;
};

// The lock wrapper of the application: the biometric controller of the container, the
// proposal texts of the current table, and the sign-in state's signed-in and loading flags.
class BloccoImprontaDesign final : public QWidget {
  Q_OBJECT

 public:
  BloccoImprontaDesign(orv::ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);
  BloccoImpronta* blocco() const { return blocco_; }

 private:
  BloccoImpronta* blocco_;
  orv::ProviderSubscription authWatch_;
  orv::ProviderSubscription localeWatch_;
};

}  // namespace zr
