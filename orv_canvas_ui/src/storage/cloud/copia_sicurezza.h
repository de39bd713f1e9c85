#pragma once

// A one-way backup of every saved project on a second service, besides the chosen
// provider's replica: after a project or draft is saved its folder is queued in
// "_outbox_copia", and 30 s after the last save every file of each queued project (its
// command history aside) is copied to "ZR Design — Copia di sicurezza/<namespace>/<kind
// folder>/<id>/..." at the destination. Nothing is read back or deleted there. The
// destinations are doors ("drive", "icloud"); the choice is kept in the plain preference
// "orv_canvas_cloud_copia_v1", "none" when off or when its door is not supported here.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/src/base/change_notifier.h"

namespace orv {
class Preferences;
class TimerService;
}  // namespace orv

namespace orv::ui {

class DriveClient;

enum class MotivoCopia { pronta, piattaforma, nonCollegata, accessoScaduto, spazioEsaurito, rete };
QString motivoCopiaName(MotivoCopia motivo);
// "copia_platform", "copia_unlinked", "copia_unauthorized", "copia_full", "copia_network".
QString avvisoDiMotivo(MotivoCopia motivo);

class CopiaException : public std::runtime_error {
 public:
  CopiaException(MotivoCopia motivo, std::optional<QString> dettaglio = std::nullopt);
  MotivoCopia motivo() const { return motivo_; }
  const std::optional<QString>& dettaglio() const { return dettaglio_; }

 private:
  MotivoCopia motivo_;
  std::optional<QString> dettaglio_;
};

// One destination of the backup.
class PortaCopia {
 public:
  virtual ~PortaCopia() = default;
  virtual QString id() const = 0;
  virtual bool isPlatformSupported() const = 0;
  virtual QCoro::Task<MotivoCopia> stato() = 0;
  // Writes the bytes at a "/"-separated path below the destination's root; throws
  // CopiaException.
  virtual QCoro::Task<void> posa(QString path, QByteArray bytes) = 0;
};

// The user's Google Drive, through a client of the Drive provider (its sign-in).
class PortaCopiaDrive final : public PortaCopia {
 public:
  using Client = std::function<QCoro::Task<std::shared_ptr<DriveClient>>()>;
  PortaCopiaDrive(Client client, std::function<bool()> supported)
      : client_(std::move(client)), supported_(std::move(supported)) {}

  QString id() const override { return QStringLiteral("drive"); }
  bool isPlatformSupported() const override { return supported_ && supported_(); }
  QCoro::Task<MotivoCopia> stato() override;
  QCoro::Task<void> posa(QString path, QByteArray bytes) override;
  std::size_t cartelleNote() const { return cartelle_.size(); }

 private:
  Client client_;
  std::function<bool()> supported_;
  std::map<QString, QString> cartelle_;  // "a", "a/b", … to the folder's id
};

// iCloud, which this platform has no container for: never supported.
class PortaCopiaICloud final : public PortaCopia {
 public:
  QString id() const override { return QStringLiteral("icloud"); }
  bool isPlatformSupported() const override { return false; }
  QCoro::Task<MotivoCopia> stato() override { co_return MotivoCopia::piattaforma; }
  QCoro::Task<void> posa(QString, QByteArray) override { throw CopiaException(MotivoCopia::piattaforma); }
};

class CopiaSicurezza {
 public:
  static constexpr const char* kCopiaKey = "orv_canvas_cloud_copia_v1";
  static constexpr const char* kRadice = "ZR Design \u2014 Copia di sicurezza";
  static constexpr std::int64_t debounceGiro = 30'000'000;  // microseconds

  static CopiaSicurezza& instance();

  // The doors ("drive" for the Drive door, else "icloud"), the active provider's id, the
  // timers the runs wait on and the preferences they read.
  void installa(std::function<QString()> attivo, std::vector<std::shared_ptr<PortaCopia>> porte,
                TimerService& timers, std::function<std::shared_ptr<Preferences>()> prefs);
  // The supported door of that id, or none.
  std::shared_ptr<PortaCopia> portaDi(const QString& id) const;
  // The destinations supported here, other than the active provider's id.
  std::vector<QString> offribili(const QString& activeProviderId) const;
  // Cached once read; "none" for a destination not supported here.
  QString scelta(const Preferences& store);
  // Stores the choice ("none" for an unknown id) and clears the notice; a failed write is
  // logged.
  void imposta(const QString& id, Preferences& store);
  // A run 30 s from now; later requests move the deadline of one not yet started.
  void pianificaGiro();
  // Queues a saved project or draft for the next run; never throws.
  QCoro::Task<void> alSalvataggio(std::filesystem::path folder);
  // Runs one now, or joins the one running.
  QCoro::Task<void> giro();
  // Schedules a run when a destination is chosen.
  void riprendiAlBoot();
  void dimenticaScelta() { cached_.reset(); }

  // The code of the last backup problem, none while all is well.
  ValueNotifier<std::optional<QString>> avviso{std::nullopt};

  // Whether a door of that id is installed and supported here.
  static bool supportata(const QString& id);
  bool giroPianificato() const { return pianificato_; }
  int giriFatti() const { return giriFatti_; }

 private:
  QCoro::Task<void> _giro();
  QCoro::Task<bool> _catena(std::optional<QFuture<bool>> previous);
  QCoro::Task<void> _copiaProgetto(QString kind, QString id, QString ns, std::shared_ptr<PortaCopia> porta);
  void _avviso(std::optional<QString> code);
  std::shared_ptr<Preferences> preferenze() const;

  std::vector<std::shared_ptr<PortaCopia>> porte_;
  std::function<QString()> attivo_;
  TimerService* timers_ = nullptr;
  std::function<std::shared_ptr<Preferences>()> prefs_;
  std::optional<QString> cached_;
  std::optional<std::int64_t> scadenza_;
  bool pianificato_ = false;
  std::optional<QFuture<bool>> catena_;
  std::optional<QFuture<bool>> inCorso_;
  int giriFatti_ = 0;
};

}  // namespace orv::ui
