#include "tools/drive_fake/fake_drive.h"

#include <openssl/sha.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#ifdef __linux__
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace drivefake {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFolderMime = "application/vnd.google-apps.folder";
// As Drive labels its JSON; the label also keeps the replies uncompressed, so no encoder
// runs for the few bytes a reply holds.
constexpr const char* kJsonMime = "application/json; charset=UTF-8";

std::string base64url(const unsigned char* bytes, std::size_t size) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (std::size_t i = 0; i < size; ++i) {
    buffer = (buffer << 8) | bytes[i];
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += alphabet[(buffer >> bits) & 63];
    }
  }
  if (bits > 0) out += alphabet[(buffer << (6 - bits)) & 63];
  return out;
}

std::string s256(const std::string& verifier) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
  return base64url(digest, sizeof digest);
}

std::string contenutoDi(const Nodo& node) {
  return node.id + "-v" + std::to_string(node.version);
}

std::string casuale(const char* prefix) {
  static std::mt19937_64 generator{std::random_device{}()};
  static std::mutex guard;
  std::lock_guard lock(guard);
  std::ostringstream out;
  out << prefix << std::hex << generator() << generator();
  return out.str();
}

std::string erroreJson(int status, const std::string& reason, const std::string& message) {
  Json error = {{"error",
                 {{"errors", Json::array({{{"domain", "global"}, {"reason", reason}, {"message", message}}})},
                  {"code", status},
                  {"message", message}}}};
  return error.dump();
}

