#include "orv_canvas_ui/src/services/file_della_maglia.h"

#include <qcoro/qcorofuture.h>
#include <QFile>
#include <QHash>
#include <stdexcept>

#include "platform/src/files/atomic_file_writer.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

QHash<QString, QByteArray>& held() {
  static QHash<QString, QByteArray> files;
  return files;
}

// The path up to its extension's ".", when that "." comes after the last "/".
std::optional<QString> baseDi(const QString& path) {
  const qsizetype punto = path.lastIndexOf(QLatin1Char('.'));
  if (punto < 0 || punto < path.lastIndexOf(QLatin1Char('/'))) return std::nullopt;
  return path.left(punto);
}

}  // namespace

QCoro::Task<> FileDellaMaglia::scrivi(QString path, QByteArray bytes) {
  if (inMemoria(path)) {
    held().insert(path, std::move(bytes));
    co_return;
  }
  QFuture<Status> written = AtomicFileWriter::writeBytes(fsPath(path), std::move(bytes));
  const Status status = co_await written;
  if (!status.ok()) throw std::runtime_error(status.error().toStdString());
}

QCoro::Task<QByteArray> FileDellaMaglia::leggi(QString path) {
  if (inMemoria(path)) {
    const auto found = held().constFind(path);
    if (found == held().constEnd()) throw std::logic_error(("non e' in memoria: " + path).toStdString());
    co_return *found;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error((path + ": " + file.errorString()).toStdString());
  co_return file.readAll();
}

QCoro::Task<bool> FileDellaMaglia::esiste(QString path) {
  co_return esisteSubito(path);
}

bool FileDellaMaglia::esisteSubito(const QString& path) {
  if (inMemoria(path)) return held().contains(path);
  return QFile::exists(path);
}

void FileDellaMaglia::dimentica(const QString& path) {
  held().remove(path);
}

QString FileDellaMaglia::fileDellaZona(const QString& path, int numero) {
  const QString base = baseDi(path).value_or(path);
  if (numero < 2) return base + QStringLiteral("-zona.glb");
  return base + QStringLiteral("-zona-%1.glb").arg(numero);
}

bool FileDellaMaglia::eZonaDi(const QString& file, const QString& path) {
  if (file == fileDellaZona(path)) return true;
  const QString inizio = baseDi(path).value_or(path) + QStringLiteral("-zona-");
  const QString fine = QStringLiteral(".glb");
  if (!file.startsWith(inizio) || !file.endsWith(fine) || file.size() <= inizio.size() + fine.size())
    return false;
  const QStringView numero = QStringView(file).mid(inizio.size(), file.size() - inizio.size() - fine.size());
  bool ok = false;
  const int n = numero.toInt(&ok);
  return ok && n >= 2 && numero == QString::number(n);
}

std::optional<QString> FileDellaMaglia::glbParteAccanto(const std::optional<QString>& path) {
  if (!path || path->isEmpty()) return std::nullopt;
  const std::optional<QString> base = baseDi(*path);
  if (!base) return std::nullopt;
  return *base + QStringLiteral("-parte.glb");
}

std::optional<QString> FileDellaMaglia::glbAccanto(const QString& path) {
  const std::optional<QString> base = baseDi(path);
  if (!base) return std::nullopt;
  return *base + QStringLiteral(".glb");
}

std::optional<QString> FileDellaMaglia::scansioneDelManichinoDaPortare(const std::optional<QString>& path,
                                                                       const std::vector<QString>& usati) {
  if (!path || path->isEmpty()) return std::nullopt;
  const std::optional<QString> glb = path->endsWith(QStringLiteral(".glb"), Qt::CaseInsensitive)
                                         ? std::optional<QString>(*path)
                                         : glbAccanto(*path);
  if (!glb) return std::nullopt;
  for (const QString& usato : usati) {
    if (usato == *glb || eZonaDi(usato, *glb)) return std::nullopt;
  }
  return glb;
}

}  // namespace orv::ui
