#pragma once

// A reference to an image's pixels kept in a bundle file while they are out of memory.
// A process-wide table counts the live references per blob path; the bundle's blob
// clean-up keeps every file whose path is in it.

#include <QSet>
#include <QString>
#include <memory>

namespace orv {

class PixelSuDisco {
 public:
  PixelSuDisco(QString percorso, int larghezza, int altezza, bool ricaricabile = false);
  ~PixelSuDisco();
  PixelSuDisco(const PixelSuDisco&) = delete;
  PixelSuDisco& operator=(const PixelSuDisco&) = delete;

  // Relative to the project bundle folder.
  const QString& percorso() const { return percorso_; }
  int larghezza() const { return larghezza_; }
  int altezza() const { return altezza_; }
  // Whether the editor may read the pixels back from the file.
  bool ricaricabile() const { return ricaricabile_; }

  // A new reference to the same file that may not be read back (the file is missing or
  // empty).
  std::shared_ptr<PixelSuDisco> nonRicaricabile() const;

  static int riferimentiVivi(const QString& percorso);
  static QSet<QString> percorsiVivi();

 private:
  QString percorso_;
  int larghezza_;
  int altezza_;
  bool ricaricabile_;
};

}  // namespace orv
