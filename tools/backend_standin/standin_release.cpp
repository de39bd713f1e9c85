#include "tools/backend_standin/standin_release.h"

#include <sodium.h>
#include <zip.h>

#include <stdexcept>

namespace standin {

std::string studioRelease() {
  return ZR_STANDIN_STUDIO_RELEASE;
}

std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw std::runtime_error("zip buffer");
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    throw std::runtime_error("zip open");
  }
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : entries) {
    const bool folder = !name.empty() && name.back() == '/';
    zip_int64_t added = -1;
    if (folder) {
      added = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
      added = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_RAW);
      if (added < 0) zip_source_free(data);
    }
    if (added < 0) {
      zip_discard(archive);
      zip_source_free(buffer);
      throw std::runtime_error("zip entry " + name);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    throw std::runtime_error("zip close");
  }
  std::string bytes;
  zip_stat_t stat;
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    bytes.resize(stat.size);
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
    bytes.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return bytes;
}

std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : digest) {
    text += hex[byte >> 4];
    text += hex[byte & 15];
  }
  return text;
}

nlohmann::ordered_json releaseManifest(const std::string& version, long long build,
                                       const std::string& archivePath, const std::string& archive) {
  return {{"version", version},
          {"build_number", build},
          {"release_date", "2026-12-29"},
          {"changelog", {"Aggiornamento di prova del banco", "Nessuna novità reale"}},
          {"platforms",
           {{"windows",
             {{"url", archivePath},
              {"size_mb", std::max<long long>(1, static_cast<long long>(archive.size() >> 20))},
              {"sha256", sha256Hex(archive)}}}}}};
}

}  // namespace standin
