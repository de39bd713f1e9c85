#pragma once

// The three small dialogs of the proposal page: a sheet to pick another work as a further
// version, the client's note on what should change, and the editor of one field of the
// proposal. Each answers a value when confirmed and nothing when dismissed or cancelled; none
// saves anything itself.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/prepara/proposta.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace orv::ui {

class PortfolioPreviewLoader;

// The chosen work's id; `loader` draws the rows' small previews when given.
QCoro::Task<std::optional<QString>> scegliVersione(QPointer<QWidget> context, std::vector<QString> candidates,
                                                   std::map<QString, QString> titles, QChar letter,
                                                   PortfolioPreviewLoader* loader);
// The note trimmed; none for an empty one.
QCoro::Task<std::optional<QString>> chiediNota(QPointer<QWidget> context);
QCoro::Task<std::optional<Proposta>> modificaCampo(QPointer<QWidget> context, Proposta proposta,
                                                   CampoProposta campo);

// A stored size as typed: empty when absent, "12" for 12.0, else its shortest text.
QString _cm(std::optional<double> value);
// The proposal with the typed size (two numbers above 0 and below 500, "," read as "."), or
// with no size when either does not count; every version's scale goes back to 1 either way.
Proposta _misura(const Proposta& proposta, const QString& width, const QString& height);
// The proposal with the text field set to the trimmed text.
Proposta _conTesto(const Proposta& proposta, CampoProposta campo, const QString& text);

// The field editor's card.
class _ModificaCampo final : public QWidget {
 public:
  _ModificaCampo(Proposta proposta, CampoProposta campo, CanvasDialogClose<Proposta> close,
                 QWidget* parent = nullptr);
  void _salva();
  QLineEdit* a() const { return a_; }
  QLineEdit* b() const { return b_; }

 private:
  Proposta proposta_;
  CampoProposta campo_;
  CanvasDialogClose<Proposta> close_;
  QLineEdit* a_ = nullptr;
  QLineEdit* b_ = nullptr;
};

}  // namespace orv::ui
