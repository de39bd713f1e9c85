#pragma once

// The block that edits the engine settings of one stamp brush: its title and sample stroke,
// the streamline slider and a folding advanced group (line-correction modes, spacing, flow,
// scatter, size and angle jitter). It saves nothing: every change goes to its host, and the
// host hands it the brush again.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_design_core/src/brushes/stamp_brush.h"

class QLabel;
class QVBoxLayout;

namespace orv::ui {

class CursoreAvanzato;
class DesignBrushStrokePreview;
class PennelloCorrezioneModi;

// Whether two copies of a brush agree on every value the panel shows or writes.
bool stessiValoriDelPannello(const StampBrush& a, const StampBrush& b);

class DesignBrushSettingsPanel final : public QWidget {
  Q_OBJECT

 public:
  struct Props {
    StampBrush brush;
    QColor previewColor = Qt::black;
    std::function<void(const StampBrush&)> onChanged;
    // The brush's name when none.
    std::optional<QString> title;
    // Only the advanced group, without title, preview, streamline and fold row.
    bool advancedOnly = false;
    // Brushes the engine draws from a fixed tuning (needles, machines) show no sliders.
    bool taraturaFissa = false;
    // Whether the brush's spacing changes what the engine draws.
    bool spaziaturaAgisce = true;
  };

  explicit DesignBrushSettingsPanel(Props props, QWidget* parent = nullptr);

  // Another brush id is taken with the advanced group closed; the same id with other values
  // is taken too, so a brush reset elsewhere is never written back from a stale copy.
  void setProps(Props props);
  const StampBrush& brush() const { return brush_; }
  bool avanzateAperte() const { return aperto_; }
  void setAvanzateAperte(bool aperto);
  // The fold row's chevron, in degrees: 0 closed, 180 open, turning over 180 ms.
  double giroDelChevron() const;
  // The change of every control: the working copy, shown in place, then the host.
  void _patch(const StampBrush& brush);

 private:
  void _costruisciAvanzati();
  void _mostra();
  CursoreAvanzato* _slider(const QString& label, double value, double min, double max,
                           std::function<void(double)> onMove, const QString& chiave,
                           std::function<std::optional<QString>(double)> testo = {});

  Props props_;
  StampBrush brush_;
  bool aperto_ = false;
  QLabel* titolo_ = nullptr;
  DesignBrushStrokePreview* anteprima_ = nullptr;
  CursoreAvanzato* streamline_ = nullptr;
  QWidget* piega_ = nullptr;
  QWidget* avanzati_ = nullptr;
  PennelloCorrezioneModi* correzione_ = nullptr;
  CursoreAvanzato* spaziatura_ = nullptr;
  CursoreAvanzato* flusso_ = nullptr;
  CursoreAvanzato* dispersione_ = nullptr;
  CursoreAvanzato* variazione_ = nullptr;
  CursoreAvanzato* rotazione_ = nullptr;
  QVBoxLayout* colonna_ = nullptr;
};

}  // namespace orv::ui
