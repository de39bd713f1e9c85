#pragma once

// Pure helpers of the e-mail sign-up: a plausibility check of an address, the studio id
// made from a studio name, and the days left to confirm an address.

#include <QDateTime>
#include <QString>
#include <optional>

namespace zr {

bool emailPlausibile(const QString& text);
// Lower-case letters, digits and single dashes, at most 40 characters.
QString studioIdDaNome(const QString& name);
// studioIdDaNome ("artist" when empty, cut to 35), "-" and four random hexadecimal digits.
QString studioIdConCoda(const QString& name);
// Whole days left, rounded up; 0 when the deadline has passed; none without a deadline.
std::optional<int> giorniPerConfermare(const std::optional<QDateTime>& deadline,
                                       const QDateTime& now = QDateTime::currentDateTime());

}  // namespace zr
