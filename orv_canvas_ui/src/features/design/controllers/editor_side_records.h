#pragma once

// The records of an editor's own that live beside its state's fields rather than among them:
// one of each type, made on first use and shared by everyone who asks the same editor, gone
// with the editor. Holders of a record's shared pointer may keep it past the editor, e.g. a
// write finishing after the editor closed. User-interface thread only.

#include <memory>
#include <unordered_map>

namespace orv::ui {

class EditorSideRecords {
 public:
  template <typename Record>
  std::shared_ptr<Record> get() {
    const void* key = &kKey<Record>;
    if (auto it = records_.find(key); it != records_.end())
      return std::static_pointer_cast<Record>(it->second);
    // Made before it is stored: a record whose making asks for another one adds to the table.
    auto made = std::make_shared<Record>();
    records_.emplace(key, made);
    return made;
  }

 private:
  // One address per record type for the whole program: the key of that type's record.
  template <typename Record>
  static inline const char kKey = 0;

  std::unordered_map<const void*, std::shared_ptr<void>> records_;
};

}  // namespace orv::ui
