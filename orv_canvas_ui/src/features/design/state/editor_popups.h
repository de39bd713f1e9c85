#pragma once

// The editor's own popups, in the order they are closed, with the overlay entry of each
// while it is open and the remover of its back-button registration.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

namespace orv::ui {

enum class EditorPopup { colour, textSettings, eraser, brush, clientReferences, personalReferences };

inline constexpr std::array<EditorPopup, 6> kEditorPopupsInClosingOrder = {
    EditorPopup::colour, EditorPopup::textSettings,     EditorPopup::eraser,
    EditorPopup::brush,  EditorPopup::clientReferences, EditorPopup::personalReferences};

struct EditorPopupEntries {
  std::array<QPointer<QWidget>, 6> entries;
  std::array<std::function<void()>, 6> backRemovers;
  // What back does to each open popup, kept to hand back to back when it shows again.
  std::array<std::function<void()>, 6> backActions;
  // The open popups a full-screen section keeps hidden, shown again when it leaves.
  std::array<bool, 6> underSection{};

  QPointer<QWidget>& entry(EditorPopup popup) { return entries[static_cast<std::size_t>(popup)]; }
  std::function<void()>& backRemover(EditorPopup popup) {
    return backRemovers[static_cast<std::size_t>(popup)];
  }
  std::function<void()>& backAction(EditorPopup popup) {
    return backActions[static_cast<std::size_t>(popup)];
  }
  bool& hiddenUnderSection(EditorPopup popup) { return underSection[static_cast<std::size_t>(popup)]; }
};

}  // namespace orv::ui
