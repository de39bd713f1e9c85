#pragma once

// The maker's cloud library as a replica beside the library on this computer (id
// "orvcloud"): it owns the sync engine of the linked back-end client, queues the saves and
// deletions of project folders while it is on, and runs a sync 20 s after the last request
// (push only when only saves asked). It is never the chosen provider; the registry's
// one-time exit (CloudProviderRegistry::uscitaDaOrvCloud) retires it.
//
// A run whose entries were put off leaves the status at error and schedules another run
// when the first of them may be tried again (never sooner than 20 s).

#include <qcoro/qcorotask.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "platform/src/base/timer_service.h"

namespace orv {
class Preferences;
}

namespace orv::ui {

class CanvasApi;

class OrvCloudCloudProvider final : public CloudProvider {
 public:
  static constexpr std::int64_t kDebounceGiroMicros = 20'000'000;
  static constexpr const char* kEnabledKey = "orv_canvas_orvcloud_enabled_v1";
  static constexpr const char* kUscitaKey = "orv_canvas_uscita_orvcloud_v1";

  // Waits on the timers given (a test's), else on Qt's.
  explicit OrvCloudCloudProvider(TimerService* timers = nullptr);

  QString id() const override { return QStringLiteral("orvcloud"); }
  // The preference, read once; false without preferences (not kept).
  QCoro::Task<bool> isEnabled() override;
  // A linked client with a credential whose transport carries the library routes; probed
  // once per link.
  QCoro::Task<bool> isAvailable() override;
  // On needs isAvailable ("orvcloud_unavailable: …") and a tenancy; off leaves it idle.
  QCoro::Task<void> setEnabled(bool on) override;
  bool conservaCronologia() const override { return false; }
  QCoro::Task<void> pullIndexes(QStringList keys) override;
  QCoro::Task<CloudUsage> usage() override;
  QCoro::Task<void> alSalvataggio(std::filesystem::path folder) override;
  QCoro::Task<void> allaCancellazione(std::filesystem::path folder) override;

  // Links the back-end client and the global preferences; another client (or store) gets a
  // new engine, and with it no seal.
  void collega(std::shared_ptr<CanvasApi> api, std::shared_ptr<Preferences> prefs);
  // A run 20 s after the last request; full unless only saves asked for it.
  void pianificaGiro(bool daSalvataggio = false);
  // A run now; none when off, without engine or without tenancy.
  QCoro::Task<std::optional<OrvCloudSyncReport>> sincronizza(bool completo);

  // Whether the client can send raw requests: any answer counts, even 401 or none.
  static QCoro::Task<bool> trasportoDisponibile(std::shared_ptr<CanvasApi> api);

  const std::shared_ptr<OrvCloudSyncEngine>& engine() const { return engine_; }
  OrvCloudAvvisoNotifier& avviso() { return *avviso_; }
  bool giroPianificato() const { return scheduled_; }

 private:
  QCoro::Task<void> _passo();
  QCoro::Task<void> _attendiLaScadenza();
  // Another run when the first entry put off may go again, never sooner than 20 s.
  void _pianificaRitento();

  std::unique_ptr<TimerService> ownTimers_;
  TimerService& timers_;
  std::shared_ptr<OrvCloudAvvisoNotifier> avviso_ = std::make_shared<OrvCloudAvvisoNotifier>();
  std::shared_ptr<CanvasApi> api_;
  std::shared_ptr<Preferences> prefs_;
  std::shared_ptr<OrvCloudSyncEngine> engine_;
  std::optional<bool> enabled_;
  std::optional<bool> transport_;
  std::optional<std::int64_t> deadline_;
  bool scheduled_ = false;
  bool soloSalvataggi_ = true;
};

}  // namespace orv::ui
