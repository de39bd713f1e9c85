#pragma once

// A labelled action of the 3D body shown on a sheet: a bordered pill with a blue icon and
// the label from the string table, keyed by its key text; a tap runs the action.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace orv::ui {

class Corpo3dPillola : public QWidget {
 public:
  Corpo3dPillola(std::function<void()> onTap, const QString& key, QIcon icon, const QString& labelKey,
                 QWidget* parent = nullptr);

  QString label() const { return label_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onTap_;
  QIcon icon_;
  QString label_;
};

// The keys and label keys of the pills over the body: turn, measures and lock while it is
// free, unlock while it is locked, and lay flat in both cases.
struct Corpo3dVoce {
  QString key;
  QString labelKey;
  friend bool operator==(const Corpo3dVoce&, const Corpo3dVoce&) = default;
};
std::vector<Corpo3dVoce> vociCorpo3d(bool locked);

}  // namespace orv::ui
