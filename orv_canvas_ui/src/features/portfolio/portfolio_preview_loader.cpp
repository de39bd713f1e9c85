#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"

#include <qcoro/qcorofuture.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <list>
#include <set>

#include "orv_canvas_ui/src/features/portfolio/portfolio_project_preview.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_thumb_backfill.h"
#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_store.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr int kBlankTestWidth = 48;
constexpr double kBlankShare = 0.995;
constexpr int kLargestCroppedSide = 2048;

// Oldest first; a read or a write moves the key to the back.
struct PreviewCache {
  std::list<std::pair<QString, QByteArray>> entries;
  std::optional<QString> ns;
  std::map<QString, QString> firme;
};

PreviewCache& previewCache() {
  static auto* const cache = new PreviewCache();
  return *cache;
}

QString stringAt(const Json& row, const char* key) {
  const auto it = row.find(key);
  return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

QString PortfolioReloadPolicy::signatureOf(const Json& row) {
  const auto hasProject = row.find("hasProject");
  const bool project = hasProject != row.end() && hasProject->is_boolean() && hasProject->get<bool>();
  return stringAt(row, "updatedAt") + QLatin1Char('|') + stringAt(row, "createdAt") + QLatin1Char('|') +
         (project ? QStringLiteral("true") : QStringLiteral("false"));
}

std::map<QString, QString> PortfolioReloadPolicy::signatures(const std::vector<Json>& rows) {
  std::map<QString, QString> out;
  for (const Json& row : rows) {
    const QString id = stringAt(row, "id");
    if (!id.isEmpty()) out[id] = signatureOf(row);
  }
  return out;
}

QString PortfolioPreviewLoader::cacheKey(const QString& id, bool isDraft, int side) {
  return QStringLiteral("v8:") + (isDraft ? QStringLiteral("draft:") : QStringLiteral("portfolio:")) + id +
         QLatin1Char(':') + QString::number(isDraft ? kGridSide : side);
}

bool PortfolioPreviewLoader::cacheKeyMatchesId(const QString& key, const QString& id) {
  const QStringList parts = key.split(QLatin1Char(':'));
  return parts.size() >= 4 && parts[2] == id;
}

void PortfolioPreviewLoader::_cachePut(const QString& key, const QByteArray& png) {
  auto& entries = previewCache().entries;
  std::erase_if(entries, [&key](const auto& entry) { return entry.first == key; });
  entries.emplace_back(key, png);
  while (entries.size() > static_cast<size_t>(kCacheSize)) entries.pop_front();
}

std::optional<QByteArray> PortfolioPreviewLoader::_cacheGet(const QString& key) {
  auto& entries = previewCache().entries;
  const auto it =
      std::find_if(entries.begin(), entries.end(), [&key](const auto& entry) { return entry.first == key; });
  if (it == entries.end()) return std::nullopt;
  entries.splice(entries.end(), entries, it);
  return entries.back().second;
}

std::vector<QString> PortfolioPreviewLoader::cachedKeys() {
  std::vector<QString> keys;
  for (const auto& entry : previewCache().entries) keys.push_back(entry.first);
  return keys;
}

void PortfolioPreviewLoader::clearCache() {
  previewCache() = PreviewCache{};
}

std::optional<QByteArray> PortfolioPreviewLoader::inMemoria(const QString& id, bool isDraft) {
  return _cacheGet(cacheKey(id, isDraft, kGridSide));
}

void PortfolioPreviewLoader::invalidateIds(const std::vector<QString>& ids) {
  if (ids.empty()) return;
  std::erase_if(previewCache().entries, [&ids](const auto& entry) {
    return std::any_of(ids.begin(), ids.end(),
                       [&entry](const QString& id) { return cacheKeyMatchesId(entry.first, id); });
  });
}

void PortfolioPreviewLoader::allineaFirme(const QString& ns, std::map<QString, QString> firme) {
  PreviewCache& cache = previewCache();
  if (cache.ns == ns) {
    std::vector<QString> changed;
    for (const auto& [id, firma] : cache.firme) {
      const auto now = firme.find(id);
      if (now == firme.end() || now->second != firma) changed.push_back(id);
    }
    invalidateIds(changed);
  } else {
    cache.entries.clear();
  }
  cache.ns = ns;
  cache.firme = std::move(firme);
}

bool PortfolioPreviewLoader::_isMostlyBlank(const QByteArray& png) {
  QBuffer buffer;
  buffer.setData(png);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (size.width() > kBlankTestWidth && size.height() > 0) {
    reader.setScaledSize(QSize(
        kBlankTestWidth,
        std::max(1, static_cast<int>(std::round(size.height() * double(kBlankTestWidth) / size.width())))));
  }
  const QImage decoded = reader.read();
  if (decoded.isNull()) return false;
  const QImage pixels = decoded.convertToFormat(QImage::Format_RGBA8888);
  const qint64 total = qint64(pixels.width()) * pixels.height();
  if (total == 0) return true;
  qint64 blank = 0;
  for (int y = 0; y < pixels.height(); ++y) {
    const uchar* row = pixels.constScanLine(y);
    for (int x = 0; x < pixels.width(); ++x) {
      const uchar* p = row + 4 * x;
      blank += p[3] < 16 || (p[0] > 245 && p[1] > 245 && p[2] > 245);
    }
  }
  return double(blank) / double(total) > kBlankShare;
}

std::optional<QByteArray> PortfolioPreviewLoader::_gridThumb(const QString& id, bool isDraft,
                                                             const QString& key) {
  const std::optional<QByteArray> bytes = backfill_.localThumbBytes(id, isDraft);
  if (bytes && !bytes->isEmpty()) {
    _cachePut(key, *bytes);
    return bytes;
  }
  // The thumbnail view reloads when the backfill says one landed.
  backfill_.request(id, isDraft);
  return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> PortfolioPreviewLoader::portfolioPreview(QString id,
                                                                                std::optional<int> maxSide) {
  const int side = maxSide.value_or(kGridSide);
  const QString key = cacheKey(id, false, side);
  if (std::optional<QByteArray> hit = _cacheGet(key)) co_return hit;
  if (side <= kGridSide) co_return _gridThumb(id, false, key);
  co_return co_await _portfolioDetail(id, side, key);
}

QCoro::Task<std::optional<QByteArray>> PortfolioPreviewLoader::draftPreview(QString id) {
  const QString key = cacheKey(id, true, kGridSide);
  if (std::optional<QByteArray> hit = _cacheGet(key)) co_return hit;
  co_return _gridThumb(id, true, key);
}

QCoro::Task<std::optional<QByteArray>> PortfolioPreviewLoader::_portfolioDetail(QString id, int side,
                                                                                QString key) {
  if (const std::optional<QByteArray> stored = portfolio_.previewPngIfExists(id);
      stored && !stored->isEmpty() && !_isMostlyBlank(*stored)) {
    _cachePut(key, *stored);
    co_return stored;
  }
  if (const std::optional<QByteArray> json = portfolio_.loadProjectJson(id); json && !json->isEmpty()) {
    auto rendering =
        PortfolioProjectPreview::renderPngFromProjectJson(*json, side, side <= kLargestCroppedSide);
    const std::optional<QByteArray> png = co_await std::move(rendering);
    if (png && !png->isEmpty()) {
      _cachePut(key, *png);
      const Status written = co_await portfolio_.writePreviewPng(id, *png);
      if (!written.ok()) throw std::runtime_error(written.error().toStdString());
      co_return png;
    }
  }
  if (const std::optional<QByteArray> thumb = portfolio_.thumbPngIfExists(id);
      thumb && !thumb->isEmpty() && !_isMostlyBlank(*thumb)) {
    _cachePut(key, *thumb);
    co_return thumb;
  }
  co_return std::nullopt;
}

}  // namespace orv::ui
