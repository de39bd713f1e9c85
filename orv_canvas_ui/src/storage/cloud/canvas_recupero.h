#pragma once

// A library of another namespace on this machine (the layout before namespaces, a device
// namespace this installation owned, or one the back end says was claimed into the
// current owner) is offered once as a proposal; accepted, the device's cloud library is
// claimed first when that applies, then the local folders move in. A refusal holds until
// the next reset (every change of credential).

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "orv_canvas_ui/src/storage/cloud/canvas_claim.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class CanvasApi;

struct CanvasRecuperoProposta {
  QString sorgente;
  QString destinazione;
  bool legacy = false;

  std::optional<QString> principalSorgente() const;
  QString etichettaSorgente() const;
  // sorgente, "→", destinazione.
  QString chiaveRifiuto() const;
  QString text() const;
  bool operator==(const CanvasRecuperoProposta& other) const {
    return sorgente == other.sorgente && destinazione == other.destinazione;
  }
};

struct CanvasRecuperoEsito {
  NamespaceMigrationEsito migrazione;
  std::optional<CanvasClaimEsito> claim;
  std::optional<QString> motivo;
  std::optional<QString> altrove;

  std::optional<QString> principalAltrove() const;
  QString text() const;
};

class CanvasRecupero {
 public:
  CanvasRecupero() = delete;

  // The proposal on offer.
  static ValueNotifier<std::optional<CanvasRecuperoProposta>>& proposta();
  // True while the storage start-up resumes a half-done migration.
  static ValueNotifier<bool>& ripresa();

  // Proves a principal for the server's claimed-into probe; the storage gate installs it.
  static void setGancioProva(CanvasClaimCatena::GancioProva hook);
  static const CanvasClaimCatena::GancioProva& gancioProva();

  // After each ready storage start: the first candidate not refused, put on offer.
  static QCoro::Task<std::optional<CanvasRecuperoProposta>> cerca(QString ns);
  // The maker's cloud says the library of `ns` was claimed into `principal`: follows the
  // chain and offers `ns` into the mounted namespace when the chain ends there.
  static QCoro::Task<std::optional<CanvasRecuperoProposta>> dalSigilloDelServer(
      std::shared_ptr<CanvasApi> api, QString ns, QString principal);
  // Claims when that applies, then moves; throws CanvasClaimException or the move's error.
  static QCoro::Task<CanvasRecuperoEsito> accetta(CanvasRecuperoProposta proposal,
                                                  std::shared_ptr<CanvasApi> api,
                                                  std::optional<CanvasClaimSorgente> proof);
  static void rifiuta(const CanvasRecuperoProposta& proposal);
  static void ammettiSorgente(const QString& ns);
  static void reset();

  static const std::set<QString>& ammessi();
};

// Without a device token false; else whether the possession registry lists the namespace.
QCoro::Task<bool> provaPossessoDispositivo(bool hasDeviceToken, QString ns);

}  // namespace orv::ui
