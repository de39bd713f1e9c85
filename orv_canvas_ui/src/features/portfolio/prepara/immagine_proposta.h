#pragma once

// The proposal as one landscape picture to send to the client: the skin preview as shown on
// the page at the left, the terms and the client's answer at the right, 1800 x 1100.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

#include "orv_canvas_ui/src/features/portfolio/prepara/proposta.h"

namespace orv {
class Canvas;
class FileSaveDialog;
}  // namespace orv

namespace orv::ui {

inline constexpr QSize kSchedaProposta(1800, 1100);

// The lines a text takes in at most `maxLines` lines of `maxWidth`, the last one cut with "…"
// when the text does not fit.
QStringList righeTesto(const QString& text, const QFont& font, double maxWidth, int maxLines = 2);

// Draws the card onto the canvas in its own pixels.
void _dipingiScheda(Canvas& canvas, const QString& currentId, const QImage& preview, const Proposta& proposta,
                    const QString& title);
// The card as PNG bytes; none when encoding failed.
std::optional<QByteArray> immagineProposta(const QString& currentId, const QImage& preview,
                                           const Proposta& proposta, const QString& title);

// Writes the card to "proposta_<ms>.png" in the temporary folder and hands it to the system's
// share sheet anchored at `origin` (global coordinates); where there is none, offers to save
// a copy through `saveAs`. True when the card was shared or saved.
QCoro::Task<bool> condividiProposta(QByteArray png, QString subject, std::optional<QRectF> origin,
                                    FileSaveDialog* saveAs);

}  // namespace orv::ui
