#pragma once

// What the selection rail offers for a kind of selection, and the rule that keeps its
// transform card open: while a deformation grid is edited, and once a contour asked to be
// transformed has become an image.

#include <QString>
#include <vector>

namespace orv::ui {

enum class UnifiedSelectionKind { none, image, layer, contour };

// The card open beside the rail.
enum class RailCard { none, ai, transform };

// Which of the editor's operations the rail can reach, and where the selection stands.
struct RailAvailability {
  bool pixelCut = false;
  bool outsideSheets = false;
  bool stencil = false;
  bool edit = false;
  bool remove = false;
};

struct RailAction {
  QString id;
  QString labelKey;
  QString glyph;
  bool opensTransform = false;
  // Lit while the movable popup "stencil" is open.
  bool watchesStencil = false;
  friend bool operator==(const RailAction&, const RailAction&) = default;
};

std::vector<RailAction> railActions(UnifiedSelectionKind kind, const RailAvailability& available);
// The contour's own card: cut, copy, object, transform; empty for every other kind.
std::vector<RailAction> railSecondBar(UnifiedSelectionKind kind);

struct RailCardState {
  RailCard card = RailCard::none;
  // Transform was asked on a contour: the card opens once the selection is an image.
  bool contourTransformPending = false;
  friend bool operator==(const RailCardState&, const RailCardState&) = default;
};

RailCardState tieniApertaTrasforma(RailCardState state, UnifiedSelectionKind kind, bool editCardShown,
                                   bool deformationGridActive);

}  // namespace orv::ui
