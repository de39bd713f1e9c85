#pragma once

// The estimate panel: the artist gives a photo of a design (from the gallery, dropped onto
// the panel, or tapped on the canvas after arming the pick) and reads the back end's price,
// duration and complexity. It does no work of its own: its inputs say what the editor holds
// and its callbacks ask the editor to act.

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/src/json/json_fwd.h"

class QVBoxLayout;

namespace orv::ui {

// The three rows of an answer as shown: "€" and the price, the duration and " min", the
// complexity; "—" in place of each missing value.
struct EstimateRows {
  QString price;
  QString duration;
  QString complexity;
};

// "price", else "estimate_eur"; "duration_minutes", else "session_minutes"; "complexity".
// A value shows in its text form as decoded (an integer as digits, a decimal with its
// fraction, a text unchanged); absent or null is missing.
EstimateRows estimateRowsOf(const Json& reply);

struct EstimatePanelInputs {
  // The photo the last estimate was asked for: its file and its bytes.
  std::optional<QString> photoPath;
  QByteArray photoBytes;
  bool running = false;
  std::optional<EstimateRows> result;
  // True while a tap on a canvas image is awaited for the estimate.
  bool waitingForCanvas = false;
  std::function<void()> onArmCanvasPick;
  std::function<void()> onPickFromGallery;
  std::function<void(const QByteArray& bytes)> onDroppedBytes;
  std::function<void()> onClearPhoto;
  std::function<void()> onRunEstimate;
};

class UnifiedEstimateSidePanel final : public QWidget {
  Q_OBJECT
 public:
  // `read` gives the inputs; the panel reads them again on refresh().
  explicit UnifiedEstimateSidePanel(std::function<EstimatePanelInputs()> read, QWidget* parent = nullptr);

  void refresh();
  // With a photo, a request running or an answer.
  bool expanded() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild();
  QWidget* dropZone(QWidget* parent);
  QWidget* galleryButton(QWidget* parent);
  QWidget* photoPreview(QWidget* parent);
  QWidget* resultCard(const EstimateRows& rows, QWidget* parent);

  std::function<EstimatePanelInputs()> read_;
  EstimatePanelInputs inputs_;
  QVBoxLayout* column_ = nullptr;
  QWidget* body_ = nullptr;
  bool inPopup_ = false;
};

}  // namespace orv::ui
