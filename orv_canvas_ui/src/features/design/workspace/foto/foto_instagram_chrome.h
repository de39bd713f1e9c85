#pragma once

// The social photo workspace's top bar and its empty state. Stateless: they show what they
// are given and report presses through their callbacks. The workspace is dark with a pink
// accent for what is active or selected.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QLabel;
class QToolButton;
class QPushButton;
class QScrollArea;

namespace orv::ui {

inline const QColor kFotoAccento(225, 48, 108);

// Calls a copy of `f` when it is set: the call may replace the callback it came from.
template <typename F, typename... A>
void chiama(const F& f, A&&... args) {
  if (!f) return;
  const F copy = f;
  copy(std::forward<A>(args)...);
}

// A scroll area that shows what is behind it: the workspace's dark panels.
void sfondoTrasparente(QScrollArea* area);

// A text of the string table; with `n`, its placeholder filled.
QString testoFoto(const char* key);
QString testoFoto(const char* key, int n);

struct FotoTopBarDati {
  bool showBack = true;
  QString title{};
  int shareCount = 0;
  int finalCount = 0;
  bool busy = false;
  std::function<void()> onClose{};
  std::function<void()> onOpenCamera{};
  std::function<void()> onImport{};
};

class FotoTopBar : public QWidget {
  Q_OBJECT
 public:
  explicit FotoTopBar(QWidget* parent = nullptr);
  void mostra(FotoTopBarDati dati);

  QToolButton* backButton() const { return back_; }
  QToolButton* cameraButton() const { return camera_; }
  QToolButton* importButton() const { return import_; }
  QLabel* shareLabel() const { return share_; }
  QLabel* finalLabel() const { return final_; }

 private:
  FotoTopBarDati dati_;
  QToolButton* back_;
  QLabel* title_;
  QLabel* share_;
  QLabel* final_;
  QToolButton* camera_;
  QToolButton* import_;
};

class FotoEmptyState : public QWidget {
  Q_OBJECT
 public:
  explicit FotoEmptyState(QWidget* parent = nullptr);
  void mostra(bool busy, std::function<void()> onOpenCamera, std::function<void()> onImport);

  QPushButton* cameraButton() const { return camera_; }
  QPushButton* importButton() const { return import_; }
  QLabel* text() const { return text_; }

 private:
  std::function<void()> onCamera_;
  std::function<void()> onImport_;
  QLabel* text_;
  QPushButton* camera_;
  QPushButton* import_;
};

}  // namespace orv::ui
