#pragma once

// The licence of the font the studio draws with, listed on the settings' licence page.

#include <vector>

#include "platform/src/licence_registry.h"

namespace zr {

// Once per process (later calls do nothing): registers a collector that, when the licences
// are gathered, reads "fonts/OFL.txt" from the assets and gives it for "Inter", and the
// shipped fallback fonts' licences for theirs.
void registraLicenzaCarattere();

// What that collector gives; nothing for a text that is missing.
std::vector<orv::LicenceEntry> licenzeDeiCaratteri();

}  // namespace zr
