#pragma once

// The paper card under a section's tool panel: the paper of the section's sheet (A4, A3,
// A2) and, for a paper larger than A4, whether the section exports as one sheet of it or
// as A4 sheets.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "platform/src/haptics.h"
#include "platform/src/provider_container.h"

class QLabel;

namespace orv::ui {

// A label, highlighted in the accent while selected; inert without a tap.
class PaperChip final : public QWidget {
  Q_OBJECT
 public:
  PaperChip(QString label, bool selected, QColor accent, std::function<void()> onTap,
            QWidget* parent = nullptr);
  bool selected() const { return selected_; }
  bool tappable() const { return static_cast<bool>(onTap_); }
  const QString& label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString label_;
  bool selected_;
  QColor accent_;
  std::function<void()> onTap_;
};

// One sheet of the tier or `count` A4 sheets; a tap on the chip already chosen does nothing.
class EsportaComeScelta final : public QWidget {
  Q_OBJECT
 public:
  EsportaComeScelta(QColor accent, QString tier, int count, bool inA4, std::function<void(bool)> onChange,
                    Haptics& haptics, QWidget* parent = nullptr);
  bool inA4() const { return inA4_; }
  void _scegli(bool inA4);

 private:
  void rebuild();

  QColor accent_;
  QString tier_;
  int count_;
  bool inA4_;
  std::function<void(bool)> onChange_;
  Haptics& haptics_;
  QWidget* chips_ = nullptr;
};

class UnifiedStencilPaperPanel final : public QWidget {
  Q_OBJECT
 public:
  UnifiedStencilPaperPanel(ProviderContainer& container, QColor accent, WorkspaceMegaSection section,
                           Haptics& haptics, QWidget* parent = nullptr);
  // The chips and the export choice read from the bridge again.
  void refresh();
  EsportaComeScelta* scelta() const { return scelta_; }

 private:
  ProviderContainer& container_;
  QColor accent_;
  WorkspaceMegaSection section_;
  Haptics& haptics_;
  QLabel* title_ = nullptr;
  QWidget* chips_ = nullptr;
  EsportaComeScelta* scelta_ = nullptr;
  QString sceltaTier_;
  ProviderSubscription epochWatch_;
};

}  // namespace orv::ui
