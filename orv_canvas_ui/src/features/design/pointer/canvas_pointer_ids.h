#pragma once

// One numbering of pointers for the whole program. A contact (a mouse press, a pen on the
// tablet, a finger) gets a new id each time it goes down, whichever widget takes it, so the
// chrome that records a pointer as its own and the canvas that reads that record name the
// pointer alike. Ids only grow and are never given twice.

#include <QtGlobal>
#include <map>
#include <set>
#include <tuple>

class QEventPoint;
class QPointerEvent;

namespace orv::ui {

class CanvasPointerIds {
 public:
  // The program's numbering: every widget that reports pointers reads this one.
  static CanvasPointerIds& shared();

  // The id of a contact going down. The same press seen by a second widget (the same time,
  // or none), or a further mouse button of a held press, keeps the id it had; any other press
  // gets a new one, also for a contact whose release never came.
  int down(const QPointerEvent& event, const QEventPoint& point);
  // The id the contact last went down with; a new one for a contact never seen down.
  int current(const QPointerEvent& event, const QEventPoint& point);
  // The contact is let go; its id stays readable until it goes down again.
  void up(const QPointerEvent& event, const QEventPoint& point);
  // False for a mouse press made with any button but the primary one alone (a secondary
  // button, or two at once); true for every other contact, and for ids never seen.
  bool primaryOnly(int id) const { return !notPrimaryOnly_.contains(id); }

 private:
  using Key = std::tuple<int, qint64, int>;
  struct Contact {
    int id = 0;
    quint64 pressedAt = 0;
    bool down = false;
  };
  static Key keyOf(const QPointerEvent& event, const QEventPoint& point);

  int next_ = 1;
  std::map<Key, Contact> contacts_;
  std::set<int> notPrimaryOnly_;
};

}  // namespace orv::ui
