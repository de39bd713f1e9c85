#pragma once

// The editor's layers sheet: its title, the merge and add buttons, and one row per layer of
// the edited list in list order, reordered by dragging a row's handle. The rows follow the
// list: they are made again when its layers or their order change, else shown again.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace orv::ui {

class DesignLayerTile;

struct DesignLayersSheetCallbacks {
  // The layer ids of the edited list, in list order.
  std::function<std::vector<QString>()> layerIds;
  // The row of the layer at an index.
  std::function<DesignLayerTile*(int index, QWidget* parent)> buildRow;
  std::function<void()> onAdd;
  std::function<void()> onMerge;
  // `to` is a drop position counted with the row still in place.
  std::function<void(int from, int to)> onReorder;
};

class DesignLayersSheet final : public QWidget {
 public:
  explicit DesignLayersSheet(DesignLayersSheetCallbacks callbacks, QWidget* parent = nullptr);

  void refresh();
  const std::vector<DesignLayerTile*>& rows() const { return rows_; }
  // Where a row dropped at this height of the list goes: the number of rows whose middle
  // lies above it.
  int dropIndexAt(int listY) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuildRows(const std::vector<QString>& ids);

  DesignLayersSheetCallbacks callbacks_;
  std::vector<QString> shownIds_;
  std::vector<DesignLayerTile*> rows_;
  std::optional<int> dragFrom_;
  QToolButton* merge_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* listColumn_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace orv::ui
