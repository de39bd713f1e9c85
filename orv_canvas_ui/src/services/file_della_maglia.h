#pragma once

// Mesh files kept in memory when the platform gives no documents folder: bytes by their
// "memoria:/" path, for the process's life. User-interface thread only.

#include <QByteArray>
#include <QString>
#include <optional>

namespace orv::ui {

class FileDellaMaglia {
 public:
  FileDellaMaglia() = delete;

  static constexpr const char* kPrefisso = "memoria:/";

  static bool inMemoria(const QString& path) { return path.startsWith(QLatin1String(kPrefisso)); }
  static void scrivi(const QString& path, QByteArray bytes);
  static std::optional<QByteArray> leggi(const QString& path);
  static void dimentica(const QString& path);
};

}  // namespace orv::ui
