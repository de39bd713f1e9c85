#pragma once

// The social photo workspace's filmstrip: a row of actions on the current photo and the
// strip of all photos. Stateless: it shows the values it is given.

#include <QImage>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/foto/instagram_foto_gallery.h"

class QHBoxLayout;

namespace orv::ui {

// A text button with an 18 px glyph and its label, accent when active; disabled without a
// press action.
class FotoActionButton : public QToolButton {
  Q_OBJECT
 public:
  FotoActionButton(const QString& glyph, const char* labelKey, std::function<void()> onPressed, bool active,
                   QWidget* parent = nullptr);
  const char* labelKey() const { return key_; }
  bool active() const { return active_; }

 private:
  const char* key_;
  bool active_;
  std::function<void()> onPressed_;
};

struct FotoFilmstripDati {
  std::vector<InstagramFotoItem> items{};
  std::optional<InstagramFotoItem> current{};
  std::optional<QString> selectedId{};
  bool adjustOpen = false;
  bool busy = false;
  std::function<std::optional<QImage>(const QString& id)> thumbnail{};
  std::function<void(const QString& id)> onSelect{};
  std::function<void()> onToggleAdjust{};
  std::function<void()> onToggleShare{};
  std::function<void()> onToggleFinal{};
  std::function<void()> onShare{};
  std::function<void()> onUploadFinals{};
  std::function<void()> onAddToProject{};
  std::function<void()> onDelete{};
};

class FotoFilmstrip : public QWidget {
  Q_OBJECT
 public:
  explicit FotoFilmstrip(QWidget* parent = nullptr);
  void mostra(FotoFilmstripDati dati);

  const std::vector<FotoActionButton*>& actions() const { return actions_; }
  QToolButton* deleteButton() const { return delete_; }
  // The photo tiles, in list order.
  const std::vector<QWidget*>& tiles() const { return tiles_; }

 private:
  FotoFilmstripDati dati_;
  QHBoxLayout* actionRow_;
  QHBoxLayout* strip_;
  QWidget* stripHost_;
  std::vector<FotoActionButton*> actions_;
  QToolButton* delete_ = nullptr;
  std::vector<QWidget*> tiles_;
  std::map<QString, QImage> decoded_;
};

}  // namespace orv::ui
