#pragma once

// The stand-in's cloud library under "/canvas/v1/library/v1", in memory: projects by id
// with their revision and place in one index sequence, and content-addressed blobs.
//
//   GET    /index?since=&limit=       rows after "since" in sequence order ("has_more",
//                                     "next_since", "server_seq")
//   GET    /projects/<id>             the project (404 "not_found")
//   PUT    /projects/<id>             written when "base_rev" is the current revision (409
//                                     "rev_conflict" with "rev") and every blob is held (409
//                                     "blobs_missing" with "missing")
//   DELETE /projects/<id>?base_rev=   a tombstone, under the same revision rule
//   PUT    /blobs/<hash>              kept when the bytes hash to the name; over 25 MiB 413
//   GET    /blobs/<hash>              the bytes (404)
//   POST   /blobs/batch-check         {"hashes"} → {"missing"}
//
// Other replies (401, 410 "claimed_into", corrupt bytes…) are scripted with the stand-in's
// queued replies. Not thread-safe: the stand-in calls it under its own lock.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace standin {

struct CannedReply;

class StandinLibrary {
 public:
  using Json = nlohmann::ordered_json;

  // Answers a path below "/library/v1" ("/index", "/projects/x", …).
  CannedReply route(const std::string& method, const std::string& path,
                    const std::multimap<std::string, std::string>& params, const std::string& body);

  // Adds projects: {"projects": [{"project_id", "kind", "title", "updated_at", "manifest",
  // "files": {"<rel>": "<base64 bytes>"}}]}; each becomes the next revision of its id, its
  // files blobs. Throws std::invalid_argument on another shape.
  void seed(const Json& library);
  // {"server_seq", "projects": {id: project as GET answers it}, "blobs": {hash: length}}.
  Json state() const;
  // Stores a blob under its SHA-256 and answers the hash.
  std::string putBlob(const std::string& bytes);

  static std::string sha256Hex(const std::string& bytes);

 private:
  struct Project {
    std::string kind, title, updatedAt;
    std::int64_t rev = 0, seq = 0;
    bool deleted = false;
    Json manifest = Json::object();
    Json blobs = Json::array();
  };

  Json projectJson(const std::string& id, const Project& project) const;
  CannedReply indexRoute(const std::multimap<std::string, std::string>& params) const;
  CannedReply writeRoute(const std::string& id, const std::string& body);
  CannedReply deleteRoute(const std::string& id, const std::multimap<std::string, std::string>& params);

  std::map<std::string, Project> projects_;
  std::map<std::string, std::string> blobs_;
  std::int64_t seq_ = 0;
};

}  // namespace standin
