#pragma once

// The two checks on the way out of every request that sends the user's material to the
// AI services (the POSTs of the AI tools, jobs and 3D mesh operations), as interceptors
// of the back-end client's session. First the AI-provider notice: until the user chose
// to continue once on this device, such a request waits for that answer, and a cancel
// refuses it. Then the declared age: the back end keeps whether the user said to be at
// least 14; while it does not know, the user is asked once, and an answer no (or the
// back end's "eta_minima_14") refuses these requests and shows the under-14 notice.
// Requests that arrive while a question is open wait on the same question. The
// questions are shown by GuardiaFornitoriDesign.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <memory>
#include <optional>

#include "platform/src/base/change_notifier.h"
#include "platform/src/http_session.h"

namespace orv {
class Preferences;
}

namespace zr {

// One question put to the user, answered once; everyone waiting gets that answer.
class DomandaInSospeso {
 public:
  DomandaInSospeso();
  // False when it was answered before.
  bool completa(int esito);
  bool completata() const { return completata_; }
  static QCoro::Task<int> attendi(std::shared_ptr<DomandaInSospeso> domanda);

 private:
  QPromise<int> promessa_;
  QFuture<int> futuro_;
  bool completata_ = false;
};

using DomandaPendente = orv::ValueNotifier<std::shared_ptr<DomandaInSospeso>>;

class AvvisoFornitori {
 public:
  static constexpr const char* kPreferenza = "avviso_fornitori_ai_v1";
  static constexpr const char* kRifiutato = "avviso_fornitori_rifiutato";

  // A POST whose path ends in one segment after "/canvas/v1/tools/" or
  // "/canvas/v1/mesh/", or in "/canvas/v1/jobs".
  static bool coperta(const QByteArray& method, const QString& address);
  // Where the choice to continue is kept; the back-end client hands over its own.
  static void usaPreferenze(std::shared_ptr<orv::Preferences> prefs);
  static bool giaAccettato();
  // True once the user continued; waits for the answer while the notice is open.
  static QCoro::Task<bool> chiedi();
  // The notice card's buttons: continuing is remembered, cancelling is not.
  static void rispondi(bool risposta);
  static DomandaPendente& inAttesa();
};

class EtaDichiarata {
 public:
  static constexpr const char* kMinima14 = "eta_minima_14";
  // How an age question ended.
  enum Esito : int { no = 0, si = 1, annullata = 2 };

  // The age route beside a covered request's address: same origin, the path before its
  // "/canvas/v1/" followed by "/canvas/v1/me/eta".
  static QString indirizzo(const QString& address);
  // True when the request may go. A back end that does not answer never blocks.
  static QCoro::Task<bool> controlla(orv::HttpSession& session, QString address);
  static void rispondi(bool risposta);
  // The back end said the user is under 14.
  static void impostaDalServer();
  // Sign-out: forgets the answer; an open question ends without an answer, so the
  // requests waiting on it are refused and nothing is sent or kept for it.
  static void dimentica();
  static DomandaPendente& inAttesa();
  static orv::ValueNotifier<bool>& bloccato();
  // The answer kept for this run, none until known.
  static std::optional<bool> risposta();

  enum class Verdetto { passa, sotto14, annullata };
  static QCoro::Task<Verdetto> verifica(orv::HttpSession& session, QString address);
};

orv::HttpSession& conAvvisoFornitori(orv::HttpSession& session);
orv::HttpSession& conEtaDichiarata(orv::HttpSession& session);

}  // namespace zr
