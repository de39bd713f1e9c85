#pragma once

// The styles sheet of the generate section: one row per style (bold and highlighted when
// selected, a note when it has a saved prompt, its accuracy bar) that selects the style,
// and an edit button that shows the style's page in its place. Its height follows a drag
// of its handle, between 40 % and 95 % of the window, 75 % at first.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace orv::ui {

struct StylesSheetRow {
  QString id;
  bool selected = false;
  bool customPrompt = false;
  double accuracy = 0;
};

struct StylesSheetInputs {
  // The style list in order, read again on every rebuild.
  std::function<std::vector<StylesSheetRow>()> rows;
  std::function<void(const QString& id)> onSelect;
  // Before a style's page shows (the prompt field takes the style's saved prompt).
  std::function<void(const QString& id)> onEdit;
  // The page of a style; `back` returns to the list, `refresh` rebuilds the sheet.
  std::function<QWidget*(const QString& id, std::function<void()> back, std::function<void()> refresh,
                         QWidget* parent)>
      buildEditor;
};

class StylesSheet : public QWidget {
 public:
  static constexpr double kInitialHeight = 0.75;
  static constexpr double kMinHeight = 0.40;
  static constexpr double kMaxHeight = 0.95;

  explicit StylesSheet(StylesSheetInputs inputs, QWidget* parent = nullptr);

  // Builds the list, or the page of the style being edited, again.
  void refresh();
  const std::optional<QString>& editing() const { return editing_; }
  double heightFraction() const { return fraction_; }
  // Moves the top edge by `dy` pixels of the window's height (kept within the bounds).
  void dragBy(int dy);
  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildList(QWidget* parent);
  QWidget* buildRow(const StylesSheetRow& row, QWidget* parent);
  int windowHeight() const;

  StylesSheetInputs inputs_;
  std::optional<QString> editing_;
  double fraction_ = kInitialHeight;
  QWidget* handle_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  std::optional<int> dragY_;
};

}  // namespace orv::ui