// Reads a quoted value with the \\ and \' escapes from `text` at `pos` (just after the
// opening quote); moves `pos` past the closing quote.
std::optional<std::string> quotato(const std::string& text, std::size_t& pos) {
  std::string out;
  while (pos < text.size()) {
    const char c = text[pos++];
    if (c == '\\' && pos < text.size()) {
      out += text[pos++];
    } else if (c == '\'') {
      return out;
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

struct Query {
  std::optional<std::string> parent;
  std::optional<std::string> name;
  std::optional<std::string> mime;
  bool valid = false;
};

// The three shapes the studio sends:
//   '<id>' in parents and name='<name>' and trashed=false
//   '<id>' in parents and trashed=false
//   name='<name>' and mimeType='<mime>' and trashed=false and 'root' in parents
Query leggiQuery(const std::string& q) {
  Query out;
  std::size_t pos = 0;
  const auto expect = [&](const std::string& word) {
    if (q.compare(pos, word.size(), word) != 0) return false;
    pos += word.size();
    return true;
  };
  if (expect("'")) {
    out.parent = quotato(q, pos);
    if (!out.parent || !expect(" in parents and ")) return out;
    if (expect("name='")) {
      out.name = quotato(q, pos);
      if (!out.name || !expect(" and ")) return out;
    }
    out.valid = expect("trashed=false") && pos == q.size();
    return out;
  }
  if (expect("name='")) {
    out.name = quotato(q, pos);
    if (!out.name || !expect(" and mimeType='")) return out;
    out.mime = quotato(q, pos);
    if (!out.mime) return out;
    out.parent = "root";
    out.valid = expect(" and trashed=false and 'root' in parents") && pos == q.size();
  }
  return out;
}

struct Parti {
  Json metadata = Json::object();
  std::string media;
  bool ok = false;
};

Parti leggiMultipart(const httplib::Request& req, bool withMedia = true) {
  Parti out;
  const std::string type = req.get_header_value("Content-Type");
  const std::size_t at = type.find("boundary=");
  if (type.rfind("multipart/related", 0) != 0 || at == std::string::npos) return out;
  const std::string boundary = "--" + type.substr(at + 9);
  const std::string& body = req.body;
  std::size_t first = body.find(boundary);
  if (first != 0) return out;
  std::size_t headEnd = body.find("\r\n\r\n", first);
  if (headEnd == std::string::npos) return out;
  std::size_t metaEnd = body.find("\r\n" + boundary, headEnd + 4);
  if (metaEnd == std::string::npos) return out;
  out.metadata = Json::parse(body.substr(headEnd + 4, metaEnd - headEnd - 4), nullptr, false);
  if (!out.metadata.is_object()) return out;
  std::size_t mediaHead = body.find("\r\n\r\n", metaEnd + 2);
  if (mediaHead == std::string::npos) return out;
  const std::string closing = "\r\n" + boundary + "--\r\n";
  if (body.size() < closing.size() ||
      body.compare(body.size() - closing.size(), closing.size(), closing) != 0)
    return out;
  if (withMedia) out.media = body.substr(mediaHead + 4, body.size() - closing.size() - mediaHead - 4);
  out.ok = true;
  return out;
}

#ifdef __linux__
int portaDi(int fd, bool peer) {
  sockaddr_storage address{};
  socklen_t size = sizeof(address);
  const int got = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size)
                       : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  if (got != 0 || address.ss_family != AF_INET) return -1;
  return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

bool collega(int fd, int port, int clientPort) {
  return portaDi(fd, false) == port && portaDi(fd, true) == clientPort;
}

// The descriptor of this server's connection from a client's port, looked for among the
// process's open descriptors: the server hands its handlers no socket.
int cercaDescrittore(int port, int clientPort) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (const dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    if (fd > 2 && fd != dirfd(dir) && collega(fd, port, clientPort)) {
      found = fd;
      break;
    }
  }
  closedir(dir);
  return found;
}
#endif

std::string campo(const Json& map, const char* key) {
  const auto it = map.find(key);
  return it != map.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool Nodo::isFolder() const {
  return mimeType == kFolderMime;
}

FakeDrive::FakeDrive() : FakeDrive(Opzioni{}) {}

FakeDrive::FakeDrive(Opzioni opzioni) : opzioni_(std::move(opzioni)) {
  carica();
  routes();
  // Every request that may change the tree or the tokens is kept before the next one.
  server_.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    if (opzioni_.cartella.empty() || req.method == "GET") return;
    std::lock_guard lock(mutex_);
    salva();
  });
  server_.set_keep_alive_max_count(100);
  server_.set_keep_alive_timeout(1);
  // Small replies go out at once, as from a real server, not after a delayed acknowledgement.
  server_.set_tcp_nodelay(true);
  // Segments the size an Ethernet path carries. Over loopback one segment may hold 64 KB, so
  // each of the 16 KB pieces Qt writes a request body in is a short segment, and Nagle's rule
  // on the client's side holds the next piece until the last is acknowledged: after this
  // side's delayed acknowledgement, some 40 ms on every upload.
  server_.set_socket_options([](socket_t sock) {
    httplib::default_socket_options(sock);
#if defined(TCP_MAXSEG) && !defined(_WIN32)
    int segment = 1460;
    setsockopt(sock, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof(segment));
#endif
  });
#ifdef __linux__
  // Each request's body acknowledged as it is read. Answering a request puts a connection
  // in the kernel's interactive mode, where acknowledgements wait up to 40 ms for a reply
  // to ride on; a client that leaves Nagle's rule on (Qt does) then holds the body's last
  // short segment until that wait ends.
  server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    subito(req.remote_port);
    return httplib::Server::HandlerResponse::Unhandled;
  });
#endif
  server_.set_read_timeout(30, 0);
  if (opzioni_.porta > 0) {
    // A port given again after a restart may still hold the last run's closing sockets.
    for (int tries = 0; tries < 100 && !server_.bind_to_port("127.0.0.1", opzioni_.porta); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    port_ = opzioni_.porta;
  } else {
    port_ = server_.bind_to_any_port("127.0.0.1");
  }
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeDrive::~FakeDrive() {
  interrompiAttese();
  server_.stop();
  thread_.join();
}

void FakeDrive::subito(int clientPort) {
#ifdef __linux__
  int fd = -1;
  {
    std::lock_guard lock(connessioniMutex_);
    const auto known = connessioni_.find(clientPort);
    if (known != connessioni_.end() && collega(known->second, port_, clientPort)) fd = known->second;
  }
  if (fd < 0) fd = cercaDescrittore(port_, clientPort);
  if (fd < 0) return;
  {
    std::lock_guard lock(connessioniMutex_);
    connessioni_[clientPort] = fd;
  }
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof(one));
#else
  (void)clientPort;
#endif
}

