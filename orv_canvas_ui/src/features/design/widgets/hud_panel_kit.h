#pragma once

// What the dark floating panels over the canvas (the technique and stroke tuning HUDs)
// are made of: their colours, wrapped labels, titled cards, the close button, the
// scrolling body and the rounded panel behind everything.

#include <QColor>
#include <QString>
#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace orv::ui::hud_kit {

inline const QColor kGrey(0x88, 0x88, 0x99);
inline const QColor kCard(0x1E, 0x1E, 0x2A);
inline const QColor kPanel(0x12, 0x12, 0x1C);

QColor faded(QColor colour, double opacity);
// The colour as a style-sheet rgba().
QString cssOf(const QColor& colour);
// A word-wrapping label in the given pixel size, weight and colour.
QLabel* text(const QString& s, double size, int weight, const QColor& colour, QWidget* parent);
// A titled dark card added to `into`, named `objectName`; its body column is returned.
QVBoxLayout* card(const QString& title, const QColor& titleColour, const QString& objectName, QWidget* parent,
                  QVBoxLayout* into);
// The header's close button, its tooltip "common.close".
QToolButton* closeButton(const QString& objectName, std::function<void()> onClose, QWidget* parent);
// A frameless vertical scroll area added to `into` with stretch, over a transparent body
// whose column (padding 12 at the sides and bottom, 4 at the top) is returned.
QVBoxLayout* scrollingBody(QWidget* panel, QVBoxLayout* into, QWidget** body);
// The panel's rounded card, radius 16.
void paintPanel(QWidget* panel);

}  // namespace orv::ui::hud_kit
