#pragma once

// A movable popup: a popup card floating over the window, opened beside the button it
// belongs to, dragged by its header, kept 8 px inside the window and found again where it
// was left, until the process ends. `mostraPopupSpostabile` opens one; at most one popup of
// the application is open at a time.

#include <QHash>
#include <QIcon>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "platform/src/base/widget_key.h"

namespace orv::ui {

class CartaPopup;

// Around the body of every movable popup: panels inside one lay themselves out in their
// compact popup form.
class DentroPopupSpostabile final : public QWidget {
  Q_OBJECT

 public:
  explicit DentroPopupSpostabile(QWidget* body, QWidget* parent = nullptr);
  static bool di(const QWidget* context);
};

struct PopupSpostabileParametri {
  QString name;
  QString title;
  QIcon icon;
  std::function<QWidget*()> body;
  std::function<void()> onClose;  // the header's close button and back
  const WidgetKey* anchor = nullptr;
  int width = 280;
  std::optional<int> altezzaMassima;  // (window height - 16) x 0.75 when none
  std::function<void()> onForget;     // when the popup goes away
  // Where it was opened from: back closes it through the popup scope found from here.
  QPointer<QWidget> context;
  // Where it opens when no drag left it anywhere: its card's size, the screen's and the
  // anchor's box answer the top left; `posizioneIniziale` when none.
  std::function<QPointF(QSizeF card, QSizeF screen, std::optional<QRectF> anchor)> primaPosizione;
};

class PopupSpostabile final : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kMargine = 8;

  PopupSpostabile(PopupSpostabileParametri parametri, QWidget* overlay);
  ~PopupSpostabile() override;

  // The position moved inside the screen; a card too large on one axis is pinned 8 px from
  // the left or top edge on that axis.
  static QPointF dentro(QPointF position, QSizeF size, QSizeF screen);
  // Left of the anchor with its top 8 px above the anchor's, else centred; then inside.
  static QPointF posizioneIniziale(QSizeF screen, std::optional<QRectF> anchor, double height, double width);
  // The position memory of the header-dragged brush popup ("pennelli").
  static void ricordaPosizione(QPointF position);
  static std::optional<QPointF> posizioneRicordata();
  static QHash<QString, QPointF>& _posizioni();

  std::optional<QPointF> posizione() const { return position_; }
  CartaPopup* carta() const { return card_; }

  void _trascina(QPointF delta);
  void _lascia();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Back closes a popup only while it is shown: one kept hidden under a full-screen
  // section gives back to what covers it.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void registraIndietro();
  QSizeF _dimensione() const;
  QSizeF screen() const;
  void place();

  PopupSpostabileParametri parametri_;
  CartaPopup* card_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* scroll_ = nullptr;
  std::optional<QPointF> position_;
  std::function<void()> unregisterBack_;
};

struct MostraPopupSpostabileOpzioni {
  std::optional<int> altezzaMassima;
  const WidgetKey* ancora = nullptr;
  std::function<void()> onChiudi;
  std::function<QPointF(QSizeF card, QSizeF screen, std::optional<QRectF> anchor)> primaPosizione;
};

// The open popup of that name untouched, or, after closing every other popup, a new one in
// the context's window.
std::shared_ptr<ManicoPopupSpostabile> mostraPopupSpostabile(QWidget* context, std::function<QWidget*()> body,
                                                             const QString& name, const QIcon& icon,
                                                             const QString& title, int width,
                                                             MostraPopupSpostabileOpzioni opzioni = {});

}  // namespace orv::ui
