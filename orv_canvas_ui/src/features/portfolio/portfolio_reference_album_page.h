#pragma once

// The album of one tattoo style's own references: a dark full-screen page showing one
// picture at a time, swiped, with its note under it; a picture is added from the photos,
// its note edited, or it is deleted. No AI tool works here, as its caption says.

#include <qcoro/qcorotask.h>

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/src/json/json.h"

namespace orv {
struct PickedFile;
}

namespace orv::ui {

class PagineScorrevoli;
class ReferenceLibraryStore;

class PortfolioReferenceAlbumPage final : public QWidget {
  Q_OBJECT
 public:
  struct Servizi {
    ReferenceLibraryStore* references = nullptr;
    std::function<QCoro::Task<std::optional<PickedFile>>()> scegliFoto;
  };

  PortfolioReferenceAlbumPage(QString styleId, std::vector<Json> rows, std::function<void()> onChange,
                              Servizi servizi, QWidget* parent = nullptr);
  ~PortfolioReferenceAlbumPage() override;

  std::function<void()> onClose;
  void close();

  QCoro::Task<> _addReference();
  QCoro::Task<> _editNote();
  QCoro::Task<> _deleteCurrent();
  QCoro::Task<> _reload();

  const std::vector<Json>& entries() const { return entries_; }
  int index() const { return index_; }
  std::optional<Json> _current() const;
  PagineScorrevoli* pagine() const { return pages_; }
  // "3/12".
  QString contatore() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  // The pages follow `index_` whenever a reload moved it.
  void placePages();

  QString styleId_;
  std::vector<Json> entries_;
  std::function<void()> onChange_;
  Servizi servizi_;
  int index_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool closed_ = false;
  QWidget* top_ = nullptr;
  PagineScorrevoli* pages_ = nullptr;
};

}  // namespace orv::ui
