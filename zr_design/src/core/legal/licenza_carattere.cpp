#include "zr_design/src/core/legal/licenza_carattere.h"

#include <atomic>

#include "platform/src/asset_store.h"

namespace zr {
namespace {

std::optional<orv::LicenceEntry> entry(const QString& key, QStringList packages) {
  const std::optional<QByteArray> bytes = orv::AssetStore::instance().load(key);
  if (!bytes) return std::nullopt;
  QString text = QString::fromUtf8(*bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return orv::LicenceEntry{std::move(packages), text.split(QLatin1Char('\n'))};
}

}  // namespace

std::vector<orv::LicenceEntry> licenzeDeiCaratteri() {
  std::vector<orv::LicenceEntry> entries;
  for (auto found : {entry(QStringLiteral("fonts/OFL.txt"), {QStringLiteral("Inter")}),
                     entry(QStringLiteral("fonts/LICENCES.txt"),
                           {QStringLiteral("DejaVu Sans"), QStringLiteral("Symbola")})})
    if (found) entries.push_back(std::move(*found));
  return entries;
}

void registraLicenzaCarattere() {
  static std::atomic_bool registered{false};
  if (registered.exchange(true)) return;
  orv::LicenceRegistry::addCollector(&licenzeDeiCaratteri);
}

}  // namespace zr
