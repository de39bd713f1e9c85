#pragma once

// The centred line under the sign-in forms linking the terms of service and the privacy
// policy.

#include <QLabel>

namespace zr {

class RigaLegaleAccesso final : public QLabel {
  Q_OBJECT

 public:
  explicit RigaLegaleAccesso(QWidget* parent = nullptr);
};

}  // namespace zr
