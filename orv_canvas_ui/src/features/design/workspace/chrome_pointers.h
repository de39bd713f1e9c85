#pragma once

// How workspace chrome tells the canvas which pointers are its own: every pointer that goes
// down on a control is the chrome's until it is let go there.

class QEvent;

namespace orv::ui {

struct DesignScreenBridge;

// Reports the event's pointers as going down or being let go, for the events that do so.
void reportChromePointers(DesignScreenBridge& bridge, const QEvent& event);

}  // namespace orv::ui
