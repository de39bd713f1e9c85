#pragma once

// A string table handed to a widget subtree: lookups from any widget below find the
// nearest scope of their package, else that package's current table. Dependents hear of
// a new table only when its language differs from the old one's.
//
// Strings is a table type with lang() and a static current().

#include <QObject>
#include <QWidget>
#include <memory>

#include "platform/src/base/change_notifier.h"

namespace orv {

template <typename Strings>
class LocalizationsScope final : public QObject {
 public:
  // The scope on the host (made on first use, owned by the host) now holds the table.
  static LocalizationsScope* install(QWidget* host, std::shared_ptr<const Strings> strings) {
    LocalizationsScope* scope = own(host);
    if (!scope) {
      scope = new LocalizationsScope(host);
      scope->strings_ = std::move(strings);
      return scope;
    }
    scope->setStrings(std::move(strings));
    return scope;
  }

  // The table of the nearest scope at or above the widget, else Strings::current().
  static std::shared_ptr<const Strings> of(const QWidget* context) {
    const LocalizationsScope* scope = nearest(context);
    return scope ? scope->strings_ : Strings::current();
  }

  static LocalizationsScope* nearest(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
      if (LocalizationsScope* scope = own(w)) return scope;
    }
    return nullptr;
  }

  const std::shared_ptr<const Strings>& strings() const { return strings_; }

  void setStrings(std::shared_ptr<const Strings> next) {
    const bool languageChanged = !strings_ || !next || strings_->lang() != next->lang();
    strings_ = std::move(next);
    if (languageChanged) changes_.notifyListeners();
  }

  // Told when the scope's language changes.
  ChangeNotifier& changes() { return changes_; }

 private:
  explicit LocalizationsScope(QWidget* host) : QObject(host) {}

  static LocalizationsScope* own(const QWidget* host) {
    for (QObject* child : host->children()) {
      if (auto* scope = dynamic_cast<LocalizationsScope*>(child)) return scope;
    }
    return nullptr;
  }

  std::shared_ptr<const Strings> strings_;
  ChangeNotifier changes_;
};

}  // namespace orv
