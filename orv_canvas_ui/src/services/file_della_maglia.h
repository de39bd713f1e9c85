#pragma once

// Mesh files on disk, or, for paths that begin "memoria:/", in a map the process keeps (a
// mesh downloaded where no documents folder exists still opens by path); and the names of
// the files kept beside a mesh. User-interface thread only.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace orv::ui {

class FileDellaMaglia {
 public:
  FileDellaMaglia() = delete;

  static constexpr const char* kPrefisso = "memoria:/";

  static bool inMemoria(const QString& path) { return path.startsWith(QLatin1String(kPrefisso)); }
  // In memory, replaces the entry; on disk, writes a temporary file and renames it over the
  // old one, so a failed write leaves the old file whole. A disk error is thrown.
  static QCoro::Task<> scrivi(QString path, QByteArray bytes);
  // The bytes; a memory path that is not held throws std::logic_error("non e' in memoria:
  // " + path), a disk error std::runtime_error.
  static QCoro::Task<QByteArray> leggi(QString path);
  static QCoro::Task<bool> esiste(QString path);
  static bool esisteSubito(const QString& path);
  static void dimentica(const QString& path);

  // The zone cut beside a mesh: base + "-zona.glb", or the whole path + "-zona.glb" when it
  // has no extension (the base is the path up to a "." after the last "/"). A later cut of
  // the same source that must not overwrite an earlier one is numbered from 2:
  // base + "-zona-2.glb", "-zona-3.glb", ...
  static QString fileDellaZona(const QString& path, int numero = 1);
  // Whether a file is a zone cut of that mesh, numbered or not.
  static bool eZonaDi(const QString& file, const QString& path);
  // The limb part beside a mesh, base + "-parte.glb"; none without an extension.
  static std::optional<QString> glbParteAccanto(const std::optional<QString>& path);
  // The GLB beside a USDZ, base + ".glb"; none without an extension.
  static std::optional<QString> glbAccanto(const QString& path);
  // The mannequin scan's mesh file the editor may carry into the project: none for no
  // path, or when that GLB or one of its zone cuts is already among the body layers' meshes.
  static std::optional<QString> scansioneDelManichinoDaPortare(const std::optional<QString>& path,
                                                               const std::vector<QString>& usati);
};

}  // namespace orv::ui
