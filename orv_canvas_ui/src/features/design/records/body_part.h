#pragma once

// A body part the skin-ageing preview can be shown on; the section saves its id with the
// project.

#include <QString>
#include <optional>
#include <vector>

namespace orv::ui {

struct BodyPart {
  QString id;

  // The string-table key of its name.
  QString labelKey() const { return QStringLiteral("design.body_") + id; }

  // The twelve parts in the order the section lists them.
  static const std::vector<BodyPart>& all();
  // The part with that id among them, or none.
  static std::optional<BodyPart> byId(const QString& id);

  friend bool operator==(const BodyPart&, const BodyPart&) = default;
};

}  // namespace orv::ui
