#pragma once

// The pieces the compose and AI edit panels share: the dashed frame of an empty slot, the
// slot name field, the tier pills, the error box, the prompt field bound to the editor's
// text, the action button with its running state, and the bytes of a dropped picture.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/text_edit_controller.h"

class QLabel;
class QMimeData;
class QPainter;

namespace orv::ui {

constexpr QRgb kAccentoAi = 0xFF2563EB;

// The dashed outline of an empty slot: dashes of 5 every 10 along the outline, the last
// one cut at its end.
class Tratteggio {
 public:
  explicit Tratteggio(QColor stroke, std::optional<QColor> fill = std::nullopt)
      : stroke_(stroke), fill_(fill) {}
  // The drawn stretches of an outline of that length.
  static std::vector<std::pair<double, double>> tratti(double lunghezza);
  // Into a box of that size: inset by 1, radius 10, stroke 1.6.
  void paint(QPainter& painter, QSizeF size) const;
  bool operator==(const Tratteggio&) const = default;

 private:
  QColor stroke_;
  std::optional<QColor> fill_;
};

// A slot's name: every change hands the text on; later names of the state are not taken.
class CampoNome : public QLineEdit {
  Q_OBJECT
 public:
  CampoNome(const QString& name, std::function<void(const QString&)> onChange, QWidget* parent = nullptr);
};

// The prompt field over the editor's text: each writes into the other.
class CampoPromptAi : public QPlainTextEdit {
  Q_OBJECT
 public:
  CampoPromptAi(std::shared_ptr<TextEditController> controller, const QString& key, const QString& hint,
                QWidget* parent = nullptr);

 private:
  std::shared_ptr<TextEditController> controller_;
  ListenerSubscription sub_;
  bool writing_ = false;
};

QLabel* testoAi(const QString& text, int pixelSize, bool bold, const QString& colour, QWidget* parent);
// A pill outlined in the accent colour while selected.
QPushButton* pillolaAi(const QString& text, const QString& key, bool selected, QWidget* parent);
// "BQ" for a draft and "HQ" for a final drawing, each calling `onTier`.
QWidget* sceltaTierAi(ImageGenTier tier, const QString& keyPrefix, std::function<void(ImageGenTier)> onTier,
                      QWidget* parent);
// The red box of a failure, in the compose panel's words.
QLabel* messaggioErroreAi(const std::optional<QString>& kind, const std::optional<QString>& errore,
                          QWidget* parent);
// While `running`: disabled, the running text; else the label, calling `onPress`.
QPushButton* bottoneAi(const QString& key, const QString& label, bool running, const QString& runningLabel,
                       std::function<void()> onPress, QWidget* parent);
// A picture's bytes out of a drop: its image, a local file, or raw bytes; empty otherwise.
QByteArray byteTrascinati(const QMimeData* mime);

}  // namespace orv::ui
