#include "tools/backend_standin/backend_standin.h"

#include <httplib.h>

#include <sodium.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tools/backend_standin/self_signed_certificate.h"
#include "tools/backend_standin/standin_claims.h"
#include "tools/backend_standin/standin_impronta.h"
#include "tools/backend_standin/standin_library.h"
#include "tools/backend_standin/standin_png.h"
#include "tools/backend_standin/standin_release.h"

namespace standin {
namespace {

using Json = nlohmann::ordered_json;

// The password is kept as passwordDigest() of it, never as typed.
struct Account {
  std::string email, passwordDigest, studioId, token;
};

// The files of a generated mesh: a photo scan answers a client's forearm (made by
// tools/make_mannequin.py --scan), the mannequin's text the studio's built-in body; empty
// when the source tree's copy cannot be read.
const std::string& meshFile(bool scan, bool glb) {
  static const auto read = [](const char* folder, const char* name) {
    std::ifstream in(std::string(folder) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  static const std::string files[2][2] = {
      {read(ZR_STANDIN_MANNEQUIN_DIR, "meshy_human_body_neutral.usdz"),
       read(ZR_STANDIN_MANNEQUIN_DIR, "meshy_human_body_neutral.glb")},
      {read(ZR_STANDIN_SCAN_DIR, "scan_forearm.usdz"), read(ZR_STANDIN_SCAN_DIR, "scan_forearm.glb")}};
  return files[scan ? 1 : 0][glb ? 1 : 0];
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// SHA-256 of the e-mail in lower case, a line break and the password, as hex; none for none.
std::string passwordDigest(const std::string& email, const std::string& password) {
  if (password.empty()) return {};
  const std::string text = lower(email) + "\n" + password;
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  char hex[2 * crypto_hash_sha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

Json parsed(const std::string& body) {
  Json value = Json::parse(body, nullptr, false);
  return value.is_discarded() ? Json() : value;
}

CannedReply json(int status, const Json& body) {
  return CannedReply(status, body.dump());
}

CannedReply refusal(int status, const std::string& error) {
  return json(status, Json{{"ok", false}, {"error", error}});
}

// An acceptance names the versions the back end publishes now.
bool acceptsCurrentLegal(const std::string& body) {
  const Json accept = parsed(body);
  return accept.is_object() && accept.value("privacy_version", std::string()) == "3.0" &&
         accept.value("terms_version", std::string()) == "1.1";
}

}  // namespace

std::string RecordedRequest::header(const std::string& lowerName) const {
  const auto found = headers.find(lowerName);
  return found == headers.end() ? std::string() : found->second;
}

namespace {

// An AI image job: it runs for two polls, then succeeds with its pictures.
// An AI font job: queued at its first poll, running half done at its second, then done
// with one glyph picture per character on the second origin.
struct StandinFontJob {
  std::string fontName;
  int polls = 0;
};

// The characters a font job draws ("full").
const std::string kFontCharset = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct StandinJob {
  Json payload;
  int polls = 0;
  int images = 1;
  int width = 1024, height = 1024;
  std::uint32_t rgb = 0;
  // A guides job ("stencil_alignment") answers the green guide line.
  bool guides = false;
  // A compose turn: its session, its number in the session and the session's references.
  std::string sessionId;
  int turn = 0;
  Json refs = Json::array();
};

// A compose session: its turns so far and the reference images it holds.
struct StandinComposeSession {
  int turns = 0;
  Json refs = Json::array();
};

std::string promptOf(const Json& payload) {
  if (payload.contains("prompt") && payload["prompt"].is_string())
    return payload["prompt"].get<std::string>();
  if (payload.contains("tattoo_prompt") && payload["tattoo_prompt"].is_object())
    return payload["tattoo_prompt"].value("subject", std::string());
  return {};
}

int countOf(const Json& payload) {
  for (const char* key : {"image_n", "n"}) {
    if (payload.contains(key) && payload[key].is_number()) return std::clamp(payload[key].get<int>(), 1, 4);
  }
  return 1;
}

// What an image job of the editor's one-step actions lacks, as the back end names it; empty
// when it has what its mode needs. Every such mode redraws a reference image; a variant's
// creativity is a number from 0 to 1, the final photo and the drawn shape analysis say what
// to draw, and the split knows three layers only. Other modes are not checked here.
std::string jobPayloadProblem(const Json& payload) {
  const std::string mode = payload.value("mode", std::string());
  const bool decompose = mode.rfind("decompose_", 0) == 0;
  if (decompose && mode != "decompose_lines" && mode != "decompose_grays" && mode != "decompose_blacks")
    return "unknown_mode";
  if (!decompose && mode != "variant" && mode != "reference" && mode != "mockup" && mode != "analyze_draw")
    return {};
  const auto text = [&](const char* key) {
    return payload.contains(key) && payload[key].is_string() ? payload[key].get<std::string>()
                                                             : std::string();
  };
  if (text("reference_image_base64").empty()) return "reference_required";
  if (mode == "variant") {
    const auto creativity = payload.find("variant_creativity");
    if (creativity == payload.end() || !creativity->is_number() || creativity->get<double>() < 0 ||
        creativity->get<double>() > 1)
      return "invalid_creativity";
  }
  if ((mode == "mockup" || mode == "analyze_draw") && text("prompt").empty()) return "prompt_required";
  return {};
}

// A pleasant colour of its own for every prompt.
std::uint32_t colourOf(const std::string& prompt) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : prompt) hash = (hash ^ c) * 16777619u;
  return ((0x40 + (hash & 0x7F)) << 16) | ((0x40 + ((hash >> 8) & 0x7F)) << 8) |
         (0x40 + ((hash >> 16) & 0x7F));
}

}  // namespace

struct BackendStandin::Impl {
  StandinOptions options;
  SelfSignedCertificate certificate;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::vector<RecordedRequest> requests;
  std::map<std::string, std::deque<CannedReply>> queued;
  std::map<std::string, CannedReply> fixed;
  std::vector<Account> accounts;
  std::vector<std::string> deviceTokens;
  int nextDevice = 1;
  // The declared age of each device or account token: at least 14 or not.
  std::map<std::string, bool> almeno14;
  // The release the download site publishes: its archive's path and bytes, and the manifest.
  std::string releasePath, releaseArchive, releaseManifestText;
  // Devices and account tokens that accepted the current legal documents.
  std::set<std::string> legalAccepted;
  // Google sign-in: the app nonce of each state and of each one-time code.
  Account googleIdentity{"g.rossi@gmail.example", "", "", ""};
  std::map<std::string, std::string> googleStates, googleCodes, googleSignups;
  int nextGoogle = 1;
  StandinImpronta impronta;
  StandinLibrary library;
  StandinClaims claims;
  // AI jobs by id, and the second origin that serves their pictures.
  std::map<std::string, StandinJob> jobs;
  int nextJob = 1;
  std::map<std::string, StandinComposeSession> composeSessions;
  int nextSession = 1;
  int nextRef = 1;
  std::map<std::string, StandinFontJob> fontJobs;
  int nextFontJob = 1;
  // 3D mesh tasks by id: how often each was polled.
  std::map<std::string, int> meshTasks;
  int nextMesh = 1;
  int nextLettering = 1;
  std::unique_ptr<httplib::Server> files;
  std::thread filesThread;
  int filesPort = 0;
  std::vector<RecordedRequest> fileRequests;

  CannedReply route(const RecordedRequest& request);
  // The declared ages, the AI jobs and the biometric keys, kept in "<devicesFile>.state"
  // after every request when a devices file is given, and read back at start.
  void salvaStato() const;
  void caricaStato();
  CannedReply canvasRoute(const RecordedRequest& request, const std::string& path);
  CannedReply dashRoute(const RecordedRequest& request, const std::string& path);
  const Account* accountByToken(const std::string& token) const;
  bool hasAcceptedLegal(const std::string& who) const {
    return options.legalAccepted || legalAccepted.count(who) > 0;
  }
  CannedReply registerStudio(const Json& body);
  CannedReply jobsRoute(const RecordedRequest& request, const std::string& path);
  // Opens or continues the payload's session and keeps its images as the session's references.
  void composeTurn(StandinJob& job);
  CannedReply toolsRoute(const RecordedRequest& request, const std::string& path);
  CannedReply meshRoute(const RecordedRequest& request, const std::string& path);
  std::string filesBase() const {
    return std::string(options.https ? "https" : "http") + "://127.0.0.1:" + std::to_string(filesPort);
  }
  void handleFile(const httplib::Request& in, httplib::Response& out);
  CannedReply googleRoute(const RecordedRequest& request, const std::string& path, const Json& body);
  void handle(const httplib::Request& in, httplib::Response& out);
};

const Account* BackendStandin::Impl::accountByToken(const std::string& token) const {
  for (const Account& account : accounts) {
    if (!token.empty() && account.token == token) return &account;
  }
  return nullptr;
}

// A new account signs in at once with a token of its own; an e-mail already held is refused.
CannedReply BackendStandin::Impl::registerStudio(const Json& body) {
  const std::string email = body.value("email", std::string());
  const std::string password = body.value("password", std::string());
  if (email.empty() || password.empty()) return refusal(400, "fields_required");
  for (const Account& account : accounts) {
    if (lower(account.email) == lower(email)) return refusal(409, "account_exists");
  }
  std::string studioId = body.value("studio_id", std::string());
  if (studioId.empty()) studioId = "studio-" + std::to_string(accounts.size() + 1);
  const std::string token = "dash-new-" + std::to_string(accounts.size() + 1);
  accounts.push_back({email, passwordDigest(email, password), studioId, token});
  if (!options.devicesFile.empty()) {
    std::ofstream(options.devicesFile + ".accounts", std::ios::app)
        << Json{{"email", email},
                {"password_sha256", accounts.back().passwordDigest},
                {"studio_id", studioId},
                {"token", token}}
               .dump()
        << '\n';
  }
  return json(200, Json{{"ok", true}, {"token", token}, {"studio_id", studioId}, {"studio_name", studioId}});
}

// The account service's side of a Google sign-in: start, the browser's authorisation
// page (a redirect back to the studio), the code exchange and the account creation.
CannedReply BackendStandin::Impl::googleRoute(const RecordedRequest& request, const std::string& path,
                                              const Json& body) {
  auto text = [&](const char* key) {
    return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>()
                                                                           : std::string();
  };
  const std::string n = std::to_string(nextGoogle);
  if (path == "/dash/auth/google/start") {
    const std::string state = "st-" + n;
    ++nextGoogle;
    googleStates[state] = text("app_nonce");
    const std::string base =
        std::string(options.https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
    return json(200, Json{{"ok", true},
                          {"auth_url", base + "/dash/auth/google/authorize?state=" + state},
                          {"state", state}});
  }
  if (path == "/dash/auth/google/authorize") {
    const auto state = request.params.find("state");
    if (state == request.params.end() || !googleStates.count(state->second))
      return refusal(400, "unknown_state");
    const std::string code = "gc-" + n;
    ++nextGoogle;
    googleCodes[code] = googleStates[state->second];
    CannedReply redirect{302, ""};
    redirect.headers.emplace("Location",
                             "zrdesign://oauth-callback?code=" + code + "&state=" + state->second);
    return redirect;
  }
  auto signedIn = [&](const Account& account) {
    return json(200, Json{{"ok", true},
                          {"dash_token", account.token},
                          {"studio_id", account.studioId},
                          {"studio_name", account.studioId},
                          {"email", account.email}});
  };
  if (path == "/dash/auth/google/exchange") {
    const auto code = googleCodes.find(text("code"));
    if (code == googleCodes.end() || code->second != text("app_nonce")) return refusal(400, "invalid_code");
    googleCodes.erase(code);
    if (!googleIdentity.studioId.empty()) return signedIn(googleIdentity);
    const std::string signup = "su-" + n;
    ++nextGoogle;
    googleSignups[signup] = text("app_nonce");
    return json(200, Json{{"ok", true},
                          {"create_required", true},
                          {"signup_code", signup},
                          {"email", googleIdentity.email}});
  }
  // Creation needs the consent flags and the nonce the signup code was given for.
  const auto signup = googleSignups.find(text("signup_code"));
  if (signup == googleSignups.end() || signup->second != text("app_nonce") ||
      body.value("privacy_accepted", false) != true || body.value("terms_accepted", false) != true) {
    return refusal(400, "invalid_signup");
  }
  googleSignups.erase(signup);
  googleIdentity.studioId = "studio-g-" + n;
  googleIdentity.token = "dash-g-" + n;
  ++nextGoogle;
  accounts.push_back(googleIdentity);
  return signedIn(googleIdentity);
}

CannedReply BackendStandin::Impl::canvasRoute(const RecordedRequest& request, const std::string& path) {
  const std::string bearer = request.header("authorization");
  const std::string device = bearer.rfind("Bearer ", 0) == 0 ? bearer.substr(7) : std::string();
  const std::string dash = request.header("x-dash-token");
  if (path == "/health") return json(200, Json{{"ok", true}, {"service", "orv-canvas-api"}});
  if (path == "/auth/device" && request.method == "POST") {
    const std::string token = "dev-token-" + std::to_string(nextDevice++);
    deviceTokens.push_back(token);
    if (!options.devicesFile.empty()) std::ofstream(options.devicesFile, std::ios::app) << token << '\n';
    return json(200, Json{{"ok", true}, {"token", token}});
  }
  // Every other canvas route wants a known credential.
  const Account* account = accountByToken(dash);
  const bool knownDevice = std::find(deviceTokens.begin(), deviceTokens.end(), device) != deviceTokens.end();
  if (!dash.empty() && !account) return refusal(401, "unauthorized_dash_token");
  if (!account && !knownDevice) return refusal(401, "unauthorized");
  if (path == "/identity") {
    if (account) {
      return json(200, Json{{"ok", true},
                            {"principal", "usr:" + account->studioId},
                            {"kind", "studio_user"},
                            {"studio_id", account->studioId},
                            {"email", account->email}});
    }
    return json(200, Json{{"ok", true}, {"principal", devicePrincipal(device)}, {"kind", "device"}});
  }
  if (path.rfind("/library/v1/claim", 0) == 0) {
    const std::string caller = account ? "usr:" + account->studioId : devicePrincipal(device);
    const auto known = [this](const std::string& token) {
      return std::find(deviceTokens.begin(), deviceTokens.end(), token) != deviceTokens.end();
    };
    const auto [status, reply] = claims.route(request.method, path, request.body, caller, known);
    return CannedReply(status, reply);
  }
  if (path == "/tool-settings") {
    return json(
        200,
        Json{{"ok", true},
             {"settings",
              {{"image_gen",
                {{"styles", {"fineline", "blackwork", "realism"}},
                 {"models", {"gpt-image-2", "gpt-image-1"}},
                 {"sizes", {{"gpt-image-2", {"1024x1024", "1024x1536"}}, {"gpt-image-1", {"1024x1024"}}}},
                 {"qualities", {{"gpt-image-2", {"low", "high"}}, {"gpt-image-1", {"high"}}}}}}}}});
  }
  if (path == "/jobs" || path.rfind("/jobs/", 0) == 0) return jobsRoute(request, path);
  if (const std::string root = "/library/v1"; path == root + "/index" ||
                                              path.rfind(root + "/projects/", 0) == 0 ||
                                              path.rfind(root + "/blobs/", 0) == 0)
    return library.route(request.method, path.substr(root.size()), request.params, request.body);
  if (path.rfind("/compose/sessions/", 0) == 0) {
    if (request.method != "GET") return refusal(405, "method_not_allowed");
    const std::string id = path.substr(std::string("/compose/sessions/").size());
    const auto found = composeSessions.find(id);
    if (found == composeSessions.end()) return refusal(404, "session_not_found");
    return json(
        200, Json{{"ok", true},
                  {"session", {{"id", id}, {"turns", found->second.turns}, {"refs", found->second.refs}}}});
  }
  if (path.rfind("/tools/", 0) == 0) return toolsRoute(request, path);
  if (path.rfind("/mesh/", 0) == 0) return meshRoute(request, path);
  // A report of an AI result: kept in the request record.
  if (path == "/ai/segnalazioni") {
    if (request.method != "POST") return refusal(405, "method_not_allowed");
    const Json report = parsed(request.body);
    if (!report.is_object() || report.value("job_id", std::string()).empty())
      return refusal(400, "job_id_required");
    return json(200, Json{{"ok", true}});
  }
  if (path == "/ai/listino")
    return json(
        200, Json{{"ok", true},
                  {"voci", {{"immagine", 39.2}, {"immagine_e_testo", 45}, {"testo", 5}, {"font_full", 80}}}});
  if (path == "/me/usage") return json(200, Json{{"ok", true}, {"used", 0}, {"limit", 100}});
  if (path == "/me/keys") return json(200, Json{{"ok", true}, {"openai", false}});
  if (path == "/me" && request.method == "DELETE") return json(200, Json{{"ok", true}});
  if (path == "/me/eta") {
    const std::string who = account ? account->token : device;
    if (request.method == "POST") {
      const Json answer = parsed(request.body);
      if (!answer.is_object() || !answer.contains("almeno_14") || !answer["almeno_14"].is_boolean())
        return refusal(400, "almeno_14_required");
      almeno14[who] = answer["almeno_14"].get<bool>();
      return json(200, Json{{"ok", true}});
    }
    const auto known = almeno14.find(who);
    return json(200,
                Json{{"ok", true}, {"almeno_14", known == almeno14.end() ? Json() : Json(known->second)}});
  }
  if (path == "/legal/status") {
    const std::string who = account ? account->token : device;
    return json(200, Json{{"ok", true}, {"needs_acceptance", !hasAcceptedLegal(who)}});
  }
  if (path == "/legal/accept" && request.method == "POST") {
    const std::string who = account ? account->token : device;
    if (!acceptsCurrentLegal(request.body)) return refusal(400, "versions_required");
    legalAccepted.insert(who);
    if (!account && !options.devicesFile.empty())
      std::ofstream(options.devicesFile + ".legal", std::ios::app) << who << '\n';
    return json(200, Json{{"ok", true}});
  }
  if (path == "/dev/stroke-preset" || path == "/dev/technique-lesson" || path == "/debug/design-trace" ||
      path == "/telemetry/tombstone" || path == "/telemetry/tombstones") {
    return json(200, Json{{"ok", true}});
  }
  return refusal(404, "not_found");
}

// POST "/jobs" starts a job; GET "/jobs/<id>" reports it queued, then running, then done
// with one picture per asked image on the second origin.
CannedReply BackendStandin::Impl::jobsRoute(const RecordedRequest& request, const std::string& path) {
  if (path == "/jobs") {
    if (request.method != "POST") return refusal(405, "method_not_allowed");
    const Json body = parsed(request.body);
    if (!body.is_object() || !body.contains("payload") || !body["payload"].is_object())
      return refusal(400, "payload_required");
    if (const std::string problem = jobPayloadProblem(body["payload"]); !problem.empty())
      return refusal(400, problem);
    StandinJob job;
    job.payload = body["payload"];
    job.images = countOf(job.payload);
    sizeFromText(job.payload.value("image_size", std::string("1024x1024")), job.width, job.height);
    job.width = std::min(job.width, 2048);
    job.height = std::min(job.height, 2048);
    job.rgb = colourOf(promptOf(job.payload));
    job.guides = job.payload.value("mode", std::string()) == "stencil_alignment";
    if (job.payload.value("mode", std::string()) == "compose") composeTurn(job);
    const std::string id = "job-" + std::to_string(nextJob++);
    jobs[id] = job;
    return json(200, Json{{"ok", true}, {"job_id", id}, {"status", "queued"}});
  }
  const std::string id = path.substr(6);
  const auto found = jobs.find(id);
  if (request.method != "GET") return refusal(405, "method_not_allowed");
  if (found == jobs.end()) return refusal(404, "job_not_found");
  StandinJob& job = found->second;
  ++job.polls;
  if (job.polls == 1) return json(200, Json{{"ok", true}, {"status", "queued"}, {"progress", 5}});
  if (job.polls == 2) return json(200, Json{{"ok", true}, {"status", "running"}, {"progress", 50}});
  Json urls = Json::array();
  for (int i = 0; i < job.images; ++i)
    urls.push_back(filesBase() + "/ai/" + id + "/" + std::to_string(i) + ".png");
  Json done{
      {"ok", true}, {"status", "succeeded"}, {"progress", 100}, {"image_url", urls[0]}, {"image_urls", urls}};
  if (!job.sessionId.empty()) {
    done["result"] = Json{
        {"session_id", job.sessionId}, {"response_id", "resp-" + id}, {"turn", job.turn}, {"refs", job.refs}};
  }
  return json(200, done);
}

void BackendStandin::Impl::composeTurn(StandinJob& job) {
  const Json& p = job.payload;
  std::string id =
      p.contains("session_id") && p["session_id"].is_string() ? p["session_id"].get<std::string>() : "";
  if (id.empty() || !composeSessions.count(id)) id = "sess-" + std::to_string(nextSession++);
  StandinComposeSession& session = composeSessions[id];
  if (p.contains("images") && p["images"].is_array()) {
    for (const Json& image : p["images"]) {
      if (!image.is_object()) continue;
      const std::string ref = "ref-" + std::to_string(nextRef++);
      session.refs.push_back(Json{{"id", ref},
                                  {"role", image.value("role", std::string("free"))},
                                  {"name", image.value("name", ref)}});
    }
  }
  job.sessionId = id;
  job.turn = ++session.turns;
  job.refs = session.refs;
}

// 3D mesh tasks: photos ("/mesh/generate") or the mannequin's text in two phases
// ("/mesh/text", preview then refine) start a task that runs for one poll of its status
// route and then succeeds with a USDZ and a GLB file on the second origin, spending 20
// credits (10 for a preview).
CannedReply BackendStandin::Impl::meshRoute(const RecordedRequest& request, const std::string& path) {
  const Json body = parsed(request.body);
  if (path == "/mesh/generate" || path == "/mesh/text") {
    if (request.method != "POST") return refusal(405, "method_not_allowed");
    const bool text = path == "/mesh/text";
    if (!text && (!body.is_object() || !body.contains("images") || !body["images"].is_array() ||
                  body["images"].empty()))
      return refusal(400, "images_required");
    const std::string mode = body.is_object() ? body.value("mode", std::string()) : std::string();
    if (text && mode != "preview" && mode != "refine") return refusal(400, "mode_required");
    const std::string id = std::string(text ? (mode == "preview" ? "preview-" : "refine-") : "scan-") +
                           std::to_string(nextMesh++);
    meshTasks[id] = 0;
    Json reply{{"ok", true}, {"task_id", id}};
    if (!text) reply["multi"] = body["images"].size() > 1;
    return json(200, reply);
  }
  if (path == "/mesh/status" || path == "/mesh/text/status") {
    if (request.method != "GET") return refusal(405, "method_not_allowed");
    const auto param = request.params.find("id");
    const auto found = param == request.params.end() ? meshTasks.end() : meshTasks.find(param->second);
    if (found == meshTasks.end()) return refusal(404, "task_not_found");
    const std::string& id = found->first;
    const bool preview = id.rfind("preview-", 0) == 0;
    if (++found->second == 1)
      return json(200,
                  Json{{"ok", true}, {"status", "IN_PROGRESS"}, {"progress", 40}, {"consumed_credits", 0}});
    return json(200, Json{{"ok", true},
                          {"status", "SUCCEEDED"},
                          {"progress", 100},
                          {"consumed_credits", preview ? 10 : 20},
                          {"usdz_url", filesBase() + "/mesh/" + id + ".usdz"},
                          {"glb_url", filesBase() + "/mesh/" + id + ".glb"}});
  }
  return refusal(404, "not_found");
}

// Lettering drawn at once from a reference and a text; font jobs over the "full" charset;
// the analysis of a work; a style prompt written from a style's example pictures.
CannedReply BackendStandin::Impl::toolsRoute(const RecordedRequest& request, const std::string& path) {
  const Json body = parsed(request.body);
  const auto text = [&body](const char* key) {
    return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>()
                                                                           : std::string();
  };
  if (path == "/tools/generate-lettering") {
    if (request.method != "POST") return refusal(405, "method_not_allowed");
    if (text("reference_image_base64").rfind("data:image/", 0) != 0)
      return refusal(400, "reference_required");
    if (text("text").empty()) return refusal(400, "text_required");
    const std::string id = std::to_string(nextLettering++);
    return json(200, Json{{"ok", true}, {"image_url", filesBase() + "/lettering/" + id + ".png"}});
  }
  if (path == "/tools/generate-font-job") {
    if (request.method != "POST") return refusal(405, "method_not_allowed");
    if (text("reference_image_base64").rfind("data:image/", 0) != 0)
      return refusal(400, "reference_required");
    const std::string id = "font-" + std::to_string(nextFontJob++);
    fontJobs[id] = StandinFontJob{text("font_name"), 0};
    return json(200, Json{{"ok", true}, {"job_id", id}});
  }
  // The analysis of a finished work: fixed values, the title (when given) in the pitch.
  if (path == "/tools/analyze-tattoo") {
    if (request.method != "POST") return refusal(405, "method_not_allowed");
    if (text("reference_image_base64").empty()) return refusal(400, "reference_required");
    const std::string title = text("title");
    return json(200, Json{{"ok", true},
                          {"originality_percent", 86},
                          {"healing_score", 91},
                          {"complexity", "medium"},
                          {"style_summary", "Fine line (" + text("lang") + ")"},
                          {"client_pitch", title.empty() ? "A clean design." : title + ": a clean design."},
                          {"highlights", Json::array({"clean lines", "even shading"})}});
  }
  // An estimate: a design with a photo costs more and takes longer than one without.
  if (path == "/tools/estimate") {
    if (request.method != "POST") return refusal(405, "method_not_allowed");
    if (text("description").empty()) return refusal(400, "description_required");
    const bool photo = !text("reference_image_base64").empty();
    return json(200, Json{{"ok", true},
                          {"price", photo ? 180 : 120},
                          {"duration_minutes", photo ? 150 : 90},
                          {"complexity", photo ? "medium" : "low"}});
  }
  // A shape analysis: two flaws, one of them serious, whatever the picture.
  if (path == "/tools/analyze-shapes") {
    if (request.method != "POST") return refusal(405, "method_not_allowed");
    if (text("image_base64").empty()) return refusal(400, "image_required");
    if (text("mode") != "analisi") return refusal(400, "mode_required");
    return json(
        200, Json{{"ok", true},
                  {"soggetto", "altro"},
                  {"corretto", false},
                  {"sintesi", "Due forme da rivedere"},
                  {"errori", Json::array({Json{{"zona", "mano"},
                                               {"problema", "dita troppo lunghe"},
                                               {"correzione", "accorciare"},
                                               {"gravita", "grave"},
                                               {"x", 0.3},
                                               {"y", 0.6}},
                                          Json{{"zona", ""}, {"problema", "linea del braccio spezzata"}}})},
                  {"prompt_correzione", ""}});
  }
  if (path == "/tools/style-prompt") {
    if (request.method != "POST") return refusal(405, "method_not_allowed");
    const Json images = body.is_object() && body.contains("images_base64") ? body["images_base64"] : Json();
    if (!images.is_array() || images.empty()) return refusal(400, "images_required");
    for (const Json& image : images) {
      if (!image.is_string() || image.get<std::string>().rfind("data:image/", 0) != 0)
        return refusal(400, "invalid_image");
    }
    const std::string style = text("style").empty() ? "tattoo" : text("style");
    return json(200, Json{{"ok", true},
                          {"prompt", "  " + style + " style as in " + std::to_string(images.size()) +
                                         " examples: bold black outlines, solid fills  "}});
  }
  const std::string prefix = "/tools/font-jobs/";
  if (path.rfind(prefix, 0) == 0 && request.method == "GET") {
    const std::string id = path.substr(prefix.size());
    const auto found = fontJobs.find(id);
    if (found == fontJobs.end()) return refusal(404, "job_not_found");
    const int polls = ++found->second.polls;
    const int total = static_cast<int>(kFontCharset.size());
    if (polls == 1) return json(200, Json{{"ok", true}, {"status", "queued"}});
    if (polls == 2)
      return json(200, Json{{"ok", true}, {"status", "running"}, {"done", total / 2}, {"total", total}});
    Json characters = Json::array();
    for (const char c : kFontCharset) {
      characters.push_back(
          Json{{"char", std::string(1, c)},
               {"image_url", filesBase() + "/glyphs/" + id + "/" + std::to_string(int(c)) + ".png"}});
    }
    return json(
        200,
        Json{
            {"ok", true}, {"status", "done"}, {"done", total}, {"total", total}, {"characters", characters}});
  }
  return refusal(404, "not_found");
}

// The second origin: the pictures of finished jobs, for anyone who asks.
void BackendStandin::Impl::handleFile(const httplib::Request& in, httplib::Response& out) {
  RecordedRequest request{in.method, in.path, in.body, {}, {}};
  for (const auto& [name, value] : in.headers) request.headers.emplace(lower(name), value);
  StandinJob job;
  int index = -1;
  {
    std::lock_guard lock(mutex);
    fileRequests.push_back(request);
    const std::string prefix = "/ai/";
    const auto slash = in.path.rfind('/');
    if (in.path.rfind(prefix, 0) == 0 && slash > prefix.size()) {
      const auto found = jobs.find(in.path.substr(prefix.size(), slash - prefix.size()));
      if (found != jobs.end()) {
        job = found->second;
        index = std::atoi(in.path.c_str() + slash + 1);
      }
    }
  }
  // Mesh files, named by their task.
  if (in.path.rfind("/mesh/", 0) == 0) {
    const bool glb = in.path.size() > 4 && in.path.compare(in.path.size() - 4, 4, ".glb") == 0;
    const std::string& bytes = meshFile(in.path.rfind("/mesh/scan-", 0) == 0, glb);
    out.status = bytes.empty() ? 500 : 200;
    out.set_content(bytes, glb ? "model/gltf-binary" : "model/vnd.usdz+zip");
    return;
  }
  // Lettering and glyph pictures: small ones, a shade for each.
  for (const std::string prefix : {"/lettering/", "/glyphs/"}) {
    if (in.path.rfind(prefix, 0) != 0) continue;
    const bool glyph = prefix == "/glyphs/";
    const int code = std::atoi(in.path.c_str() + in.path.rfind('/') + 1);
    out.status = 200;
    out.set_content(
        drawnPng(glyph ? 40 : 512, glyph ? 60 : 256, glyph ? 0x202020u + std::uint32_t(code) : 0x2A4A7Au),
        "image/png");
    return;
  }
  if (index < 0 || index >= job.images) {
    out.status = 404;
    return;
  }
  // Each picture of a job a shade of its own.
  const std::uint32_t shift = std::uint32_t(index) * 0x181818;
  out.status = 200;
  out.set_content(job.guides ? guidesPng(job.width, job.height)
                             : drawnPng(job.width, job.height, (job.rgb + shift) & 0xFFFFFF),
                  "image/png");
}

CannedReply BackendStandin::Impl::dashRoute(const RecordedRequest& request, const std::string& path) {
  const Json body = parsed(request.body);
  auto text = [&](const char* key) {
    return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>()
                                                                           : std::string();
  };
  if (path == "/dash/auth/login" || path == "/dash/auth/login-by-email") {
    for (const Account& account : accounts) {
      if (lower(account.email) == lower(text("email")) && !account.passwordDigest.empty() &&
          account.passwordDigest == passwordDigest(text("email"), text("password"))) {
        return json(200, Json{{"ok", true},
                              {"token", account.token},
                              {"studio_id", account.studioId},
                              {"studio_name", account.studioId}});
      }
    }
    return refusal(401, "invalid_credentials");
  }
  const Account* account = accountByToken(request.header("x-dash-token"));
  if (path == "/dash/auth/me") {
    if (!account) return refusal(401, "unauthorized_dash_token");
    return json(
        200,
        Json{{"ok", true}, {"email", account->email}, {"role", "artist"}, {"email_da_confermare", false}});
  }
  if (path == "/dash/auth/register-studio") return registerStudio(body);
  if (path.rfind("/dash/auth/impronta/", 0) == 0) {
    const TitolareImpronta titolare =
        account ? TitolareImpronta{account->email, account->studioId, account->token} : TitolareImpronta{};
    const auto [status, reply] = impronta.route(path.substr(20), request.body, account ? &titolare : nullptr);
    return CannedReply(status, reply);
  }
  if (path.rfind("/dash/auth/google/", 0) == 0) return googleRoute(request, path, body);
  if (path == "/dash/auth/apple") return refusal(404, "create_required");
  if (path == "/dash/legal/status") {
    if (!account) return refusal(401, "unauthorized_dash_token");
    return json(200, Json{{"ok", true}, {"needs_acceptance", !hasAcceptedLegal(account->token)}});
  }
  if (path == "/dash/legal/accept" && account) {
    if (!acceptsCurrentLegal(request.body)) return refusal(400, "versions_required");
    legalAccepted.insert(account->token);
    if (!options.devicesFile.empty())
      std::ofstream(options.devicesFile + ".legal", std::ios::app) << account->token << '\n';
  }
  // Routes that act for a signed-in account.
  if (path == "/dash/auth/ospite/completa" || path == "/dash/auth/ospite/unisci" ||
      path == "/dash/legal/accept" || path.rfind("/dash/account/", 0) == 0) {
    if (!account) return refusal(401, "unauthorized_dash_token");
    if (path == "/dash/account/delete/code")
      return json(200, Json{{"ok", true}, {"sent_to", account->email}});
  }
  return json(200, Json{{"ok", true}});
}

CannedReply BackendStandin::Impl::route(const RecordedRequest& request) {
  const std::string key = request.method + " " + request.path;
  std::lock_guard lock(mutex);
  if (auto found = queued.find(key); found != queued.end() && !found->second.empty()) {
    CannedReply reply = found->second.front();
    found->second.pop_front();
    return reply;
  }
  if (auto found = fixed.find(key); found != fixed.end()) return found->second;
  const std::string prefix = "/canvas/v1";
  if (request.path.rfind(prefix, 0) == 0) {
    CannedReply reply = canvasRoute(request, request.path.substr(prefix.size()));
    salvaStato();
    return reply;
  }
  if (request.path.rfind("/dash/", 0) == 0) {
    CannedReply reply = dashRoute(request, request.path);
    salvaStato();
    return reply;
  }
  // The maker's download site: the needle tuning table it publishes.
  if (request.method == "GET" && request.path == "/downloads/zr-design-aghi.json")
    return json(200, Json{{"type", "zr_design_aghi_taratura"}, {"name", "Taratura di prova"}});
  if (!releaseArchive.empty() && request.method == "GET") {
    if (request.path == "/downloads/manifest-canvas.json") return CannedReply(200, releaseManifestText);
    if (request.path == releasePath) return CannedReply(200, releaseArchive);
  }
  return refusal(404, "not_found");
}

void BackendStandin::Impl::salvaStato() const {
  if (options.devicesFile.empty()) return;
  Json ages = Json::object();
  for (const auto& [who, atLeast14] : almeno14) ages[who] = atLeast14;
  Json kept = Json::object();
  for (const auto& [id, job] : jobs) {
    kept[id] = Json{{"payload", job.payload}, {"polls", job.polls},       {"images", job.images},
                    {"width", job.width},     {"height", job.height},     {"rgb", job.rgb},
                    {"guides", job.guides},   {"session", job.sessionId}, {"turn", job.turn},
                    {"refs", job.refs}};
  }
  const Json state{{"almeno_14", ages},
                   {"jobs", kept},
                   {"next_job", nextJob},
                   {"impronta", Json::parse(impronta.stato(), nullptr, false)}};
  const std::string file = options.devicesFile + ".state";
  {
    std::ofstream out(file + ".tmp", std::ios::binary | std::ios::trunc);
    out << state.dump();
  }
  std::rename((file + ".tmp").c_str(), file.c_str());
}

void BackendStandin::Impl::caricaStato() {
  if (options.devicesFile.empty()) return;
  std::ifstream in(options.devicesFile + ".state", std::ios::binary);
  if (!in) return;
  const Json state = Json::parse(in, nullptr, false);
  if (!state.is_object()) return;
  const Json ages = state.value("almeno_14", Json::object());
  for (const auto& [who, atLeast14] : ages.items()) {
    if (atLeast14.is_boolean()) almeno14[who] = atLeast14.get<bool>();
  }
  const Json jobsKept = state.value("jobs", Json::object());
  for (const auto& [id, kept] : jobsKept.items()) {
    if (!kept.is_object()) continue;
    StandinJob job;
    job.payload = kept.value("payload", Json::object());
    job.polls = kept.value("polls", 0);
    job.images = kept.value("images", 1);
    job.width = kept.value("width", 1024);
    job.height = kept.value("height", 1024);
    job.rgb = kept.value("rgb", std::uint32_t{0});
    job.guides = kept.value("guides", false);
    job.sessionId = kept.value("session", std::string());
    job.turn = kept.value("turn", 0);
    job.refs = kept.value("refs", Json::array());
    jobs[id] = std::move(job);
  }
  nextJob = state.value("next_job", nextJob);
  if (const auto keys = state.find("impronta"); keys != state.end() && keys->is_object())
    impronta.ripristina(keys->dump());
}

void BackendStandin::Impl::handle(const httplib::Request& in, httplib::Response& out) {
  RecordedRequest request{in.method, in.path, in.body, {}, {}};
  for (const auto& [name, value] : in.headers) request.headers.emplace(lower(name), value);
  for (const auto& [name, value] : in.params) request.params.emplace(name, value);
  {
    std::lock_guard lock(mutex);
    requests.push_back(request);
  }
  const CannedReply reply = route(request);
  if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
  out.status = reply.status;
  for (const auto& [name, value] : reply.headers) out.set_header(name, value);
  if (reply.chunked) {
    out.set_chunked_content_provider("application/octet-stream",
                                     [body = reply.body](size_t, httplib::DataSink& sink) {
                                       sink.write(body.data(), body.size());
                                       sink.done();
                                       return true;
                                     });
    return;
  }
  out.set_content(reply.body, "application/json");
}

BackendStandin::BackendStandin(StandinOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  if (!options.devicesFile.empty()) {
    std::ifstream known(options.devicesFile);
    for (std::string token; std::getline(known, token);) {
      if (!token.empty()) impl_->deviceTokens.push_back(token);
    }
    impl_->nextDevice = static_cast<int>(impl_->deviceTokens.size()) + 1;
    std::ifstream accepted(options.devicesFile + ".legal");
    for (std::string token; std::getline(accepted, token);) {
      if (!token.empty()) impl_->legalAccepted.insert(token);
    }
    std::ifstream registered(options.devicesFile + ".accounts");
    for (std::string line; std::getline(registered, line);) {
      const Json row = Json::parse(line, nullptr, false);
      if (!row.is_object()) continue;
      impl_->accounts.push_back({row.value("email", std::string()),
                                 row.value("password_sha256", std::string()),
                                 row.value("studio_id", std::string()), row.value("token", std::string())});
    }
  }
  impl_->caricaStato();
  if (const std::size_t plus = options.release.find('+'); plus != std::string::npos) {
    const std::string version = options.release.substr(0, plus);
    impl_->releasePath = "/downloads/ZRDesign-" + options.release + ".zip";
    impl_->releaseArchive = zipOf({{"LEGGIMI.txt", "Velmora Design " + options.release + "\n"}});
    impl_->releaseManifestText = releaseManifest(version, std::atoll(options.release.c_str() + plus + 1),
                                                 impl_->releasePath, impl_->releaseArchive)
                                     .dump();
  }
  if (options.https) {
    impl_->certificate = SelfSignedCertificate::make();
    impl_->server =
        std::make_unique<httplib::SSLServer>(impl_->certificate.certificate, impl_->certificate.key);
  } else {
    impl_->server = std::make_unique<httplib::Server>();
  }
  // Small replies go out at once instead of waiting for the client's delayed ACK.
  impl_->server->set_tcp_nodelay(true);
  auto handler = [impl = impl_.get()](const httplib::Request& in, httplib::Response& out) {
    impl->handle(in, out);
  };
  impl_->server->Get(".*", handler);
  impl_->server->Post(".*", handler);
  impl_->server->Put(".*", handler);
  impl_->server->Delete(".*", handler);
  impl_->server->Patch(".*", handler);
  impl_->port = options.port == 0
                    ? impl_->server->bind_to_any_port("127.0.0.1")
                    : (impl_->server->bind_to_port("127.0.0.1", options.port) ? options.port : -1);
  if (impl_->port <= 0) throw std::runtime_error("stand-in could not bind a port");
  impl_->thread = std::thread([server = impl_->server.get()] { server->listen_after_bind(); });
  while (!impl_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (options.https) {
    impl_->files =
        std::make_unique<httplib::SSLServer>(impl_->certificate.certificate, impl_->certificate.key);
  } else {
    impl_->files = std::make_unique<httplib::Server>();
  }
  impl_->files->Get(".*", [impl = impl_.get()](const httplib::Request& in, httplib::Response& out) {
    impl->handleFile(in, out);
  });
  impl_->filesPort = impl_->files->bind_to_any_port("127.0.0.1");
  if (impl_->filesPort <= 0) throw std::runtime_error("stand-in could not bind a port for its files");
  impl_->filesThread = std::thread([server = impl_->files.get()] { server->listen_after_bind(); });
  while (!impl_->files->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

BackendStandin::~BackendStandin() {
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->files->stop();
  if (impl_->filesThread.joinable()) impl_->filesThread.join();
  impl_->files.reset();
  impl_->server.reset();
  impl_->certificate.release();
}

int BackendStandin::port() const {
  return impl_->port;
}

std::string BackendStandin::baseUrl() const {
  return std::string(impl_->options.https ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

std::string BackendStandin::filesBaseUrl() const {
  return impl_->filesBase();
}

std::vector<RecordedRequest> BackendStandin::fileRequests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->fileRequests;
}

const std::string& BackendStandin::certificatePem() const {
  return impl_->certificate.pem;
}

std::vector<RecordedRequest> BackendStandin::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::vector<RecordedRequest> BackendStandin::requestsFrom(std::size_t first) const {
  std::lock_guard lock(impl_->mutex);
  if (first >= impl_->requests.size()) return {};
  return {impl_->requests.begin() + static_cast<std::ptrdiff_t>(first), impl_->requests.end()};
}

std::vector<RecordedRequest> BackendStandin::requestsTo(const std::string& method,
                                                        const std::string& path) const {
  std::vector<RecordedRequest> matching;
  for (RecordedRequest& request : requests()) {
    if (request.method == method && request.path == path) matching.push_back(std::move(request));
  }
  return matching;
}

void BackendStandin::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

void BackendStandin::queueReply(const std::string& method, const std::string& path, CannedReply reply) {
  std::lock_guard lock(impl_->mutex);
  impl_->queued[method + " " + path].push_back(std::move(reply));
}

void BackendStandin::setReply(const std::string& method, const std::string& path, CannedReply reply) {
  std::lock_guard lock(impl_->mutex);
  impl_->fixed[method + " " + path] = std::move(reply);
}

void BackendStandin::clearReplies() {
  std::lock_guard lock(impl_->mutex);
  impl_->queued.clear();
  impl_->fixed.clear();
}

void BackendStandin::addAccount(const std::string& email, const std::string& password,
                                const std::string& studioId, const std::string& token) {
  std::lock_guard lock(impl_->mutex);
  impl_->accounts.push_back({email, passwordDigest(email, password), studioId, token});
}

void BackendStandin::setGoogleIdentity(const std::string& email, const std::string& studioId,
                                       const std::string& token) {
  std::lock_guard lock(impl_->mutex);
  impl_->googleIdentity = {email, "", studioId, token};
  if (!studioId.empty()) impl_->accounts.push_back(impl_->googleIdentity);
}

void BackendStandin::seedLibrary(const std::string& jsonText) {
  std::lock_guard lock(impl_->mutex);
  impl_->library.seed(StandinLibrary::Json::parse(jsonText));
}

std::string BackendStandin::libraryState() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->library.state().dump();
}

std::string BackendStandin::putLibraryBlob(const std::string& bytes) {
  std::lock_guard lock(impl_->mutex);
  return impl_->library.putBlob(bytes);
}

std::vector<std::string> BackendStandin::deviceTokens() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->deviceTokens;
}

std::vector<std::string> BackendStandin::improntaKeyIds() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->impronta.keyIds();
}

}  // namespace standin
