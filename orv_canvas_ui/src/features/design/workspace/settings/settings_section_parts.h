#pragma once

// The pieces between settings rows: a section title and the two dividers.

#include <QString>
#include <QWidget>

namespace orv::ui {

// The text in upper case, small, bold and spaced.
class SettingsSectionLabel final : public QWidget {
 public:
  explicit SettingsSectionLabel(const QString& text, QWidget* parent = nullptr);
  QString text() const { return text_; }

 private:
  QString text_;
};

// A 10 px gap with a thin line between sections.
class SettingsThinDivider final : public QWidget {
 public:
  explicit SettingsThinDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A 1 px line indented 14 px on both sides, between rows.
class SettingsRowDivider final : public QWidget {
 public:
  explicit SettingsRowDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orv::ui
