#pragma once

// The parts of a poll loop shared by image jobs and mesh tasks: the counters of one loop,
// the waits between polls, and how a reply or a failed poll is read.

#include <QString>
#include <cstdint>
#include <exception>
#include <optional>

#include "orv_canvas_ui/src/services/maniglia_lavoro.h"

namespace orv::ui {

enum class StatoManiglia { idle, inCorso, riuscito, fallito, perso, nonAutorizzato, annullato, sospeso };
enum class LetturaErrore { riprovabile, perso, nonAutorizzato, terminale };

QString statoManigliaName(StatoManiglia stato);
QString letturaErroreName(LetturaErrore lettura);

// What one poll said.
struct EsitoSondaggio {
  StatoManiglia stato = StatoManiglia::inCorso;
  std::optional<QString> codice;
  QString toString() const;
  friend bool operator==(const EsitoSondaggio&, const EsitoSondaggio&) = default;
};

// Why a poll failed.
struct DiagnosiErrore {
  LetturaErrore lettura = LetturaErrore::riprovabile;
  QString codice;
  QString toString() const;
  friend bool operator==(const DiagnosiErrore&, const DiagnosiErrore&) = default;
};

// Ten transient failures in a row end a loop.
inline constexpr int kMaxErroriTransitori = 10;
// A loop gives up on any task after this much polled time.
inline constexpr std::int64_t kPollEtaMassimaUs = 86'400LL * 1'000'000;

struct AiJobBackoff {
  // The wait before the next poll, growing with the time already spent polling.
  static std::int64_t attesa(TipoLavoro tipo, std::int64_t elapsedMicros);
  // How long a kind is polled before the client stops waiting.
  static std::int64_t limite(TipoLavoro tipo);
};

// The counters of one poll loop. Elapsed time starts at the handle's age and grows by each
// wait, not by the time spent in requests.
struct MacchinaPoll {
  MacchinaPoll(ManigliaLavoro handle, std::int64_t nowMicros)
      : maniglia(std::move(handle)), elapsed(maniglia.etaA(nowMicros)) {}

  ManigliaLavoro maniglia;
  std::int64_t elapsed = 0;
  int serieTransitori = 0;
  int sondaggi = 0;

  // What ends the loop before the next poll, if anything: `perso` at 24 h, `sospeso` once
  // polled past the kind's limit.
  std::optional<StatoManiglia> fineAnticipata() const;
  // The wait before the next poll, already added to the elapsed time.
  std::int64_t prossimaAttesa();
  // What a failed poll read as `lettura` ends the loop with, if anything: a terminal
  // refusal fails, a refused sign-in or a lost task ends as such, and a transient failure
  // counts towards the run of them that suspends the loop.
  std::optional<StatoManiglia> fineDopoErrore(LetturaErrore lettura);
};

// "succeeded" is done; "failed" failed with its error ("job_failed" without one); anything
// else still runs.
EsitoSondaggio classificaStatoJob(const std::optional<QString>& status, const std::optional<QString>& error);
// The 3D service's upper-case statuses: "SUCCEEDED"; "FAILED" and "CANCELED" as "meshy_…".
EsitoSondaggio classificaStatoMeshy(const QString& status);
// A back-end refusal by its code, an HTTP failure by its status, anything else transient.
DiagnosiErrore leggiErroreSondaggio(const std::exception_ptr& error);
DiagnosiErrore _dalCodice(const QString& code);

}  // namespace orv::ui
