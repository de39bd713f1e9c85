#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"

#include <qcoro/qcorofuture.h>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_nell_archivio.h"
#include "orv_design_core/src/brushes/brush_registry.h"

#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

void write(const std::filesystem::path& path, const QByteArray& bytes) {
  AtomicWriteOptions once;
  once.keepBackup = false;
  const Status written = writeFileAtomic(path, bytes, once);
  if (!written) throw std::runtime_error(written.error().toStdString());
}

std::optional<QByteArray> readIfThere(const std::filesystem::path& path,
                                      const std::filesystem::path& inside) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  std::optional<QByteArray> bytes = readWholeFile(path, inside);
  if (!bytes) throw std::runtime_error(utf8Path(path.filename()) + " cannot be read");
  return bytes;
}

PennelloNellArchivio readBrush(const std::filesystem::path& dir, const QString& id) {
  PennelloNellArchivio brush;
  std::optional<QByteArray> forma = readIfThere(dir / "forma.png", dir);
  if (!forma) throw std::runtime_error("forma.png is missing");
  brush.forma = std::move(*forma);
  const std::optional<QByteArray> nome = readIfThere(dir / "nome.txt", dir);
  brush.nome = nome ? QString::fromUtf8(*nome) : id;
  brush.grana = readIfThere(dir / "grana.png", dir);
  brush.impostazioni = readIfThere(dir / "impostazioni.bin", dir);
  return brush;
}

}  // namespace

bool ePennelloImportato(const QString& brushId) {
  return brushId.startsWith(QLatin1String("brush.import.")) || brushId.startsWith(QLatin1String("imported."));
}

std::optional<PennelliImportatiSalvati> PennelliImportatiSalvati::delloStudio(
    const std::filesystem::path& dataRoot) {
  const std::optional<QString> ns = PortfolioNamespace::currentOrNone();
  if (!ns) {
    logLine(u"ZR Design: ", QStringLiteral("cartella pennelli importati: no storage namespace is installed"));
    return std::nullopt;
  }
  const std::filesystem::path folder = dataRoot / kKind / "namespaces" / ns->toStdU16String();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    logLine(u"ZR Design: ",
            QStringLiteral("cartella pennelli importati: ") + QString::fromStdString(error.message()));
    return std::nullopt;
  }
  return PennelliImportatiSalvati(folder);
}

void PennelliImportatiSalvati::salva(const QString& id, const PennelloNellArchivio& brush) const {
  const std::filesystem::path dir = folder_ / id.toStdU16String();
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw std::runtime_error(error.message());
  write(dir / "forma.png", brush.forma);
  if (brush.grana) write(dir / "grana.png", *brush.grana);
  if (brush.impostazioni) write(dir / "impostazioni.bin", *brush.impostazioni);
  write(dir / "nome.txt", brush.nome.toUtf8());
}

std::vector<std::pair<QString, PennelloNellArchivio>> PennelliImportatiSalvati::leggiTutti() const {
  std::vector<std::pair<QString, PennelloNellArchivio>> brushes;
  if (!std::filesystem::is_directory(folder_)) return brushes;
  std::vector<std::pair<QString, std::filesystem::path>> dirs;
  // Throws on a listing that fails: the caller decides what a missing store means.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder_)) {
    std::error_code error;
    if (!entry.is_directory(error) || entry.is_symlink(error)) continue;
    const QString id = QString::fromStdU16String(entry.path().filename().u16string());
    if (ePennelloImportato(id)) dirs.emplace_back(id, entry.path());
  }
  std::sort(dirs.begin(), dirs.end());
  for (const auto& [id, dir] : dirs) {
    try {
      brushes.emplace_back(id, readBrush(dir, id));
    } catch (const std::exception& e) {
      logLine(u"ZR Design: ", QStringLiteral("pennello importato ") + id + QStringLiteral(" illeggibile: ") +
                                  QString::fromUtf8(e.what()));
    }
  }
  return brushes;
}

QCoro::Task<int> ricaricaPennelliImportati(std::filesystem::path dataRoot) {
  const std::optional<PennelliImportatiSalvati> store = PennelliImportatiSalvati::delloStudio(dataRoot);
  if (!store) co_return 0;
  std::vector<std::pair<QString, PennelloNellArchivio>> kept = store->leggiTutti();
  std::erase_if(kept,
                [](const auto& brush) { return BrushRegistry::instance().byId(brush.first) != nullptr; });
  if (kept.empty()) co_return 0;
  // Decoding the pictures is most of a reload: the brushes' copies are decoded side by side
  // on workers, and registered here in their order.
  std::vector<PennelloNellArchivio> brushes;
  brushes.reserve(kept.size());
  for (const auto& brush : kept) brushes.push_back(brush.second);
  QFuture<FigureDelPennello> decoding = QtConcurrent::mapped(std::move(brushes), decodificaFigure);
  co_await decoding;
  const QList<FigureDelPennello> figure = decoding.results();
  int count = 0;
  for (size_t i = 0; i < kept.size() && i < size_t(figure.size()); ++i) {
    if (BrushRegistry::instance().byId(kept[i].first)) continue;
    const std::optional<QString> registered =
        co_await _registerDecodedBrushArchive(std::move(kept[i].second), figure[qsizetype(i)], kept[i].first);
    if (registered) ++count;
  }
  co_return count;
}

}  // namespace orv::ui
