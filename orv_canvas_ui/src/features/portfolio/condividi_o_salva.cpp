#include "orv_canvas_ui/src/features/portfolio/condividi_o_salva.h"

#include <optional>
#include <vector>

#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/share_sheet.h"

namespace orv::ui {

QCoro::Task<EsitoCondivisione> condividiOSalva(CondivisioneFile what, FileSaveDialog* saveAs) {
  const std::vector<SharedFile> files{{QString::fromStdU16String(what.file.u16string()), what.mime}};
  if (ShareSheet::shareFiles(files, what.subject, what.origin)) co_return EsitoCondivisione::condiviso;
  if (!saveAs) co_return EsitoCondivisione::annullato;
  // A named request: a braced temporary inside co_await is destroyed twice by this compiler.
  FileSaveRequest request{.title = what.saveTitle,
                          .suggestedName = QString::fromStdU16String(what.file.filename().u16string()),
                          .extension = what.extension};
  const std::optional<std::filesystem::path> chosen = co_await saveAs->askSavePath(std::move(request));
  if (!chosen) co_return EsitoCondivisione::annullato;
  const std::optional<QByteArray> bytes = readWholeFile(what.file);
  const Status copied =
      bytes ? writeFileAtomic(*chosen, *bytes) : Status::failure(QStringLiteral("not readable"));
  if (!copied.ok()) {
    Logger::instance().print(QStringLiteral("[condividi] copia non salvata: ") + copied.error());
    co_return EsitoCondivisione::fallito;
  }
  co_return EsitoCondivisione::salvato;
}

}  // namespace orv::ui
