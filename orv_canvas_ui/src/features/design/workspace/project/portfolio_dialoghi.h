#pragma once

// The small dialogs of the portfolio screen: one line of text (rename, a new category, a
// work's show line, a group or client name), a yes-or-no question and a list to pick from.
// Each answers the value it closed with, or none when cancelled or dismissed.

#include <qcoro/qcorotask.h>

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "platform/src/string_table.h"

class QLineEdit;

namespace orv::ui {

// The text of a key of the editor's string table, filled.
QString testoDi(const char* key, const StringParams& params = {});

// A one-line text prompt's card.
class _DialogoTesto final : public QWidget {
  Q_OBJECT
 public:
  struct Opzioni {
    QString titolo{};
    QString iniziale{};
    QString suggerimento{};
    QString chiaveCampo{};
    bool vuotoPermesso = false;
    // Typing replaces the whole initial text.
    bool selezionaTutto = false;
    QString salva{};
    QString chiaveSalva = QStringLiteral("portfolio_dialogo_testo_salva");
  };

  _DialogoTesto(Opzioni opzioni, CanvasDialogClose<QString> close, QWidget* parent = nullptr);
  // The field's text trimmed; an empty one closes only when allowed.
  void _salva();
  QLineEdit& campo() const { return *ctrl_; }

 private:
  Opzioni opzioni_;
  CanvasDialogClose<QString> close_;
  QLineEdit* ctrl_;
};

QCoro::Task<std::optional<QString>> chiediTesto(QPointer<QWidget> context, _DialogoTesto::Opzioni opzioni);
// The rename dialog: the title selected, "portfolio.rename_save"; an empty text is answered.
QCoro::Task<std::optional<QString>> _DialogoRinomina(QPointer<QWidget> context, QString titolo);

// A question with a cancel and a confirm button; true only for the confirm button.
QCoro::Task<bool> chiediConferma(QPointer<QWidget> context, QString titolo, QString corpo, QString conferma,
                                 QString chiaveConferma, bool rosso);

struct VoceDiLista {
  QString valore{};
  QString testo{};
  QString sotto{};
  QIcon icona{};
  QString chiave{};
};

// A list 320 wide under a title, with a cancel button; answers the tapped row's value.
QCoro::Task<std::optional<QString>> scegliDallaLista(QPointer<QWidget> context, QString titolo,
                                                     std::vector<VoceDiLista> voci);

}  // namespace orv::ui
