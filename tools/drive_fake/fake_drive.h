#pragma once

// A local stand-in of Google's Drive v3 interface and of its OAuth 2 endpoints, on
// 127.0.0.1 at a free port, for tests, benchmarks and developer runs:
//
//   Drive:  GET/POST /drive/v3/files, GET/DELETE /drive/v3/files/<id> (with "alt=media"),
//           POST /upload/drive/v3/files and PATCH /upload/drive/v3/files/<id> (multipart).
//           An in-memory tree with versions and a trash; the three "q" shapes the studio
//           sends; paging with "nextPageToken"; Bearer tokens checked.
//   OAuth:  GET /o/oauth2/v2/auth approves at once and redirects to "redirect_uri" with a
//           code and the state, as a user who says yes; POST /token exchanges the code
//           (checking the PKCE S256 verifier and the redirect) or a refresh token.
//
// Faults can be scripted (a status and body, a dropped connection, a request never
// answered) and every request is logged.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace drivefake {

struct Nodo {
  std::string id;
  std::string name;
  std::string mimeType;
  std::string parent;  // "root" for My Drive's top level
  std::int64_t version = 1;
  bool trashed = false;
  std::string content;
  bool isFolder() const;
};

struct Richiesta {
  std::string method;
  std::string path;
  std::map<std::string, std::string> params;
  std::string authorization;
  std::size_t bodySize = 0;
  // The metadata's "name" of an upload or creation, when it has one.
  std::string name;
};

// A scripted fault: the next `volte` requests whose method and path match answer it.
struct Guasto {
  std::string method{};      // empty: any
  std::string pathPrefix{};  // empty: any
  int status = 0;            // with `body`; 0 with `drop` or `hang`
  std::string body{};
  bool drop = false;  // the connection is closed without an answer
  bool hang = false;  // no answer until the server stops
  int volte = 1;
  // Only requests whose "q" (or metadata name) holds this text.
  std::string contains{};
};

// Where the stand-in serves and keeps its state.
struct Opzioni {
  // 0: a free port. A given one is taken again after a restart.
  int porta = 0;
  // Empty: the tree lives in memory only. Otherwise the tree, its file contents and the
  // tokens it issued are written there after every change and read back at start, so a
  // stand-in stopped and started again on the same folder answers as before.
  std::string cartella{};
};

class FakeDrive {
 public:
  FakeDrive();
  explicit FakeDrive(Opzioni opzioni);
  ~FakeDrive();
  FakeDrive(const FakeDrive&) = delete;
  FakeDrive& operator=(const FakeDrive&) = delete;

  // "http://127.0.0.1:<port>": Drive, authorisation and token hosts alike.
  std::string baseUrl() const;
  int port() const { return port_; }

  // Faults and log.
  void aggiungiGuasto(Guasto guasto);
  std::vector<Richiesta> registro() const;
  void svuotaRegistro();
  // Requests whose method and path prefix match, since the last emptying.
  int conta(const std::string& method, const std::string& pathPrefix) const;

  // Tokens: a valid access token for tests that skip the sign-in.
  std::string emettiAccesso();
  void revocaAccessi();
  // Refresh tokens the token endpoint takes; a fresh sign-in adds one.
  std::string emettiRinnovo();
  void revocaRinnovi();
  // The next token replies answer this status (and body) instead.
  void guastoToken(int status, std::string body = {}, int volte = 1);
  // Seconds the token replies give as "expires_in" (as text when `comeTesto`).
  void setScadenza(std::string expiresIn) { expiresIn_ = std::move(expiresIn); }
  int scambi() const { return scambi_; }
  int rinnovi() const { return rinnovi_; }

  // The tree.
  std::optional<Nodo> nodo(const std::string& id) const;
  // The live node at a path of names below My Drive ("ZR Design/_indexes/ns/x.json").
  std::optional<Nodo> aPercorso(const std::string& path) const;
  std::vector<Nodo> figliDi(const std::string& id) const;
  // Makes the folders on the way and writes the file (a new version when it exists).
  std::string scriviA(const std::string& path, std::string content);
  void cestina(const std::string& id);
  // Another client renames a node (any name, even one no folder could hold).
  void rinomina(const std::string& id, const std::string& name);
  void setCapienza(std::optional<std::size_t> bytes);
  // Every live file and folder as "path (version)", one a line, sorted.
  std::string elenco() const;
  std::size_t byteTotali() const;

 private:
  void routes();
  // Logs the request; for Drive paths answers a scripted fault or a refused token.
  bool filtra(const httplib::Request& req, httplib::Response& res, std::unique_lock<std::mutex>& lock,
              bool drive);
  std::optional<Guasto> guastoPer(const httplib::Request& req);
  bool autorizzato(const httplib::Request& req, httplib::Response& res);
  void interrompiAttese();
  // Acknowledges at once what the connection from this client port receives next.
  void subito(int clientPort);
  std::string nuovoId();
  std::vector<const Nodo*> cerca(const std::string& q) const;
  std::string jsonNodo(const Nodo& node, const std::string& fields) const;
  void cestinaDentro(const std::string& id);
  void cancellaDentro(const std::string& id);
  std::optional<std::string> percorsoA(const std::string& path, bool make);
  // The state to the folder and back; the mutex is held by the caller of salva.
  void salva() const;
  void carica();

  Opzioni opzioni_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;

  std::mutex connessioniMutex_;
  std::map<int, int> connessioni_;  // client port -> descriptor
  mutable std::mutex mutex_;
  std::map<std::string, Nodo> nodi_;
  std::uint64_t nextId_ = 1;
  std::vector<Richiesta> log_;
  std::vector<Guasto> guasti_;
  std::set<std::string> accessi_;
  std::set<std::string> rinnoviValidi_;
  std::map<std::string, std::string> codici_;  // code -> "challenge\nredirect"
  int tokenStatus_ = 0, tokenVolte_ = 0;
  std::string tokenBody_;
  std::string expiresIn_ = "3599";
  std::atomic<int> scambi_{0}, rinnovi_{0};
  std::optional<std::size_t> capienza_;
  std::condition_variable attesa_;
  bool fermo_ = false;
};

// Follows the authorisation address to the loopback the studio listens on, as a browser
// would; false when a hop fails.
bool apriComeBrowser(const std::string& url);

}  // namespace drivefake
