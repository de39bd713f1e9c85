#pragma once

// The strip of the session's AI body meshes and of the mesh job in progress: one chip per
// mesh (a tap or a drag dropped anywhere places it in the mesh zone, a long press removes
// it), the running job with its progress, or, with neither, the scan and human actions.

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "platform/src/haptics.h"

class QHBoxLayout;

namespace orv::ui {

// One row of the bar: an item of the session, or the running job ("running", no item).
struct ManichinoAiBarEntry {
  QString id;
  QString label;
  QString kind;
  int progress = 100;
  bool isRunning = false;
  std::optional<QByteArray> thumb;
  std::optional<ManichinoAiMeshItem> item;
};

// The running row first (its progress the job's, in percent, 0 to 99), then the items.
std::vector<ManichinoAiBarEntry> manichinoAiBarRows(const std::vector<ManichinoAiMeshItem>& items,
                                                    const std::optional<QString>& runningLabel,
                                                    double runningProgress, const QString& runningKind);

// A kind's badge: violet "H" for a human, cyan "O" for an object capture, else blue "3".
struct ManichinoAiBadge {
  QRgb colore;
  QChar lettera;
};
ManichinoAiBadge manichinoAiBadge(const QString& kind);

// The caption under a running chip: the loading text below 1 %, else "N%".
QString manichinoAiRunningCaption(int progress);

struct ManichinoAiBarInputs {
  QColor accent;
  std::vector<ManichinoAiMeshItem> items;
  std::optional<QString> runningLabel;
  double runningProgress = 0;
  QString runningKind = QStringLiteral("scan");
  std::function<void(const ManichinoAiMeshItem&, QPointF)> onPlace;
  std::function<void(const QString&)> onRemove;
  std::function<void()> onScan;
  std::function<void()> onHuman;
};

// One chip ("manichino-ai-chip-<id>"): the running layout (112 wide, no gesture) or a
// ready tile (52 wide).
class ManichinoAiChip final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPressioneLungaMs = 500;
  ManichinoAiChip(ManichinoAiBarEntry entry, Haptics& haptics,
                  std::function<void(const ManichinoAiMeshItem&, QPointF)> onPlace,
                  std::function<void(const QString&)> onRemove, QWidget* parent = nullptr);
  const ManichinoAiBarEntry& entry() const { return entry_; }
  bool trascinando() const { return trascinato_ != nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void costruisciInCorso();
  void costruisciPronto();
  QPixmap immagineTrascinata() const;

  ManichinoAiBarEntry entry_;
  Haptics& haptics_;
  std::function<void(const ManichinoAiMeshItem&, QPointF)> onPlace_;
  std::function<void(const QString&)> onRemove_;
  QWidget* tile_ = nullptr;
  QTimer pressione_;
  bool premuto_ = false;
  bool lungo_ = false;
  QPointF presa_;
  QWidget* trascinato_ = nullptr;
};

// The bar ("manichino-ai-bar", 72 high), or the empty bar ("manichino-ai-bar-vuota") with
// "manichino-ai-scan" and "manichino-ai-human".
class ManichinoAiBar final : public QWidget {
  Q_OBJECT
 public:
  ManichinoAiBar(Haptics& haptics, QWidget* parent = nullptr);
  void setInputs(ManichinoAiBarInputs inputs);
  const ManichinoAiBarInputs& inputs() const { return inputs_; }
  const std::vector<ManichinoAiBarEntry>& rows() const { return rows_; }
  std::vector<ManichinoAiChip*> chips() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ricostruisci();

  Haptics& haptics_;
  ManichinoAiBarInputs inputs_;
  std::vector<ManichinoAiBarEntry> rows_;
  QWidget* contenuto_ = nullptr;
  QHBoxLayout* riga_ = nullptr;
};

}  // namespace orv::ui
