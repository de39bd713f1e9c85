#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_menu.h"

#include <qcoro/qcorofuture.h>

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_memoria.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/rinomina_livello_dialog.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_menu.h"

namespace orv::ui {
namespace {

constexpr int kAltezzaVoce = 48;

QString testoMenu(const QString& key) {
  return S::current()->t(key);
}

// The card's box in its window; the whole window when it has no laid-out box.
QRect ancoraDi(QWidget* card) {
  QWidget* window = card->window();
  if (card->width() <= 0 || card->height() <= 0) return window->rect();
  return {card->mapTo(window, QPoint(0, 0)), card->size()};
}

// An entry of the menu and the key its button bears.
struct VoceConChiave {
  CanvasMenuEntry<int> entry;
  QString key;
};

// Shows the entries at the anchor, their buttons keyed as given.
QFuture<std::optional<int>> mostraMenu(QWidget* context, const std::vector<VoceConChiave>& voci,
                                       QRect anchor) {
  std::vector<CanvasMenuEntry<int>> entries;
  for (const VoceConChiave& v : voci) entries.push_back(v.entry);
  QFuture<std::optional<int>> answer = showCanvasMenu<int>(context, entries, anchor);
  if (CanvasDialogBarrier* barrier = topCanvasDialogBarrier(context->window()); barrier && barrier->content())
    for (std::size_t i = 0; i < voci.size(); ++i)
      if (auto* button =
              barrier->content()->findChild<QToolButton*>(QStringLiteral("canvas_menu_entry_%1").arg(i)))
        button->setObjectName(voci[i].key);
  return answer;
}

// A folder choice: the folder entries first, then the two fixed ones.
constexpr int kCartellaNuova = -1;
constexpr int kCartellaFuori = -2;

}  // namespace

std::vector<VoceAstuccio> vociDelMenuAstuccio(const DesignBrushTileData& tile, bool conAzioneMiei) {
  std::vector<VoceAstuccio> voci;
  if (tile.hasSettings) voci.push_back(VoceAstuccio::impostazioni);
  if (conAzioneMiei && puoDuplicare(tile.id)) voci.push_back(VoceAstuccio::duplica);
  if (conAzioneMiei && ePennelloMio(tile.id)) voci.push_back(VoceAstuccio::rinomina);
  if (conAzioneMiei && tile.group == AstuccioGruppo::miei) voci.push_back(VoceAstuccio::cartella);
  voci.push_back(VoceAstuccio::preferito);
  if (conAzioneMiei && ePennelloMio(tile.id)) voci.push_back(VoceAstuccio::elimina);
  return voci;
}

QCoro::Task<void> apriMenuAstuccio(QWidget* card, DesignBrushTileData tile,
                                   std::function<void()> onOwnBrushesChanged,
                                   std::function<void(const QString&)> onOpenSettings, QStringList preferiti,
                                   TenantPrefs* prefs) {
  if (!card) co_return;
  const QPointer<QWidget> mounted(card);
  const QRect anchor = ancoraDi(card);
  // Own brushes are kept through the preferences; without them the menu offers no change.
  const bool conAzioneMiei = onOwnBrushesChanged && prefs;
  std::vector<VoceConChiave> entries;
  for (const VoceAstuccio voce : vociDelMenuAstuccio(tile, conAzioneMiei)) {
    VoceConChiave e{{static_cast<int>(voce), QString(), std::nullopt, kAltezzaVoce}, QString()};
    switch (voce) {
      case VoceAstuccio::impostazioni:
        e.entry.label = testoMenu(QStringLiteral("design.astuccio_impostazioni"));
        e.key = QStringLiteral("astuccio-menu-imp");
        break;
      case VoceAstuccio::duplica:
        e.entry.label = testoMenu(QStringLiteral("design.astuccio_duplica"));
        e.key = QStringLiteral("astuccio-menu-dup");
        break;
      case VoceAstuccio::rinomina:
        e.entry.label = testoMenu(QStringLiteral("design.astuccio_rinomina"));
        e.key = QStringLiteral("astuccio-menu-nome");
        break;
      case VoceAstuccio::cartella:
        e.entry.label = testoMenu(QStringLiteral("design.astuccio_cartella"));
        e.key = QStringLiteral("astuccio-menu-cartella");
        break;
      case VoceAstuccio::preferito:
        e.entry.label =
            testoMenu(preferiti.contains(tile.id) ? QStringLiteral("design.astuccio_preferito_no")
                                                  : QStringLiteral("design.astuccio_preferito_si"));
        e.key = QStringLiteral("astuccio-menu-pref");
        break;
      case VoceAstuccio::elimina:
        e.entry.label = testoMenu(QStringLiteral("design.astuccio_elimina"));
        e.key = QStringLiteral("astuccio-menu-via");
        break;
    }
    entries.push_back(std::move(e));
  }
  const std::optional<int> chosen = co_await mostraMenu(card, entries, anchor);
  if (!mounted || !chosen) co_return;
  switch (static_cast<VoceAstuccio>(*chosen)) {
    case VoceAstuccio::impostazioni:
      if (onOpenSettings) onOpenSettings(tile.id);
      co_return;
    case VoceAstuccio::preferito:
      AstuccioMemoria::cambiaPreferito(prefs, tile.id);
      co_return;
    case VoceAstuccio::duplica:
      PennelliMiei::duplica(*prefs, tile.id,
                            S::current()->t(QStringLiteral("design.astuccio_copia_di"),
                                            {{QStringLiteral("nome"), tile.label}}));
      break;
    case VoceAstuccio::rinomina: {
      const std::optional<QString> name =
          co_await _chiediNome(card, tile.label, testoMenu(QStringLiteral("design.astuccio_rinomina")));
      if (!name || name->isEmpty()) co_return;
      PennelliMiei::rinomina(*prefs, tile.id, *name);
      break;
    }
    case VoceAstuccio::cartella: {
      if (!mounted) co_return;
      const std::optional<QString> folder = co_await _scegliCartella(card, anchor, tile.id);
      if (!folder) co_return;
      PennelliMiei::spostaInCartella(*prefs, tile.id, *folder);
      break;
    }
    case VoceAstuccio::elimina:
      PennelliMiei::elimina(*prefs, tile.id);
      AstuccioMemoria::togli(prefs, tile.id);
      break;
  }
  onOwnBrushesChanged();
}

QCoro::Task<std::optional<QString>> _scegliCartella(QWidget* context, QRect anchor, QString brushId) {
  if (!context) co_return std::nullopt;
  const QPointer<QWidget> mounted(context);
  const std::optional<QString> current = PennelliMiei::cartelle().value().contains(brushId)
                                             ? std::optional(PennelliMiei::cartelle().value().value(brushId))
                                             : std::nullopt;
  const QStringList names = PennelliMiei::nomiCartelle();
  std::vector<VoceConChiave> entries;
  for (int i = 0; i < names.size(); ++i)
    entries.push_back({{i, (names[i] == current ? QStringLiteral("✓ ") : QStringLiteral("    ")) + names[i],
                        std::nullopt, kAltezzaVoce},
                       QStringLiteral("astuccio-cartella-voce-") + names[i]});
  entries.push_back({{kCartellaNuova, testoMenu(QStringLiteral("design.astuccio_cartella_nuova")),
                      std::nullopt, kAltezzaVoce},
                     QStringLiteral("astuccio-cartella-nuova")});
  if (current)
    entries.push_back({{kCartellaFuori, testoMenu(QStringLiteral("design.astuccio_cartella_fuori")),
                        std::nullopt, kAltezzaVoce},
                       QStringLiteral("astuccio-cartella-fuori")});
  const std::optional<int> chosen = co_await mostraMenu(context, entries, anchor);
  if (!chosen || !mounted) co_return std::nullopt;
  if (*chosen == kCartellaFuori) co_return QString();
  if (*chosen >= 0) co_return names.value(*chosen);
  const std::optional<QString> name =
      co_await _chiediNome(context, QString(), testoMenu(QStringLiteral("design.astuccio_cartella_nuova")));
  if (!name || name->isEmpty()) co_return std::nullopt;
  co_return name;
}

QCoro::Task<std::optional<QString>> _chiediNome(QWidget* context, QString initial, QString title) {
  if (!context) co_return std::nullopt;
  const std::optional<QString> answer =
      co_await showCanvasDialog<QString>(context, [&](CanvasDialogClose<QString> close) -> QWidget* {
        auto* dialog = new RinominaLivelloDialog(initial, title);
        dialog->setObjectName(QStringLiteral("astuccio-nome"));
        dialog->setWindowFlags(Qt::Widget);
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [dialog, close] { close(dialog->nomeSalvato()); });
        return dialog;
      });
  if (!answer) co_return std::nullopt;
  co_return answer->trimmed();
}

}  // namespace orv::ui
