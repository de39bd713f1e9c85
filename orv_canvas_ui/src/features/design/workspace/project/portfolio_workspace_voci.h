#pragma once

// The lists of the portfolio screen's four sections: drafts by week with the continue card
// and the group head, the clients, the gallery by month and the references by style, with
// their cards, heads and empty states; and the date and title texts the panels share.

#include <QAbstractButton>
#include <QPointer>
#include <QStaticText>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/project/portfolio_workspace_state.h"
#include "platform/src/json/json.h"

namespace orv::ui {

class PortfolioLista;
class PortfolioPreviewLoader;
class PortfolioThumb;
struct PortfolioCliente;
struct DraftTimeGroup;

// The white veil and ring over a thumbnail whose item is being opened.
class _VeloApertura final : public QWidget {
 public:
  explicit _VeloApertura(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  int angle_ = 0;
};

// Rounds the corners of the picture beneath it: laid over a thumbnail, it paints what lies
// outside the rounded box in the colour behind the box, then the box's border, antialiased.
// The picture of one size and look is made once and shared by every frame like it. A class
// of its own to style sheets, so a box's sheet never fills the frame over its picture.
class CorniceTonda final : public QWidget {
  Q_OBJECT
 public:
  CorniceTonda(double radius, QWidget* parent);
  // A frame over the whole of `picture`, following its size.
  static CorniceTonda* sopra(QWidget* picture, double radius, std::optional<QColor> behind);
  // Without `behind`, the colour behind is the palette's window colour.
  void setLook(std::optional<QColor> behind, QColor border = QColor(0, 0, 0, 0), double borderWidth = 0);
  // Drawn over the frame on each paint: what changes from card to card.
  std::function<void(QPainter&)> over;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double radius_;
  std::optional<QColor> behind_;
  QColor border_ = QColor(0, 0, 0, 0);
  double borderWidth_ = 0;
};

// A draft's or gallery work's card: its thumbnail over its title and date. A button to
// assistive tools, named by its title; its own press handling gives the tap and the drag.
class PortfolioScheda final : public QAbstractButton {
  Q_OBJECT
 public:
  struct Stato {
    bool selectionMode = false;
    bool selected = false;
    bool chosen = false;
    bool opening = false;
    // Drafts of the projects section may be stacked by drag and drop.
    bool draggable = false;
  };

  PortfolioScheda(const Json& row, bool isDraft, Stato stato, PortfolioPreviewLoader* loader, double footer,
                  QWidget* parent = nullptr);

  std::function<void()> onTap;
  // The dragged draft's id, dropped on this card.
  std::function<void(const QString& dragged)> onDrop;
  const QString& id() const { return id_; }
  bool dropHover() const { return dropHover_; }
  static constexpr const char* kMime = "application/x-orv-portfolio-draft";

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void startDrag();
  QRect imageRect() const;
  void paintOverFrame(QPainter& p);

  QString id_;
  Stato stato_;
  double footer_;
  PortfolioThumb* thumb_ = nullptr;
  _VeloApertura* veil_ = nullptr;
  CorniceTonda* frame_ = nullptr;
  QString title_;
  QString date_;
  // The footer's texts laid out once per width.
  QStaticText titleLine_;
  QStaticText dateLine_;
  QFont titleFont_;
  QFont dateFont_;
  QTimer longPress_;
  bool dragged_ = false;
  bool dropHover_ = false;
};

class _PortfolioVoci {
 public:
  explicit _PortfolioVoci(_PortfolioWorkspaceState& state) : s_(state) {}

  PortfolioLista* _contenuto(const std::optional<QString>& opening, bool wide, int sideInset, int bottomGap);

  // The text rules the lists and panels share.
  static QString _fmt(const QString& iso);
  static QString _data(const Json& row);
  static QString _titolo(const Json& row);
  static QString _nomeMese(const QString& monthKey);
  static double textScale();

 private:
  void _voceProgetti(PortfolioLista& list, bool wide, const std::optional<QString>& opening);
  void _voceClienti(PortfolioLista& list);
  void _voceGalleria(PortfolioLista& list, bool wide, const std::optional<QString>& opening);
  void _voceRiferimenti(PortfolioLista& list, bool wide);
  QWidget* _titoloSezione(const QString& title, const QString& key, const QString& conta,
                          const QString& icona, std::function<void()> onTap, QWidget* coda = nullptr);
  QWidget* _vuoto(const QString& text, const QString& icon);
  void _griglia(PortfolioLista& list, bool wide, const std::vector<Json>& rows, bool isDraft,
                const std::optional<QString>& opening);
  QWidget* _schedaContinua(const Json& row, const std::optional<QString>& opening);
  QWidget* _testaSettimana(const DraftTimeGroup& group, bool collapsible);
  QWidget* _testaGruppo(const QString& pileId);
  QWidget* _rigaCliente(const PortfolioCliente& client);

  _PortfolioWorkspaceState& s_;
};

}  // namespace orv::ui
