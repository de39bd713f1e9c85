#include "platform/src/files/zip_archive.h"

#include <zip.h>

#include <algorithm>

namespace orv {

struct ZipArchive::State {
  // libzip reads straight from these bytes, so they live as long as the archive.
  QByteArray bytes;
  ZipLimits limits;
  std::int64_t inflated = 0;
  bool limitReached = false;
  zip_t* archive = nullptr;
  ~State() {
    if (archive) zip_discard(archive);
  }
};

std::optional<ZipArchive> ZipArchive::open(QByteArray bytes, ZipLimits limits) {
  auto state = std::make_unique<State>();
  state->bytes = std::move(bytes);
  state->limits = limits;
  if (state->bytes.isEmpty()) return std::nullopt;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(state->bytes.constData(),
                                                  static_cast<zip_uint64_t>(state->bytes.size()), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    return std::nullopt;
  }
  state->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!state->archive) {
    zip_source_free(source);
    return std::nullopt;
  }
  return ZipArchive(std::move(state));
}

ZipArchive::ZipArchive(std::unique_ptr<State> state) : state_(std::move(state)) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

int ZipArchive::count() const {
  const zip_int64_t n = zip_get_num_entries(state_->archive, 0);
  return n < 0 ? 0 : static_cast<int>(std::min<zip_int64_t>(n, INT32_MAX));
}

QString ZipArchive::name(int index) const {
  const char* raw = zip_get_name(state_->archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
  return raw ? QString::fromUtf8(raw) : QString();
}

std::optional<QByteArray> ZipArchive::read(int index) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(state_->archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) return std::nullopt;
  const std::int64_t allowed = std::max<std::int64_t>(
      0, std::min(state_->limits.entryBytes, state_->limits.archiveBytes - state_->inflated));
  const bool sized = (stat.valid & ZIP_STAT_SIZE) != 0;
  if (sized && stat.size > static_cast<zip_uint64_t>(allowed)) {
    state_->limitReached = true;
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(state_->archive, static_cast<zip_uint64_t>(index), 0);
  if (!file) return std::nullopt;
  QByteArray out;
  if (sized) out.reserve(static_cast<qsizetype>(stat.size));
  char buffer[64 * 1024];
  bool ok = true;
  for (;;) {
    // One byte past what is allowed tells an entry that inflates to more than it claims.
    const std::int64_t room = allowed - out.size() + 1;
    const zip_int64_t got =
        zip_fread(file, buffer, static_cast<zip_uint64_t>(std::min<std::int64_t>(sizeof buffer, room)));
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;
    if (out.size() + got > allowed) {
      state_->limitReached = true;
      ok = false;
      break;
    }
    out.append(buffer, static_cast<qsizetype>(got));
  }
  if (zip_fclose(file) != 0) ok = false;
  state_->inflated += out.size();
  if (!ok) return std::nullopt;
  return out;
}

bool ZipArchive::limitReached() const {
  return state_->limitReached;
}

std::int64_t ZipArchive::inflatedBytes() const {
  return state_->inflated;
}

}  // namespace orv
