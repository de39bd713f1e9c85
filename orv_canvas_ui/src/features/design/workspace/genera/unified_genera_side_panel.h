#pragma once

// The panel with which the artist asks for generated designs: the prompt, the four main
// styles, the base or advanced options, the four result cells of the last run and the
// generate button. It holds no AI logic: every choice goes back through its inputs, which
// the editor fills and the panel reads again on refresh().

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/ai/genera_opzioni.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/text_edit_controller.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace orv::ui {

class CanvasApi;
class GrigliaRisultatiGenera;

struct GeneraPanelInputs {
  std::shared_ptr<TextEditController> prompt;
  QStringList models;
  QString selectedModel;
  std::function<void(const QString&)> onModel;
  QStringList styles;
  QString selectedStyle;
  std::function<void(const QString&)> onStyle;
  std::function<void()> onGenerate;
  std::function<void()> onOpenStyles;
  // The bridge's notifiers; the holder keeps them alive as long as the panel.
  std::shared_ptr<void> notifiersOwner;
  ValueNotifier<RisultatiGenera>* risultati = nullptr;
  ValueNotifier<GeneraOpzioni>* opzioni = nullptr;
  std::function<void(const QString& url)> onResult;
  // The quality and proportions block, built under the parent; it rebuilds itself.
  std::function<QWidget*(QWidget* parent)> qualitaEProporzioni;
  // The back end the result pictures are fetched from.
  std::shared_ptr<CanvasApi> api;
  // The generate button's label, with its price when known.
  QString generateLabel;
};

// A choice chip of the panel, keyed `key`, outlined in blue while selected.
QPushButton* generaChip(const QString& text, const QString& key, bool selected, QWidget* parent);
// The four main styles, always shown as tiles in this order.
const QStringList& mainGeneraStyles();

class UnifiedGeneraSidePanel : public QWidget {
  Q_OBJECT
 public:
  // `inPopup`: inside a movable popup the panel is always expanded and has no title; a
  // panel placed later inside a movable popup's marker takes that form when it is shown.
  UnifiedGeneraSidePanel(std::function<GeneraPanelInputs()> inputs, bool inPopup, QWidget* parent = nullptr);
  ~UnifiedGeneraSidePanel() override;

  // Reads the inputs again and shows them; the prompt field and its focus stay.
  void refresh();
  bool expanded() const { return expanded_; }
  bool advanced() const { return advanced_; }
  QPlainTextEdit* promptField() const { return field_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void build();
  void rebuildBody();
  void setExpanded(bool expanded);
  QWidget* buildStyles(QWidget* parent);
  QWidget* buildSwitch(QWidget* parent);
  QWidget* buildAdvanced(QWidget* parent);
  void onPromptChanged();

  std::function<GeneraPanelInputs()> read_;
  GeneraPanelInputs inputs_;
  bool inPopup_;
  bool expanded_ = false;
  bool advanced_ = false;
  QLabel* title_ = nullptr;
  QPlainTextEdit* field_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  GrigliaRisultatiGenera* grid_ = nullptr;
  ListenerSubscription promptSub_;
  ListenerSubscription opzioniSub_;
  ListenerSubscription risultatiSub_;
  bool writingPrompt_ = false;
};

}  // namespace orv::ui
