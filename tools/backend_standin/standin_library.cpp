#include "tools/backend_standin/standin_library.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tools/backend_standin/backend_standin.h"

namespace standin {
namespace {

using Json = StandinLibrary::Json;

constexpr std::size_t kMaxBlob = 26'214'400;

CannedReply reply(int status, const Json& body) {
  return CannedReply(status, body.dump());
}

CannedReply refused(int status, const std::string& error, Json extra = Json::object()) {
  Json body = {{"ok", false}, {"error", error}};
  for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
  return reply(status, body);
}

std::string param(const std::multimap<std::string, std::string>& params, const std::string& name) {
  const auto found = params.find(name);
  return found == params.end() ? std::string() : found->second;
}

std::int64_t number(const std::string& text, std::int64_t fallback) {
  try {
    return text.empty() ? fallback : std::stoll(text);
  } catch (const std::exception&) {
    return fallback;
  }
}

std::string base64Decoded(const std::string& text) {
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  const int length = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
  if (length < 0) throw std::invalid_argument("library seed: a file is not base64");
  std::size_t size = static_cast<std::size_t>(length);
  // EVP_DecodeBlock counts the padding as zero bytes.
  for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) --size;
  return std::string(reinterpret_cast<const char*>(out.data()), size);
}

}  // namespace

std::string StandinLibrary::sha256Hex(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static const char* const hex = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : digest) {
    out += hex[byte >> 4];
    out += hex[byte & 15];
  }
  return out;
}

std::string StandinLibrary::putBlob(const std::string& bytes) {
  std::string hash = sha256Hex(bytes);
  blobs_[hash] = bytes;
  return hash;
}

Json StandinLibrary::projectJson(const std::string& id, const Project& project) const {
  return Json{{"project_id", id},
              {"kind", project.kind},
              {"rev", project.rev},
              {"title", project.title},
              {"updated_at", project.updatedAt},
              {"deleted", project.deleted},
              {"manifest", project.manifest},
              {"blobs", project.blobs},
              {"seq", project.seq}};
}

CannedReply StandinLibrary::route(const std::string& method, const std::string& path,
                                  const std::multimap<std::string, std::string>& params,
                                  const std::string& body) {
  if (path == "/index" && method == "GET") return indexRoute(params);
  if (path == "/blobs/batch-check" && method == "POST") {
    const Json asked = Json::parse(body, nullptr, false);
    if (!asked.is_object() || !asked.contains("hashes") || !asked["hashes"].is_array())
      return refused(400, "hashes_required");
    Json missing = Json::array();
    for (const Json& hash : asked["hashes"]) {
      if (!hash.is_string() || !blobs_.count(hash.get<std::string>())) missing.push_back(hash);
    }
    return reply(200, Json{{"ok", true}, {"missing", missing}});
  }
  const std::string blobs = "/blobs/", projects = "/projects/";
  if (path.rfind(blobs, 0) == 0) {
    const std::string hash = path.substr(blobs.size());
    if (method == "GET") {
      const auto found = blobs_.find(hash);
      if (found == blobs_.end()) return refused(404, "not_found");
      return CannedReply(200, found->second);
    }
    if (method == "PUT") {
      if (body.size() > kMaxBlob)
        return refused(413, "blob_too_large", Json{{"bytes", body.size()}, {"hash", hash}});
      if (sha256Hex(body) != hash) return refused(400, "hash_mismatch");
      blobs_[hash] = body;
      return reply(200, Json{{"ok", true}});
    }
  }
  if (path.rfind(projects, 0) == 0) {
    const std::string id = path.substr(projects.size());
    if (method == "GET") {
      const auto found = projects_.find(id);
      if (found == projects_.end()) return refused(404, "not_found");
      Json out = projectJson(id, found->second);
      out["ok"] = true;
      return reply(200, out);
    }
    if (method == "PUT") return writeRoute(id, body);
    if (method == "DELETE") return deleteRoute(id, params);
  }
  return refused(404, "not_found");
}

