#pragma once

// A release the stand-in's download site publishes: a zip archive written with libzip
// from named entries (any names, hostile ones too), its SHA-256, and the manifest
// "/downloads/manifest-canvas.json" that describes it.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// Each entry's name as given (a name ending in "/" is a folder) and its bytes.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries);
std::string sha256Hex(const std::string& bytes);
// A newer build's manifest: "version", "build_number", "release_date", "changelog" and
// the Windows archive at `archivePath` on the same site.
// The studio of this build as a release, "<version>+<build>": what the program's download
// site publishes unless told of another, so the studio's update check finds nothing new.
std::string studioRelease();
nlohmann::ordered_json releaseManifest(const std::string& version, long long build,
                                       const std::string& archivePath, const std::string& archive);

}  // namespace standin
