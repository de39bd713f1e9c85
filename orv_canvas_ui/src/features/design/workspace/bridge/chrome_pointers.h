#pragma once

// How workspace chrome tells the canvas which pointers are its own: every pointer that goes
// down on a control is the chrome's until it is let go there. Pointers are named as the
// canvas names them, so the canvas can tell them apart.

class QEvent;
class QObject;

namespace orv {
class ProviderContainer;
}

namespace orv::ui {

struct DesignScreenBridge;

// Reports the event's pointers as going down or being let go, for the events that do so.
void reportChromePointers(DesignScreenBridge& bridge, const QEvent& event);

// Has `filter` see the events of the object and of every widget inside it (again after
// children were added: a filter installed twice still sees each event once).
void osservaPuntatoriChrome(QObject* object, QObject* filter);

// Whether the pointer went down on workspace chrome; never without a live container.
bool isChromePointer(ProviderContainer* container, int pointerId);

}  // namespace orv::ui
