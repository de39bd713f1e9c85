#include "platform/src/files/entry_name.h"

#include <array>

namespace orv {
namespace {

bool isRefusedCharacter(QChar c) {
  static constexpr std::array<char16_t, 9> kRefused{u'/', u'\\', u':', u'<', u'>', u'"', u'|', u'?', u'*'};
  if (c.unicode() < 0x20) return true;
  for (const char16_t refused : kRefused) {
    if (c.unicode() == refused) return true;
  }
  return false;
}

// Windows opens the device whatever follows the first dot, and ignores spaces before it.
bool isDeviceName(const QString& name) {
  QString stem = name.left(name.indexOf(QLatin1Char('.'))).toUpper();
  while (stem.endsWith(QLatin1Char(' '))) stem.chop(1);
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (stem == QLatin1String(device)) return true;
  }
  if (stem.size() != 4 || !(stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
    return false;
  const QChar digit = stem.back();
  return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

}  // namespace

bool isPlainEntryName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) return false;
  if (!name.isValidUtf16()) return false;
  for (const QChar c : name) {
    if (isRefusedCharacter(c)) return false;
  }
  if (name.toUtf8().size() > kEntryNameMaxBytes) return false;
  return !isDeviceName(name);
}

}  // namespace orv
