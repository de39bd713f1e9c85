#pragma once

// A local stand-in of the maker's back end for tests and development: the canvas API
// under "/canvas/v1", the account API under "/dash/" and the download site's needle tuning
// table "/downloads/zr-design-aghi.json", on 127.0.0.1 at a free port,
// over HTTPS with a certificate made at start that only callers given it trust.
// AI jobs ("/canvas/v1/jobs") run for two polls and succeed with pictures drawn from their
// payload on a second origin; the editor's one-step actions ("variant", "reference",
// "decompose_lines", "_grays", "_blacks", "mockup", "analyze_draw") are refused without the
// reference image, the creativity from 0 to 1 or the prompt they need; a job of mode "compose" opens or
// continues a compose session, whose references ("/canvas/v1/compose/sessions/<id>") are the images its turns
// sent, and its result names the session, the turn and those references. Lettering
// ("/canvas/v1/tools/generate-lettering") answers a picture at once; font jobs
// ("/canvas/v1/tools/generate-font-job", polled at
// "/canvas/v1/tools/font-jobs/<id>") run for two polls and end with one glyph picture per
// character. A style prompt ("/canvas/v1/tools/style-prompt") is written at once from a
// style's example pictures; an estimate ("/canvas/v1/tools/estimate") and a shape analysis
// ("/canvas/v1/tools/analyze-shapes") are answered at once.
// 3D mesh tasks ("/canvas/v1/mesh/generate", "/canvas/v1/mesh/text", polled at
// ".../mesh/status" and ".../mesh/text/status") succeed at their second poll with small
// USDZ and GLB files on the second origin: a client's forearm for photos, the built-in
// mannequin for the text. "/canvas/v1/legal/status" and
// "/dash/legal/status" answer whether the caller still has to accept the legal documents;
// "/canvas/v1/me/eta" keeps whether the caller declared to be at least 14 (null until then).
// "/canvas/v1/library/v1/claim/start" claims a device's cloud library into the caller, and
// "/canvas/v1/library/v1/claimed-into" says where a principal's library was claimed into;
// the rest of "/canvas/v1/library/v1" is a cloud library in memory (standin_library.h). Requests are
// recorded; any route's reply can be replaced or queued.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin {

struct StandinOptions {
  bool https = true;
  int port = 0;  // 0: any free port
  // Device tokens issued by earlier runs, one a line, and where new ones are added, so a
  // studio that kept its token is still known after a restart; empty: none. The accounts
  // registered by e-mail are kept beside it, "<devicesFile>.accounts" (a JSON object a line,
  // the password as a SHA-256 digest), so a studio signed in before a restart still is;
  // the declared ages, the AI jobs and the biometric keys in "<devicesFile>.state".
  std::string devicesFile;
  // Every device and account counts as having accepted the current legal documents;
  // otherwise each accepts once ("/legal/accept", "/dash/legal/accept"), and the acceptance
  // is kept beside the devices file, "<devicesFile>.legal".
  bool legalAccepted = false;
  // A release the download site publishes, "<version>+<build>" (e.g. "9.0.0+9000"): its
  // manifest at "/downloads/manifest-canvas.json" and a small archive beside it; none
  // when empty.
  std::string release = {};
};

// A back end every caller already accepted the legal documents on.
inline StandinOptions legalAlreadyAccepted() {
  StandinOptions options;
  options.legalAccepted = true;
  return options;
}

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::multimap<std::string, std::string> params;   // of the query

  // The header's first value, or empty.
  std::string header(const std::string& lowerName) const;
  bool hasHeader(const std::string& lowerName) const { return headers.count(lowerName) > 0; }
};

struct CannedReply {
  CannedReply(int status = 200, std::string body = {}) : status(status), body(std::move(body)) {}
  int status = 200;
  std::string body;
  std::multimap<std::string, std::string> headers;
  std::chrono::milliseconds delay{0};
  // Sent in chunks, without a length.
  bool chunked = false;
};

class BackendStandin {
 public:
  explicit BackendStandin(StandinOptions options = {});
  ~BackendStandin();
  BackendStandin(const BackendStandin&) = delete;
  BackendStandin& operator=(const BackendStandin&) = delete;

  int port() const;
  // "https://127.0.0.1:<port>" (or http), without a trailing slash.
  std::string baseUrl() const;
  // The second origin that serves the pictures of finished AI jobs (no credential wanted),
  // and the requests it saw.
  std::string filesBaseUrl() const;
  std::vector<RecordedRequest> fileRequests() const;
  // The certificate the server presents, PEM; empty over plain HTTP.
  const std::string& certificatePem() const;

  std::vector<RecordedRequest> requests() const;
  // The requests from the given place in the record on (none when it holds fewer).
  std::vector<RecordedRequest> requestsFrom(std::size_t first) const;
  std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& path) const;
  void clearRequests();

  // Replies given instead of the route's own: queued ones first, one per request, then
  // the fixed one when set.
  void queueReply(const std::string& method, const std::string& path, CannedReply reply);
  void setReply(const std::string& method, const std::string& path, CannedReply reply);
  void clearReplies();

  // Account API fixtures: a studio account that can sign in, and its token.
  void addAccount(const std::string& email, const std::string& password, const std::string& studioId,
                  const std::string& token);
  // The Google identity the next Google sign-in brings back; an identity with no account
  // (studioId empty) is asked to create one.
  void setGoogleIdentity(const std::string& email, const std::string& studioId, const std::string& token);
  // The cloud library: seeded with projects (StandinLibrary::seed's JSON text), its whole
  // state as JSON text, and a blob put in directly (answers its hash).
  void seedLibrary(const std::string& jsonText);
  std::string libraryState() const;
  std::string putLibraryBlob(const std::string& bytes);

  // Device tokens the stand-in issued or knows.
  std::vector<std::string> deviceTokens() const;
  // The biometric device keys registered now.
  std::vector<std::string> improntaKeyIds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace standin