void FakeDrive::interrompiAttese() {
  std::lock_guard lock(mutex_);
  fermo_ = true;
  attesa_.notify_all();
}

std::string FakeDrive::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void FakeDrive::aggiungiGuasto(Guasto guasto) {
  std::lock_guard lock(mutex_);
  guasti_.push_back(std::move(guasto));
}

std::vector<Richiesta> FakeDrive::registro() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void FakeDrive::svuotaRegistro() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

int FakeDrive::conta(const std::string& method, const std::string& pathPrefix) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Richiesta& r) {
    return (method.empty() || r.method == method) && r.path.rfind(pathPrefix, 0) == 0;
  }));
}

std::string FakeDrive::emettiAccesso() {
  const std::string token = casuale("ya29.");
  std::lock_guard lock(mutex_);
  accessi_.insert(token);
  return token;
}

void FakeDrive::revocaAccessi() {
  std::lock_guard lock(mutex_);
  accessi_.clear();
}

std::string FakeDrive::emettiRinnovo() {
  const std::string token = casuale("1//");
  std::lock_guard lock(mutex_);
  rinnoviValidi_.insert(token);
  return token;
}

void FakeDrive::revocaRinnovi() {
  std::lock_guard lock(mutex_);
  rinnoviValidi_.clear();
}

void FakeDrive::guastoToken(int status, std::string body, int volte) {
  std::lock_guard lock(mutex_);
  tokenStatus_ = status;
  tokenBody_ = std::move(body);
  tokenVolte_ = volte;
}

