#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"

#include <QStandardPaths>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

constexpr const char* kCartellaAsset = "packages/orv_canvas_ui/assets/mannequin/";

struct CacheDelManichino {
  std::optional<std::set<QString>> chiavi;
  std::optional<std::vector<BodySex>> corpi;
  std::map<QString, QString> copie;
  std::optional<std::filesystem::path> supporto;
};

CacheDelManichino& cache() {
  static CacheDelManichino c;
  return c;
}

void registra(const QString& testo) {
  Logger::instance().print(QStringLiteral("BundledMannequinAsset: ") + testo);
}

QString nomeDelFile(BodySex corpo) {
  return corpo == BodySex::female ? QStringLiteral("meshy_human_body_female")
                                  : QStringLiteral("meshy_human_body_neutral");
}

const std::set<QString>& chiaviDelPacchetto() {
  CacheDelManichino& c = cache();
  if (!c.chiavi) {
    if (const std::optional<std::vector<QString>> elenco = AssetStore::instance().keys()) {
      c.chiavi = std::set<QString>(elenco->begin(), elenco->end());
    } else {
      registra(QStringLiteral("elenco asset non letto (cartella ") + qPath(AssetStore::instance().root()) +
               QStringLiteral(" illeggibile)"));
      c.chiavi = std::set<QString>{BundledMannequinAsset::assetKey(BodySex::neutral),
                                   BundledMannequinAsset::glbAssetKey(BodySex::neutral)};
    }
  }
  return *c.chiavi;
}

QByteArray caricaAsset(const QString& chiave) {
  std::optional<QByteArray> bytes = AssetStore::instance().load(chiave);
  if (!bytes) throw std::runtime_error(("asset mancante: " + chiave).toStdString());
  return *bytes;
}

std::filesystem::path cartellaDiSupporto() {
  if (cache().supporto) return *cache().supporto;
  const QString dati = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (dati.isEmpty()) throw std::runtime_error("nessuna cartella di supporto");
  return fsPath(dati);
}

QString erroreDi(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& errore) {
    return QString::fromUtf8(errore.what());
  } catch (...) {
    return QStringLiteral("errore sconosciuto");
  }
}

}  // namespace

QString BundledMannequinAsset::assetKey(BodySex corpo) {
  return QLatin1String(kCartellaAsset) + nomeDelFile(corpo) + QStringLiteral(".usdz");
}

QString BundledMannequinAsset::glbAssetKey(BodySex corpo) {
  return QLatin1String(kCartellaAsset) + nomeDelFile(corpo) + QStringLiteral(".glb");
}

QCoro::Task<std::vector<BodySex>> BundledMannequinAsset::corpiDisponibili() {
  std::vector<BodySex> corpi{BodySex::neutral};
  if (chiaviDelPacchetto().count(glbAssetKey(BodySex::female))) corpi.push_back(BodySex::female);
  cache().corpi = corpi;
  co_return corpi;
}

const std::optional<std::vector<BodySex>>& BundledMannequinAsset::ultimiCorpi() {
  return cache().corpi;
}

QCoro::Task<BodySex> BundledMannequinAsset::corpoEffettivo(BodySex corpo) {
  if (corpo != BodySex::female) co_return BodySex::neutral;
  const std::vector<BodySex> corpi = co_await corpiDisponibili();
  co_return std::find(corpi.begin(), corpi.end(), BodySex::female) != corpi.end() ? BodySex::female
                                                                                  : BodySex::neutral;
}

QCoro::Task<std::optional<BundledMannequinAsset::GlbDelCorpo>> BundledMannequinAsset::glbDelCorpo(
    BodySex corpo) {
  const BodySex effettivo = co_await corpoEffettivo(corpo);
  const QString chiave = glbAssetKey(effettivo);
  try {
    co_return GlbDelCorpo{caricaAsset(chiave), chiave};
  } catch (const std::exception& e) {
    registra(QString::fromUtf8(e.what()));
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> BundledMannequinAsset::resolveLocalPath(BodySex corpo) {
  const BodySex effettivo = co_await corpoEffettivo(corpo);
  const QString chiave = assetKey(effettivo);
  if (const auto found = cache().copie.find(chiave);
      found != cache().copie.end() && FileDellaMaglia::esisteSubito(found->second)) {
    co_return found->second;
  }
  std::exception_ptr fallito;
  QString percorso;
  QByteArray bytes;
  try {
    bytes = caricaAsset(chiave);
    const std::filesystem::path cartella = cartellaDiSupporto() / "mannequin";
    std::error_code errore;
    std::filesystem::create_directories(cartella, errore);
    if (errore) throw std::runtime_error(errore.message());
    percorso = qPath(cartella / fsPath(chiave.section(QLatin1Char('/'), -1)));
  } catch (...) {
    fallito = std::current_exception();
  }
  if (!fallito) {
    try {
      co_await FileDellaMaglia::scrivi(percorso, std::move(bytes));
    } catch (...) {
      fallito = std::current_exception();
    }
  }
  if (fallito) {
    registra(erroreDi(fallito));
    co_return std::nullopt;
  }
  cache().copie[chiave] = percorso;
  co_return percorso;
}

void BundledMannequinAsset::impostaCartellaDiSupporto(std::optional<std::filesystem::path> cartella) {
  cache().supporto = std::move(cartella);
}

void BundledMannequinAsset::dimenticaLeCache() {
  CacheDelManichino& c = cache();
  c.chiavi.reset();
  c.corpi.reset();
  c.copie.clear();
}

}  // namespace orv::ui
