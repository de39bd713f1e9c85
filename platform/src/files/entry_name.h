#pragma once

// Whether a name that comes from outside (another device's index rows, a cloud listing, a
// journal kept in the preferences) can become one entry directly inside a folder, on
// Windows as on Linux: it can neither leave the folder nor name a device, and the file
// system can create it.

#include <QString>

namespace orv {

// The longest name, in UTF-8 bytes, that is taken: file systems take 255, and the studio
// adds suffixes of its own to a name (".tmp-<micros>", ".png", "--dal-<namespace>").
inline constexpr int kEntryNameMaxBytes = 200;

// The one folder an id refused by isPlainEntryName stands for, so reads and writes of such
// a project stay inside the library.
inline constexpr const char* kRefusedEntryName = ".refused-id";

// False for the empty name, "." and "..", a name holding a separator ("/", "\"), ":" (a
// drive letter or a hidden stream on Windows), a control character or one of <>"|?*, a name
// ending in a dot or a space, a device name of Windows (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM0-9, LPT0-9, with any extension, in any case), broken UTF-16, and a name
// longer than kEntryNameMaxBytes.
bool isPlainEntryName(const QString& name);

}  // namespace orv
