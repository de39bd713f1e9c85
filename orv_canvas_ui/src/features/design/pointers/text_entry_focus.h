#pragma once

// Whether keyboard input belongs to typing, so shortcuts and escape handling stand aside.

namespace orv::ui {

bool tastieraCedutaAllaScrittura();

}  // namespace orv::ui
