#pragma once

// The learning section's text files (the notebook, the progress): one file each, straight
// in the application documents folder, written whole by temporary file and rename in turn
// on the file's own key, without a ".bak". Without a documents folder the text lives in a
// plain preference, "scuola_archivio." and the file name. Failures are logged and
// swallowed: the caller is never told.

#include <QFuture>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace orv {
class AtomicWriteQueue;
class Preferences;
}  // namespace orv

namespace orv::ui {

// What the archives stand on: where the documents folder is (none when it cannot be had),
// the preferences they fall back on and the queue their writes take turns in.
struct AmbienteArchivioScuola {
  std::function<std::optional<std::filesystem::path>()> cartellaDocumenti;
  std::shared_ptr<Preferences> preferenze;
  AtomicWriteQueue* coda = nullptr;

  // The library's documents folder, the given preferences and the process's write queue.
  static std::shared_ptr<const AmbienteArchivioScuola> predefinito(std::shared_ptr<Preferences> preferenze);
};

class ArchivioTestoFile {
 public:
  ArchivioTestoFile(QString nomeFile, std::shared_ptr<const AmbienteArchivioScuola> ambiente);

  const QString& nomeFile() const { return nomeFile_; }
  QString chiavePreferenze() const { return QStringLiteral("scuola_archivio.") + nomeFile_; }
  // The file's path; none without a documents folder.
  std::optional<std::filesystem::path> percorso() const;

  // The text; nothing when there is none or it cannot be read (logged).
  std::optional<QString> leggi() const;
  // Writes the whole text, in turn after every earlier write of the file. With
  // `spostaPrima`, what the file holds is first moved aside under a new name, kept.
  // The future ends when the write has (or has not) happened; nobody needs to wait.
  QFuture<void> scrivi(QString testo, bool spostaPrima = false) const;
  // As scrivi, with the UTF-8 bytes made by `testo` inside the write's own turn (off the
  // caller's thread when there is a write queue); nothing is written when it answers none.
  QFuture<void> scriviInTurno(std::function<std::optional<QByteArray>()> testo,
                              bool spostaPrima = false) const;

 private:
  void scriviNellePreferenze(const QString& testo, bool spostaPrima) const;

  QString nomeFile_;
  std::shared_ptr<const AmbienteArchivioScuola> ambiente_;
};

// The name an unreadable file is moved aside to: "<name>.illeggibile-<ms>" (a number
// after it when that is taken).
std::filesystem::path nomeDaParte(const std::filesystem::path& file, qint64 millisecondi, int tentativo);

}  // namespace orv::ui