CannedReply StandinLibrary::indexRoute(const std::multimap<std::string, std::string>& params) const {
  const std::int64_t since = number(param(params, "since"), 0);
  const std::int64_t limit = std::clamp<std::int64_t>(number(param(params, "limit"), 200), 1, 1000);
  std::vector<std::pair<std::int64_t, std::string>> after;
  for (const auto& [id, project] : projects_) {
    if (project.seq > since) after.emplace_back(project.seq, id);
  }
  std::sort(after.begin(), after.end());
  Json rows = Json::array();
  std::int64_t last = since;
  for (const auto& [seq, id] : after) {
    if (static_cast<std::int64_t>(rows.size()) == limit) break;
    const Project& project = projects_.at(id);
    rows.push_back(Json{{"project_id", id},
                        {"kind", project.kind},
                        {"rev", project.rev},
                        {"title", project.title},
                        {"updated_at", project.updatedAt},
                        {"deleted", project.deleted},
                        {"seq", seq}});
    last = seq;
  }
  const bool more = after.size() > rows.size();
  return reply(200, Json{{"ok", true},
                         {"rows", rows},
                         {"has_more", more},
                         {"next_since", last},
                         {"server_seq", more ? last : seq_}});
}

CannedReply StandinLibrary::writeRoute(const std::string& id, const std::string& body) {
  const Json write = Json::parse(body, nullptr, false);
  if (!write.is_object() || !write.contains("manifest") || !write["manifest"].is_object())
    return refused(400, "manifest_required");
  const auto found = projects_.find(id);
  const std::int64_t current = found == projects_.end() ? 0 : found->second.rev;
  if (write.value("base_rev", std::int64_t(0)) != current)
    return refused(409, "rev_conflict", Json{{"rev", current}});
  Json missing = Json::array();
  const Json listed = write.value("blobs", Json::array());
  for (const Json& blob : listed) {
    const std::string hash = blob.is_object() ? blob.value("hash", std::string()) : std::string();
    if (!blobs_.count(hash)) missing.push_back(hash);
  }
  if (!missing.empty()) return refused(409, "blobs_missing", Json{{"missing", missing}});
  Project& project = projects_[id];
  project.kind = write.value("kind", std::string());
  project.title = write.value("title", std::string());
  project.updatedAt = write.value("updated_at", std::string());
  project.manifest = write["manifest"];
  project.blobs = listed;
  project.deleted = false;
  ++project.rev;
  project.seq = ++seq_;
  return reply(200, Json{{"ok", true}, {"rev", project.rev}, {"seq", project.seq}, {"server_seq", seq_}});
}

CannedReply StandinLibrary::deleteRoute(const std::string& id,
                                        const std::multimap<std::string, std::string>& params) {
  const auto found = projects_.find(id);
  if (found == projects_.end() || found->second.deleted) return refused(404, "not_found");
  Project& project = found->second;
  if (number(param(params, "base_rev"), -1) != project.rev)
    return refused(409, "rev_conflict", Json{{"rev", project.rev}});
  project.deleted = true;
  ++project.rev;
  project.seq = ++seq_;
  return reply(200, Json{{"ok", true}, {"rev", project.rev}, {"seq", project.seq}, {"server_seq", seq_}});
}

void StandinLibrary::seed(const Json& library) {
  if (!library.is_object() || !library.contains("projects") || !library["projects"].is_array())
    throw std::invalid_argument("library seed: {\"projects\": [...]} expected");
  for (const Json& entry : library["projects"]) {
    if (!entry.is_object() || !entry.contains("project_id") || !entry["project_id"].is_string())
      throw std::invalid_argument("library seed: every project needs a \"project_id\"");
    Project& project = projects_[entry["project_id"].get<std::string>()];
    project.kind = entry.value("kind", std::string("draft"));
    project.title = entry.value("title", std::string());
    project.updatedAt = entry.value("updated_at", std::string("2026-12-01T10:00:00.000Z"));
    project.manifest = entry.contains("manifest") ? entry["manifest"] : Json::object();
    project.blobs = Json::array();
    project.deleted = false;
    ++project.rev;
    project.seq = ++seq_;
    const auto files = entry.find("files");
    if (files == entry.end()) continue;
    if (!files->is_object()) throw std::invalid_argument("library seed: \"files\" is not an object");
    for (auto it = files->begin(); it != files->end(); ++it) {
      const std::string& rel = it.key();
      const Json& text = it.value();
      if (!text.is_string()) throw std::invalid_argument("library seed: a file is not base64 text");
      const std::string bytes = base64Decoded(text.get<std::string>());
      project.blobs.push_back(Json{{"rel", rel}, {"hash", putBlob(bytes)}, {"bytes", bytes.size()}});
    }
  }
}

Json StandinLibrary::state() const {
  Json projects = Json::object();
  for (const auto& [id, project] : projects_) projects[id] = projectJson(id, project);
  Json blobs = Json::object();
  for (const auto& [hash, bytes] : blobs_) blobs[hash] = bytes.size();
  return Json{{"server_seq", seq_}, {"projects", projects}, {"blobs", blobs}};
}

}  // namespace standin
