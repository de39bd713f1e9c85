#pragma once

// The consent row of the account forms: a checkbox and a sentence linking the privacy
// policy and the terms of service. It keeps no state: the owner stores the value.

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;

namespace zr {

class CanvasLegalConsent final : public QWidget {
  Q_OBJECT

 public:
  CanvasLegalConsent(bool accepted, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

  void setAccepted(bool accepted);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool accepted_;
  std::function<void(bool)> onChanged_;
  QCheckBox* box_;
  QLabel* text_;
};

// The links of a legal sentence: "privacy" and "termini" anchors, in this colour.
QString linkLegale(const QString& anchor, const QString& text, const QString& color);

}  // namespace zr
