#pragma once

// The page of one style inside the styles sheet: its vision images as thumbnails with their
// remove buttons and an add tile, the accuracy they give, the button that asks the back
// end for a style prompt, and the style prompt the artist edits and saves. It holds no
// logic: every action goes back through its inputs.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/src/base/change_notifier.h"
#include "platform/src/text_edit_controller.h"

class QPlainTextEdit;

namespace orv::ui {

struct StyleEditorInputs {
  QString style;
  // The style's images, in list order.
  QStringList paths;
  double accuracy = 0;
  // A style prompt is being asked for (for any style).
  bool generating = false;
  // The prompt field's text, shared by every style's page.
  std::shared_ptr<TextEditController> prompt;
  std::function<void()> onBack;
  std::function<void()> onImport;
  std::function<void()> onAdd;
  std::function<void(int index)> onRemove;
  std::function<void()> onGenerate;
  // With the field's text trimmed of spaces.
  std::function<void(const QString& prompt)> onSave;
};

class StyleEditorPage : public QWidget {
 public:
  static constexpr int kThumb = 64;

  explicit StyleEditorPage(StyleEditorInputs inputs, QWidget* parent = nullptr);

  QPlainTextEdit* promptField() const { return field_; }

 private:
  QWidget* buildThumbs();
  QWidget* thumbOf(int index, QWidget* parent);

  StyleEditorInputs inputs_;
  QPlainTextEdit* field_ = nullptr;
  bool writingField_ = false;
  ListenerSubscription promptSub_;
};

}  // namespace orv::ui
