#pragma once

// The dialog that publishes a draft to the portfolio: a title field and the gallery
// category; Save closes it with both, Cancel with nothing.

#include <QMap>
#include <QString>
#include <QWidget>
#include <vector>

#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {

struct PortfolioSaveChoice {
  QString title;  // as typed, untrimmed
  QString category;
};

class PortfolioSaveDialog final : public QWidget {
  Q_OBJECT

 public:
  // The dropdown shows `selected` when it is among the ids, else the first id; the choice
  // keeps `selected` until the artist picks an entry.
  PortfolioSaveDialog(const QString& defaultTitle, const std::vector<QString>& categoryIds,
                      const QMap<QString, QString>& labels, const QString& selected,
                      CanvasDialogClose<PortfolioSaveChoice> close);
};

}  // namespace orv::ui
