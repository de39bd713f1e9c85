#include "orv_canvas_ui/src/storage/errore_di_spazio_finito.h"

#include <QString>
#include <QStringList>
#include <cerrno>
#include <filesystem>

namespace orv::ui {
namespace {

const QString kQuota = QStringLiteral("QuotaExceededError");

}  // namespace

bool codiceDiSpazioFinito(const std::error_code& code) {
  if (!code) return false;
#ifdef _WIN32
  // The Windows codes arrive in the system category; 28 is still read as a full disk.
  return code.value() == 28 || code.value() == 39 || code.value() == 112;
#else
  // Here 39 and 112 are ENOTEMPTY and EHOSTDOWN: no full disk.
  return code.value() == ENOSPC;
#endif
}

bool erroreDiSpazioFinito(const std::exception& error) {
  if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&error))
    return codiceDiSpazioFinito(fs->code());
  return QString::fromUtf8(error.what()).contains(kQuota);
}

bool erroreDiSpazioFinito(const Status& status) {
  if (status.ok()) return false;
  // Failures carry the system's text of their code, not the code itself.
  static const QStringList kTexts = {
      QStringLiteral("No space left on device"),                // 28
      QStringLiteral("The disk is full"),                       // 39
      QStringLiteral("There is not enough space on the disk"),  // 112
      kQuota,
  };
  for (const QString& text : kTexts) {
    if (status.error().contains(text, Qt::CaseInsensitive)) return true;
  }
  return false;
}

}  // namespace orv::ui
