#pragma once

// The stencil camera's panels: the manual controls of its settings popup, the choice of a
// 3D scan's method, and the scan guide shown over the picture while a photo scan collects
// its views. Each only shows values and reports choices; the camera keeps the settings.

#include <QString>
#include <QWidget>
#include <functional>

#include "orv_canvas_ui/src/features/design/stencil/stencil_studio_camera.h"
#include "platform/src/base/change_notifier.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orv {
class Haptics;
}

namespace orv::ui {

enum class ModoScansione { foto, video, guidata };
QString modoScansioneText(ModoScansione mode);

// "--" for no time, "1.0 s" from a second up, else "1/" and the rounded reciprocal.
QString _tempo(double seconds);
// The shutter slider is logarithmic: the fraction of `seconds` between the two, 0..1.
double _frazioneTempo(double seconds, double minimum, double maximum);
double _tempoDaFrazione(double fraction, double minimum, double maximum);
// "+40", "0", "-25".
QString _conSegno(double value);
// "+" from 0 up, one decimal: "+0.0", "-1.3", "-0.0".
QString _testoEsposizione(double exposure);

struct FotocameraRegolazioniCallbacks {
  std::function<void(StencilCameraResolution)> onResolution;
  std::function<void(bool)> onAutoFocus;
  std::function<void(double)> onExposure;
  std::function<void(double)> onIso;
  std::function<void(double)> onShutter;
  std::function<void()> onAutoExposure;
  std::function<void(double)> onBlackPoint;
  std::function<void(double)> onBrightness;
  std::function<void(double)> onBokeh;
};

class FotocameraRegolazioniPannello final : public QWidget {
  Q_OBJECT
 public:
  FotocameraRegolazioniPannello(ValueNotifier<FotocameraRegolazioniStato>& settings,
                                FotocameraRegolazioniCallbacks callbacks, QWidget* parent = nullptr);
  ~FotocameraRegolazioniPannello() override;

 private:
  void _rebuild();

  ValueNotifier<FotocameraRegolazioniStato>& settings_;
  FotocameraRegolazioniCallbacks callbacks_;
  QVBoxLayout* column_ = nullptr;
  QWidget* body_ = nullptr;
  ChangeNotifier::ListenerId listener_ = 0;
  bool dragging_ = false;
};

class FotocameraScannerScelta final : public QWidget {
  Q_OBJECT
 public:
  FotocameraScannerScelta(bool flag, std::function<void(ModoScansione)> onChoice, Haptics& haptics,
                          QWidget* parent = nullptr);
};

class StencilScanGuideOverlay final : public QWidget {
  Q_OBJECT
 public:
  explicit StencilScanGuideOverlay(QWidget* parent = nullptr);
  void mostra(int photos, std::function<void()> onFinish, double topOffset, double bottomOffset);
  // The shown step: the number of photos within 0..3.
  static int passo(int photos);
  // "<generate> · <n>/4".
  static QString etichettaGenera(int photos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _place();

  int photos_ = 0;
  double top_ = 0;
  double bottom_ = 0;
  std::function<void()> onFinish_;
  QWidget* card_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* dots_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QPushButton* finish_ = nullptr;
};

}  // namespace orv::ui
