#include "platform/src/url_scheme_registration.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"

namespace orv {
namespace {

// A value of the Exec key in double quotes, with the characters the desktop-entry format
// reserves inside quotes escaped and "%" doubled: the program path can never become other
// arguments or a field code.
QString quotedExecArgument(const QString& path) {
  QString out = QStringLiteral("\"");
  for (const QChar c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
    if (c == '%') out += '%';
  }
  out += '"';
  // A backslash in a desktop-entry string value is itself escaped once more.
  out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  return out;
}

// One line of a desktop entry: no line break may reach the file.
QString oneLine(const QString& text) {
  QString out = text;
  out.replace('\n', ' ').replace('\r', ' ');
  return out;
}

Status writeIfChanged(const QString& path, const QByteArray& bytes) {
  if (const std::optional<QByteArray> now = readWholeFile(fsPath(path)); now && *now == bytes)
    return Status::success();
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return Status::failure(QStringLiteral("cannot make the folder of ") + path);
  return writeFileAtomic(fsPath(path), bytes, AtomicWriteOptions{.keepBackup = false});
}

// "mimeapps.list" with the scheme's default set in its [Default Applications] group; every
// other line kept as it was.
QByteArray withDefault(const QByteArray& before, const QString& key, const QString& desktopFile) {
  const QString entry = key + '=' + desktopFile + ';';
  QStringList lines = QString::fromUtf8(before).split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  qsizetype group = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].trimmed() == QLatin1String("[Default Applications]")) group = i;
  }
  if (group < 0) {
    if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) lines << QString();
    lines << QStringLiteral("[Default Applications]") << entry;
  } else {
    qsizetype end = group + 1;
    while (end < lines.size() && !lines[end].trimmed().startsWith('[')) ++end;
    bool found = false;
    for (qsizetype i = group + 1; i < end; ++i) {
      if (lines[i].section('=', 0, 0).trimmed() == key) {
        lines[i] = entry;
        found = true;
      }
    }
    if (!found) lines.insert(end, entry);
  }
  return (lines.join('\n') + '\n').toUtf8();
}

}  // namespace

QString urlSchemeDesktopFileName(const QString& scheme) {
  return scheme + QStringLiteral("-link-handler.desktop");
}

Status registerUrlSchemeIn(const UrlSchemeHandler& handler, const QString& dataHome,
                           const QString& configHome) {
  if (handler.scheme.isEmpty() || handler.executable.isEmpty())
    return Status::failure(QStringLiteral("no scheme or no program to register"));
  const QString desktopFile = urlSchemeDesktopFileName(handler.scheme);
  const QString mime = QStringLiteral("x-scheme-handler/") + handler.scheme;
  const QByteArray entry = (QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=") +
                            oneLine(handler.name) +
                            QStringLiteral("\n"
                                           "Exec=") +
                            oneLine(quotedExecArgument(handler.executable)) +
                            QStringLiteral(" %u\n"
                                           "NoDisplay=true\n"
                                           "MimeType=") +
                            mime + QStringLiteral(";\n"))
                               .toUtf8();
  if (Status written = writeIfChanged(dataHome + QStringLiteral("/applications/") + desktopFile, entry);
      !written.ok())
    return written;
  const QString list = configHome + QStringLiteral("/mimeapps.list");
  const QByteArray before = readWholeFile(fsPath(list)).value_or(QByteArray());
  return writeIfChanged(list, withDefault(before, mime, desktopFile));
}

Status registerUrlScheme(const UrlSchemeHandler& handler) {
#ifdef Q_OS_WIN
  if (handler.scheme.isEmpty() || handler.executable.isEmpty())
    return Status::failure(QStringLiteral("no scheme or no program to register"));
  QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\") + handler.scheme,
                    QSettings::NativeFormat);
  classes.setValue(QStringLiteral("Default"), QStringLiteral("URL:") + handler.name);
  classes.setValue(QStringLiteral("URL Protocol"), QString());
  classes.setValue(
      QStringLiteral("shell/open/command/Default"),
      QLatin1Char('"') + QDir::toNativeSeparators(handler.executable) + QStringLiteral("\" \"%1\""));
  classes.sync();
  if (classes.status() != QSettings::NoError)
    return Status::failure(QStringLiteral("cannot write the link handler to the registry"));
  return Status::success();
#else
  return registerUrlSchemeIn(handler, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
#endif
}

}  // namespace orv
