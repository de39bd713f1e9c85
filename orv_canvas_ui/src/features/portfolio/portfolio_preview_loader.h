#pragma once

// The PNG bytes the portfolio shows for a project or a draft: grid thumbnails from each
// item's "thumb.png" (the backfill makes missing ones), and detail previews of finished
// works from "preview.png", else a fresh render (stored for next time), else the thumbnail.
// One process-wide cache of at most 96 pictures, least recently used out first, dropped
// per item when its index row changes.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class PortfolioStore;
class PortfolioThumbBackfill;

// When an index row changed enough for its pictures to be drawn again.
class PortfolioReloadPolicy {
 public:
  PortfolioReloadPolicy() = delete;
  // "updatedAt|createdAt|true" ("false" unless "hasProject" is the boolean true).
  static QString signatureOf(const Json& row);
  // Per row with a non-empty text id; a later row of an id wins.
  static std::map<QString, QString> signatures(const std::vector<Json>& rows);
};

class PortfolioPreviewLoader {
 public:
  static constexpr int kCacheSize = 96;
  static constexpr int kGridSide = 256;

  PortfolioPreviewLoader(PortfolioStore& portfolio, PortfolioThumbBackfill& backfill)
      : portfolio_(portfolio), backfill_(backfill) {}

  // A long side of at most 256 (the default) is the grid thumbnail; more is the detail
  // preview at that side.
  QCoro::Task<std::optional<QByteArray>> portfolioPreview(QString id,
                                                          std::optional<int> maxSide = std::nullopt);
  QCoro::Task<std::optional<QByteArray>> draftPreview(QString id);
  // The cached grid thumbnail, at once and loading nothing; a hit counts as a read.
  static std::optional<QByteArray> inMemoria(const QString& id, bool isDraft);
  // After the portfolio read its rows: the pictures of rows that changed or went are
  // dropped; another namespace empties the cache.
  static void allineaFirme(const QString& ns, std::map<QString, QString> firme);
  // Every cached picture of the ids, of either kind and any size.
  static void invalidateIds(const std::vector<QString>& ids);
  // "v8:portfolio:ID:SIDE" or "v8:draft:ID:256".
  static QString cacheKey(const QString& id, bool isDraft, int side);
  static bool cacheKeyMatchesId(const QString& key, const QString& id);
  // More than 99.5 % of a 48-px-wide decode nearly transparent or nearly white.
  static bool _isMostlyBlank(const QByteArray& png);
  static void _cachePut(const QString& key, const QByteArray& png);
  static std::optional<QByteArray> _cacheGet(const QString& key);
  static std::vector<QString> cachedKeys();
  static void clearCache();

 private:
  std::optional<QByteArray> _gridThumb(const QString& id, bool isDraft, const QString& key);
  QCoro::Task<std::optional<QByteArray>> _portfolioDetail(QString id, int side, QString key);

  PortfolioStore& portfolio_;
  PortfolioThumbBackfill& backfill_;
};

}  // namespace orv::ui
