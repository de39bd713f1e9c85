#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"

#include <stdexcept>
#include <system_error>

#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/atomic_file.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

void write(const std::filesystem::path& path, const QByteArray& bytes) {
  AtomicWriteOptions once;
  once.keepBackup = false;
  const Status written = writeFileAtomic(path, bytes, once);
  if (!written) throw std::runtime_error(written.error().toStdString());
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

}  // namespace orv::ui
