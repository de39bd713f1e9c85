#include "zr_design/src/core/legal/legal_gate.h"

#include <QVBoxLayout>

namespace zr {

LegalGate::LegalGate(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("legal_gate"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

}  // namespace zr
