#pragma once

// The entrance of a small popup card: over 200 ms it fades in while it grows from 94 %
// about a point of its top edge, then it is drawn as itself again, crisp and with no effect
// left (a card's own shadow is an effect too).

class QVariantAnimation;
class QWidget;

namespace orv::ui {

// The point of the card's top edge it grows from.
enum class PernoEntrata { altoCentro, altoDestra };

// The card's scale at progress t (0..1, clamped): 0.94 to 1.
double scalaDellEntrataPopup(double t);

// Starts the entrance of `card`; the animation (named "entrata_popup") belongs to the card
// and is deleted once it has run.
QVariantAnimation* avviaEntrataCrescente(QWidget* card, PernoEntrata perno);

}  // namespace orv::ui