std::optional<Nodo> FakeDrive::nodo(const std::string& id) const {
  std::lock_guard lock(mutex_);
  const auto it = nodi_.find(id);
  if (it == nodi_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> FakeDrive::percorsoA(const std::string& path, bool make) {
  std::string parent = "root";
  std::stringstream parts(path);
  std::vector<std::string> names;
  for (std::string name; std::getline(parts, name, '/');) {
    if (!name.empty()) names.push_back(name);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Nodo* found = nullptr;
    for (const auto& [id, node] : nodi_) {
      if (node.parent == parent && node.name == names[i] && !node.trashed) {
        found = &node;
        break;
      }
    }
    if (!found) {
      if (!make) return std::nullopt;
      Nodo node;
      node.id = nuovoId();
      node.name = names[i];
      node.parent = parent;
      node.mimeType = i + 1 < names.size() ? kFolderMime : "application/octet-stream";
      parent = node.id;
      nodi_[node.id] = node;
      continue;
    }
    parent = found->id;
  }
  return parent;
}

std::optional<Nodo> FakeDrive::aPercorso(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const std::optional<std::string> id = const_cast<FakeDrive*>(this)->percorsoA(path, false);
  if (!id || *id == "root") return std::nullopt;
  return nodi_.at(*id);
}

std::vector<Nodo> FakeDrive::figliDi(const std::string& id) const {
  std::lock_guard lock(mutex_);
  std::vector<Nodo> out;
  for (const auto& [key, node] : nodi_) {
    if (node.parent == id && !node.trashed) out.push_back(node);
  }
  return out;
}

std::string FakeDrive::scriviA(const std::string& path, std::string content) {
  std::lock_guard lock(mutex_);
  const bool existed = percorsoA(path, false).has_value();
  const std::string id = *percorsoA(path, true);
  Nodo& node = nodi_.at(id);
  if (existed) ++node.version;
  node.content = std::move(content);
  if (!opzioni_.cartella.empty()) salva();
  return id;
}

void FakeDrive::cestinaDentro(const std::string& id) {
  const auto it = nodi_.find(id);
  if (it == nodi_.end()) return;
  it->second.trashed = true;
  ++it->second.version;
  for (auto& [key, node] : nodi_) {
    if (node.parent == id && !node.trashed) cestinaDentro(key);
  }
}

void FakeDrive::cestina(const std::string& id) {
  std::lock_guard lock(mutex_);
  cestinaDentro(id);
  if (!opzioni_.cartella.empty()) salva();
}

void FakeDrive::rinomina(const std::string& id, const std::string& name) {
  std::lock_guard lock(mutex_);
  const auto it = nodi_.find(id);
  if (it == nodi_.end()) return;
  it->second.name = name;
  ++it->second.version;
}

void FakeDrive::cancellaDentro(const std::string& id) {
  std::vector<std::string> children;
  for (const auto& [key, node] : nodi_) {
    if (node.parent == id) children.push_back(key);
  }
  for (const std::string& child : children) cancellaDentro(child);
  nodi_.erase(id);
}

void FakeDrive::setCapienza(std::optional<std::size_t> bytes) {
  std::lock_guard lock(mutex_);
  capienza_ = bytes;
}

std::string FakeDrive::elenco() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& [id, node] : nodi_) {
    if (node.trashed) continue;
    std::string path = node.name;
    for (std::string parent = node.parent; parent != "root" && nodi_.count(parent);) {
      const Nodo& up = nodi_.at(parent);
      path = up.name + "/" + path;
      parent = up.parent;
    }
    lines.push_back(path + " (" + std::to_string(node.version) + ")");
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::size_t FakeDrive::byteTotali() const {
  std::lock_guard lock(mutex_);
  std::size_t total = 0;
  for (const auto& [key, node] : nodi_) total += node.content.size();
  return total;
}

void FakeDrive::salva() const {
  namespace fs = std::filesystem;
  const fs::path root(opzioni_.cartella);
  std::error_code error;
  fs::create_directories(root / "contenuti", error);
  Json state = Json::object();
  state["nextId"] = nextId_;
  Json nodes = Json::array();
  for (const auto& [id, node] : nodi_) {
    nodes.push_back({{"id", node.id},
                     {"name", node.name},
                     {"mimeType", node.mimeType},
                     {"parent", node.parent},
                     {"version", node.version},
                     {"trashed", node.trashed}});
    // Every version's content has a file of its own, written once.
    const fs::path content = root / "contenuti" / contenutoDi(node);
    if (node.content.empty() || fs::exists(content, error)) continue;
    std::ofstream(content, std::ios::binary | std::ios::trunc) << node.content;
  }
  state["nodi"] = std::move(nodes);
  state["accessi"] = accessi_;
  state["rinnovi"] = rinnoviValidi_;
  const fs::path temp = root / "stato.json.tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << state.dump();
  }
  fs::rename(temp, root / "stato.json", error);
}

void FakeDrive::carica() {
  namespace fs = std::filesystem;
  if (opzioni_.cartella.empty()) return;
  const fs::path root(opzioni_.cartella);
  std::ifstream in(root / "stato.json", std::ios::binary);
  if (!in) return;
  const Json state = Json::parse(in, nullptr, false);
  if (!state.is_object()) return;
  nextId_ = state.value("nextId", std::uint64_t{1});
  for (const Json& entry : state.value("nodi", Json::array())) {
    Nodo node;
    node.id = entry.value("id", "");
    node.name = entry.value("name", "");
    node.mimeType = entry.value("mimeType", "");
    node.parent = entry.value("parent", "root");
    node.version = entry.value("version", std::int64_t{1});
    node.trashed = entry.value("trashed", false);
    std::ifstream content(root / "contenuti" / contenutoDi(node), std::ios::binary);
    node.content.assign(std::istreambuf_iterator<char>(content), std::istreambuf_iterator<char>());
    nodi_[node.id] = std::move(node);
  }
  for (const Json& token : state.value("accessi", Json::array())) accessi_.insert(token.get<std::string>());
  for (const Json& token : state.value("rinnovi", Json::array()))
    rinnoviValidi_.insert(token.get<std::string>());
}

std::string FakeDrive::nuovoId() {
  std::ostringstream out;
  out << "f" << nextId_++;
  return out.str();
}

std::vector<const Nodo*> FakeDrive::cerca(const std::string& q) const {
  const Query query = leggiQuery(q);
  std::vector<const Nodo*> out;
  for (const auto& [id, node] : nodi_) {
    if (node.trashed || node.parent != *query.parent) continue;
    if (query.name && node.name != *query.name) continue;
    if (query.mime && node.mimeType != *query.mime) continue;
    out.push_back(&node);
  }
  // Oldest first, as ids are handed out.
  std::sort(out.begin(), out.end(), [](const Nodo* a, const Nodo* b) {
    return std::stoull(a->id.substr(1)) < std::stoull(b->id.substr(1));
  });
  return out;
}

std::string FakeDrive::jsonNodo(const Nodo& node, const std::string& fields) const {
  Json out = Json::object();
  const auto wants = [&fields](const char* key) {
    return fields.empty() || fields.find(key) != std::string::npos;
  };
  if (wants("id")) out["id"] = node.id;
  if (wants("name")) out["name"] = node.name;
  if (wants("mimeType")) out["mimeType"] = node.mimeType;
  if (wants("version")) out["version"] = std::to_string(node.version);
  if (wants("trashed")) out["trashed"] = node.trashed;
  return out.dump();
}

std::optional<Guasto> FakeDrive::guastoPer(const httplib::Request& req) {
  for (auto it = guasti_.begin(); it != guasti_.end(); ++it) {
    if (!it->method.empty() && it->method != req.method) continue;
    if (!it->pathPrefix.empty() && req.path.rfind(it->pathPrefix, 0) != 0) continue;
    if (!it->contains.empty() && req.get_param_value("q").find(it->contains) == std::string::npos &&
        req.body.find(it->contains) == std::string::npos)
      continue;
    Guasto hit = *it;
    if (--it->volte <= 0) guasti_.erase(it);
    return hit;
  }
  return std::nullopt;
}

bool FakeDrive::autorizzato(const httplib::Request& req, httplib::Response& res) {
  const std::string header = req.get_header_value("Authorization");
  if (header.rfind("Bearer ", 0) == 0 && accessi_.count(header.substr(7))) return true;
  res.status = 401;
  res.set_content(erroreJson(401, "authError", "Invalid Credentials"), kJsonMime);
  return false;
}

bool FakeDrive::filtra(const httplib::Request& req, httplib::Response& res,
                       std::unique_lock<std::mutex>& lock, bool drive) {
  Richiesta entry{req.method, req.path, {}, req.get_header_value("Authorization"), req.body.size(), {}};
  for (const auto& [key, value] : req.params) entry.params[key] = value;
  if (drive && req.method != "GET") {
    const Json metadata = req.path.rfind("/upload/", 0) == 0 ? leggiMultipart(req, false).metadata
                                                             : Json::parse(req.body, nullptr, false);
    if (metadata.is_object()) entry.name = campo(metadata, "name");
  }
  log_.push_back(std::move(entry));
  if (!drive) return false;
  if (std::optional<Guasto> fault = guastoPer(req)) {
    if (fault->hang) {
      attesa_.wait(lock, [this] { return fermo_; });
      res.status = 503;
      return true;
    }
    if (fault->drop) {
      res.status = 200;
      res.set_content_provider(1024, kJsonMime,
                               [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
      return true;
    }
    res.status = fault->status;
    const bool html = fault->body.rfind("<", 0) == 0;
    res.set_content(fault->body, html ? "text/html" : kJsonMime);
    return true;
  }
  return !autorizzato(req, res);
}

void FakeDrive::routes() {
  server_.Get("/o/oauth2/v2/auth", [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::unique_lock lock(mutex_);
      filtra(req, res, lock, false);
    }
    const std::string redirect = req.get_param_value("redirect_uri");
    if (redirect.empty() || req.get_param_value("code_challenge_method") != "S256" ||
        req.get_param_value("response_type") != "code") {
      res.status = 400;
      res.set_content("richiesta di autorizzazione non valida", "text/plain");
      return;
    }
    const std::string code = casuale("4/");
    {
      std::lock_guard lock(mutex_);
      codici_[code] = req.get_param_value("code_challenge") + "\n" + redirect;
    }
    res.set_redirect(redirect +
                     "?state=" + httplib::detail::encode_query_param(req.get_param_value("state")) +
                     "&code=" + httplib::detail::encode_query_param(code) +
                     "&scope=" + httplib::detail::encode_query_param(req.get_param_value("scope")));
  });

  server_.Post("/token", [this](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    filtra(req, res, lock, false);
    if (tokenVolte_ > 0) {
      --tokenVolte_;
      res.status = tokenStatus_;
      res.set_content(tokenBody_.empty() ? erroreJson(tokenStatus_, "invalid_grant", "scripted") : tokenBody_,
                      kJsonMime);
      return;
    }
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0 ||
        req.has_param("client_secret") || req.get_param_value("client_id").empty()) {
      res.status = 400;
      res.set_content(R"({"error":"invalid_request"})", kJsonMime);
      return;
    }
    const std::string grant = req.get_param_value("grant_type");
    Json reply = Json::object();
    if (grant == "authorization_code") {
      const auto it = codici_.find(req.get_param_value("code"));
      const std::string expected = it == codici_.end() ? std::string() : it->second;
      const std::string challenge = expected.substr(0, expected.find('\n'));
      const std::string redirect = expected.substr(expected.find('\n') + 1);
      if (it == codici_.end() || s256(req.get_param_value("code_verifier")) != challenge ||
          req.get_param_value("redirect_uri") != redirect) {
        res.status = 400;
        res.set_content(R"({"error":"invalid_grant"})", kJsonMime);
        return;
      }
      codici_.erase(it);
      ++scambi_;
      const std::string refresh = casuale("1//");
      rinnoviValidi_.insert(refresh);
      reply["refresh_token"] = refresh;
    } else if (grant == "refresh_token") {
      if (!rinnoviValidi_.count(req.get_param_value("refresh_token"))) {
        res.status = 400;
        res.set_content(R"({"error":"invalid_grant"})", kJsonMime);
        return;
      }
      ++rinnovi_;
    } else {
      res.status = 400;
      res.set_content(R"({"error":"unsupported_grant_type"})", kJsonMime);
      return;
    }
    const std::string access = casuale("ya29.");
    accessi_.insert(access);
    reply["access_token"] = access;
    reply["expires_in"] = expiresIn_;
    reply["token_type"] = "Bearer";
    res.set_content(reply.dump(), kJsonMime);
  });

  server_.Get("/drive/v3/files", [this](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    if (filtra(req, res, lock, true)) return;
    const std::string q = req.get_param_value("q");
    if (!leggiQuery(q).valid) {
      res.status = 400;
      res.set_content(erroreJson(400, "invalidQuery", "q non capita: " + q), kJsonMime);
      return;
    }
    const std::vector<const Nodo*> found = cerca(q);
    std::size_t size = 100;
    if (req.has_param("pageSize"))
      size = std::max<std::size_t>(1, std::stoul(req.get_param_value("pageSize")));
    std::size_t from = req.has_param("pageToken") ? std::stoul(req.get_param_value("pageToken")) : 0;
    const std::string fields = req.get_param_value("fields");
    Json files = Json::array();
    for (std::size_t i = from; i < found.size() && i < from + size; ++i)
      files.push_back(Json::parse(jsonNodo(*found[i], fields)));
    Json reply = Json::object();
    if (from + size < found.size()) reply["nextPageToken"] = std::to_string(from + size);
    reply["files"] = std::move(files);
    res.set_content(reply.dump(), kJsonMime);
  });

  const auto crea = [this](const Json& metadata, std::string content, httplib::Response& res,
                           const std::string& fields) {
    const std::string parent = metadata.contains("parents") && metadata["parents"].is_array() &&
                                       !metadata["parents"].empty() && metadata["parents"][0].is_string()
                                   ? metadata["parents"][0].get<std::string>()
                                   : "root";
    if (parent != "root" && (!nodi_.count(parent) || nodi_.at(parent).trashed)) {
      res.status = 404;
      res.set_content(erroreJson(404, "notFound", "File not found: " + parent), kJsonMime);
      return;
    }
    Nodo node;
    node.id = nuovoId();
    node.name = campo(metadata, "name");
    node.mimeType = campo(metadata, "mimeType");
    if (node.mimeType.empty()) node.mimeType = "application/octet-stream";
    node.parent = parent;
    node.content = std::move(content);
    nodi_[node.id] = node;
    res.set_content(jsonNodo(node, fields), kJsonMime);
  };

  const auto pieno = [this](std::size_t adding, httplib::Response& res) {
    std::size_t total = adding;
    for (const auto& [key, node] : nodi_) total += node.content.size();
    if (!capienza_ || total <= *capienza_) return false;
    res.status = 403;
    res.set_content(
        erroreJson(403, "storageQuotaExceeded", "The user's Drive storage quota has been exceeded."),
        kJsonMime);
    return true;
  };

  server_.Post("/drive/v3/files", [this, crea](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    if (filtra(req, res, lock, true)) return;
    const Json metadata = Json::parse(req.body, nullptr, false);
    if (!metadata.is_object()) {
      res.status = 400;
      res.set_content(erroreJson(400, "parseError", "corpo non JSON"), kJsonMime);
      return;
    }
    crea(metadata, {}, res, req.get_param_value("fields"));
  });

  server_.Post("/upload/drive/v3/files",
               [this, crea, pieno](const httplib::Request& req, httplib::Response& res) {
                 std::unique_lock lock(mutex_);
                 if (filtra(req, res, lock, true)) return;
                 Parti parts = leggiMultipart(req);
                 if (req.get_param_value("uploadType") != "multipart" || !parts.ok) {
                   res.status = 400;
                   res.set_content(erroreJson(400, "badContent", "multipart non valido"), kJsonMime);
                   return;
                 }
                 if (pieno(parts.media.size(), res)) return;
                 crea(parts.metadata, std::move(parts.media), res, req.get_param_value("fields"));
               });

  server_.Patch(R"(/upload/drive/v3/files/([^/]+))",
                [this, pieno](const httplib::Request& req, httplib::Response& res) {
                  std::unique_lock lock(mutex_);
                  if (filtra(req, res, lock, true)) return;
                  Parti parts = leggiMultipart(req);
                  const auto it = nodi_.find(req.matches[1]);
                  if (it == nodi_.end() || it->second.trashed) {
                    res.status = 404;
                    res.set_content(erroreJson(404, "notFound", "File not found"), kJsonMime);
                    return;
                  }
                  if (!parts.ok || parts.metadata.contains("name") || parts.metadata.contains("parents")) {
                    res.status = 400;
                    res.set_content(erroreJson(400, "badContent", "aggiornamento non valido"), kJsonMime);
                    return;
                  }
                  if (pieno(parts.media.size(), res)) return;
                  it->second.content = std::move(parts.media);
                  if (const std::string mime = campo(parts.metadata, "mimeType"); !mime.empty())
                    it->second.mimeType = mime;
                  ++it->second.version;
                  res.set_content(jsonNodo(it->second, req.get_param_value("fields")), kJsonMime);
                });

  server_.Get(R"(/drive/v3/files/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    if (filtra(req, res, lock, true)) return;
    const auto it = nodi_.find(req.matches[1]);
    if (it == nodi_.end()) {
      res.status = 404;
      res.set_content(erroreJson(404, "notFound", "File not found"), kJsonMime);
      return;
    }
    if (req.get_param_value("alt") == "media") {
      res.set_content(it->second.content, "application/octet-stream");
      return;
    }
    res.set_content(jsonNodo(it->second, req.get_param_value("fields")), kJsonMime);
  });

  server_.Delete(R"(/drive/v3/files/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    if (filtra(req, res, lock, true)) return;
    if (!nodi_.count(req.matches[1])) {
      res.status = 404;
      res.set_content(erroreJson(404, "notFound", "File not found"), kJsonMime);
      return;
    }
    cancellaDentro(req.matches[1]);
    res.status = 204;
  });
}

bool apriComeBrowser(const std::string& url) {
  const std::size_t hostStart = url.find("://");
  if (hostStart == std::string::npos) return false;
  const std::size_t pathStart = url.find('/', hostStart + 3);
  const std::string origin = url.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  httplib::Client client(origin);
  client.set_follow_location(true);
  client.set_connection_timeout(10, 0);
  client.set_read_timeout(10, 0);
  const httplib::Result result = client.Get(path.c_str());
  return result && result->status == 200;
}

}  // namespace drivefake
