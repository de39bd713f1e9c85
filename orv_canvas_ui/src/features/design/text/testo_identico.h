#pragma once

// The checks that close a text-edit transaction: whether a text changed at all, whether
// it moved by no more than a negligible transform, and the before and after texts of a
// transform-only edit. Pure; the arguments are never changed.

#include <memory>
#include <optional>

#include "orv_design_core/src/text/text_element.h"

namespace orv::ui {

// Equal in every respect but the id. Reals compare exactly, so a NaN never matches.
bool testoIdentico(const TextElement& a, const TextElement& b);

// Wrap widths that count as the same: both none, or both set and less than 0.5 apart.
bool _wrapNullo(std::optional<double> a, std::optional<double> b);

// b differs from a by less than half a unit of travel, a thousandth of a radian of turn
// and 0.2 % of font size, with the same wrap and everything else identical.
bool trasformazioneNulla(const TextElement& a, const TextElement& b);

// Without a base, a copy of the geometry source with its id; otherwise a copy of the base
// with the source's position, rotation, font size and wrap width.
std::shared_ptr<TextElement> componiSuBaseContenuto(const TextElement* base, const TextElement& geometria);

}  // namespace orv::ui
