#pragma once

// The rules of a style's vision images: how many make a style fully learnt, how the
// accuracy is coloured, and the folder a style's images live in.

#include <QRgb>
#include <QString>

namespace orv::ui {

// A style stops offering its add tile at this many images (an import may add more).
inline constexpr int kStyleVisionMaxAdded = 10;

// The number of images over 8, at most 1; 0 without images.
double styleAccuracyFor(qsizetype images);

// Green from 0.75, `primary` from 0.4, red below.
QRgb styleAccuracyColor(double accuracy, QRgb primary);

// One folder name for any style id: every character but A-Z, a-z, 0-9, "_" and "-"
// becomes "_", so no id reaches outside the vision folder; an empty id is "_".
QString styleVisionFolderName(const QString& style);

}  // namespace orv::ui
