#pragma once

// A finished result for the personal library (a reference clean-up, a variant or a
// stencil) waiting in the editor's ready list; its id begins "ref_", "var_" or "stencil_".

#include <QString>

namespace orv::ui {

struct PersonalReadyItem {
  QString id;
  QString label;
  QString imageUrl;
  // The back end's job that made it; empty when not known.
  QString jobId = {};
  friend bool operator==(const PersonalReadyItem&, const PersonalReadyItem&) = default;
};

}  // namespace orv::ui
