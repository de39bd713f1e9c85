#pragma once

// The extract menu of the mannequin section: the ways to take work off the body and into
// the editor, each a tinted row with an icon, a label and a line that explains it.

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/src/haptics.h"

namespace orv::ui {

enum class AzioneEstrai { stencil, foto, uv };

// The white card, rounded 16, that the extract dialogs are drawn on.
void dipingiCartaEstrai(QWidget* carta);

// "stencil", "foto", "uv": the part of each entry's key after "estrai-".
QString nomeAzioneEstrai(AzioneEstrai azione);

// One entry of the extract menu, keyed "estrai-<action>": a tap gives a selection haptic
// and answers the entry's action.
class VoceEstrai final : public QWidget {
  Q_OBJECT
 public:
  VoceEstrai(AzioneEstrai azione, const QString& icona, const QString& etichetta, const QString& spiegazione,
             QColor accent, Haptics& haptics, std::function<void(AzioneEstrai)> onTap,
             QWidget* parent = nullptr);
  AzioneEstrai azione() const { return azione_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void tocca();
  AzioneEstrai azione_;
  QColor accent_;
  Haptics& haptics_;
  std::function<void(AzioneEstrai)> onTap_;
};

// Shows the menu ("estrai-popup", at most 360 wide) over the context's window; the UV
// entry only when the layout can be offered. Answers the chosen action, or none when the
// menu was closed otherwise.
QCoro::Task<std::optional<AzioneEstrai>> scegliAzioneEstrai(QWidget* context, bool sviluppoUv, QColor accent,
                                                            Haptics& haptics);

}  // namespace orv::ui
