#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_archivio_testo.h"

#include <QDateTime>
#include <system_error>

#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/files/rename_no_replace.h"
#include "platform/src/preferences.h"

namespace orv::ui {

namespace {

constexpr QStringView kPrefisso = u"[scuola] ";

QString senzaCartella() {
  return QStringLiteral("nessuna cartella documenti");
}

// Moves the file aside under a name of its own; a missing file is nothing to keep.
Status spostaDaParte(const std::filesystem::path& file) {
  std::error_code errore;
  if (!std::filesystem::exists(file, errore)) return Status::success();
  const qint64 ora = QDateTime::currentMSecsSinceEpoch();
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    errore = renameNoReplace(file, nomeDaParte(file, ora, tentativo));
    if (!errore) return Status::success();
    if (errore != std::errc::file_exists) break;
  }
  return Status::failure(QStringLiteral("non spostato da parte: ") +
                         QString::fromStdString(errore.message()));
}

}  // namespace

std::shared_ptr<const AmbienteArchivioScuola> AmbienteArchivioScuola::predefinito(
    std::shared_ptr<Preferences> preferenze) {
  auto ambiente = std::make_shared<AmbienteArchivioScuola>();
  ambiente->cartellaDocumenti = []() -> std::optional<std::filesystem::path> {
    std::filesystem::path cartella = CloudProvider::cartellaDocumenti();
    if (cartella.empty()) return std::nullopt;
    return cartella;
  };
  ambiente->preferenze = std::move(preferenze);
  ambiente->coda = &AtomicWriteQueue::instance();
  return ambiente;
}

std::filesystem::path nomeDaParte(const std::filesystem::path& file, qint64 millisecondi, int tentativo) {
  std::filesystem::path altro = file;
  altro += ".illeggibile-" + std::to_string(millisecondi);
  if (tentativo > 0) altro += "-" + std::to_string(tentativo);
  return altro;
}

ArchivioTestoFile::ArchivioTestoFile(QString nomeFile, std::shared_ptr<const AmbienteArchivioScuola> ambiente)
    : nomeFile_(std::move(nomeFile)), ambiente_(std::move(ambiente)) {}

std::optional<std::filesystem::path> ArchivioTestoFile::percorso() const {
  if (!ambiente_ || !ambiente_->cartellaDocumenti) return std::nullopt;
  std::optional<std::filesystem::path> cartella = ambiente_->cartellaDocumenti();
  if (!cartella || cartella->empty()) return std::nullopt;
  return *cartella / fsPath(nomeFile_);
}

std::optional<QString> ArchivioTestoFile::leggi() const {
  const std::optional<std::filesystem::path> file = percorso();
  if (!file) {
    if (!ambiente_ || !ambiente_->preferenze) return std::nullopt;
    return ambiente_->preferenze->getString(chiavePreferenze());
  }
  std::error_code errore;
  if (!std::filesystem::exists(*file, errore)) return std::nullopt;
  const std::optional<QByteArray> bytes = readWholeFile(*file);
  if (!bytes) {
    logLine(kPrefisso, nomeFile_ + QStringLiteral(" non letto: non si apre"));
    return std::nullopt;
  }
  return QString::fromUtf8(*bytes);
}

void ArchivioTestoFile::scriviNellePreferenze(const QString& testo, bool spostaPrima) const {
  logLine(kPrefisso, QStringLiteral("niente cartella documenti, uso le preferenze: ") + senzaCartella());
  if (!ambiente_ || !ambiente_->preferenze) {
    logLine(kPrefisso, nomeFile_ + QStringLiteral(" non scritto: nessuna preferenza"));
    return;
  }
  Preferences& preferenze = *ambiente_->preferenze;
  if (spostaPrima) {
    if (const std::optional<QString> vecchio = preferenze.getString(chiavePreferenze())) {
      const QString altra = chiavePreferenze() + QStringLiteral(".illeggibile-") +
                            QString::number(QDateTime::currentMSecsSinceEpoch());
      if (const Status kept = preferenze.setString(altra, *vecchio); !kept) {
        logLine(kPrefisso, nomeFile_ + QStringLiteral(" non scritto: ") + kept.error());
        return;
      }
    }
  }
  if (const Status scritto = preferenze.setString(chiavePreferenze(), testo); !scritto)
    logLine(kPrefisso, nomeFile_ + QStringLiteral(" non scritto: ") + scritto.error());
}

QFuture<void> ArchivioTestoFile::scrivi(QString testo, bool spostaPrima) const {
  return scriviInTurno([bytes = testo.toUtf8()]() -> std::optional<QByteArray> { return bytes; },
                       spostaPrima);
}

QFuture<void> ArchivioTestoFile::scriviInTurno(std::function<std::optional<QByteArray>()> testo,
                                               bool spostaPrima) const {
  const std::optional<std::filesystem::path> file = percorso();
  if (!file || !ambiente_->coda) {
    if (const std::optional<QByteArray> bytes = testo())
      scriviNellePreferenze(QString::fromUtf8(*bytes), spostaPrima);
    return QtFuture::makeReadyFuture();
  }
  const QString nome = nomeFile_;
  const std::filesystem::path target = *file;
  return ambiente_->coda->runInTurn<void>(
      AtomicWriteQueue::keyFor(target),
      std::function<void()>([target, testo = std::move(testo), nome, spostaPrima] {
        const std::optional<QByteArray> bytes = testo();
        if (!bytes) return;
        std::error_code errore;
        std::filesystem::create_directories(target.parent_path(), errore);
        if (spostaPrima) {
          if (const Status spostato = spostaDaParte(target); !spostato) {
            // The unreadable text stays where it is rather than being lost under the new one.
            logLine(kPrefisso, nome + QStringLiteral(" non scritto: ") + spostato.error());
            return;
          }
        }
        AtomicWriteOptions opzioni;
        opzioni.keepBackup = false;
        if (const Status scritto = writeFileAtomic(target, *bytes, opzioni); !scritto)
          logLine(kPrefisso, nome + QStringLiteral(" non scritto: ") + scritto.error());
      }));
}

}  // namespace orv::ui
