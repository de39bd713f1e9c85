#pragma once

// The layered file's options in the share dialog: what the file holds, the switch that
// puts the client's photo in it, and the button that opens a layered file instead.

#include <QWidget>
#include <functional>

namespace orv::ui {

class OpzioniFileALivelli final : public QWidget {
 public:
  OpzioniFileALivelli(bool includeClientPhoto, std::function<void(bool)> onIncludeClientPhoto,
                      std::function<void()> onOpen, QWidget* parent = nullptr);
};

}  // namespace orv::ui
