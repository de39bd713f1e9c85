#pragma once

// The editor's trace points: a dotted name and a few fields joined to a snapshot of the
// editor's state. Records have no consumer but a test's listener, so tracing never changes
// what the editor does.

#include <QString>
#include <functional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class DesignScreenTrace {
 public:
  explicit DesignScreenTrace(DesignScreenState& state) : s_(state) {}

  // Builds the record of a trace point and lets it go.
  void _zrTrace(const QString& name) const;
  void _zrTrace(const QString& name, const Json& fields) const;
  // The record a trace point builds: the snapshot, then the point's own fields, a field
  // replacing a snapshot entry of the same name. The name is not part of it.
  Json _zrTraceRecord(const Json& fields) const;
  Json _zrTraceSnapshot() const;
  Json _zrTraceCommitStroke(const DrawStroke& stroke) const;
  // "#" and the 32-bit ARGB value in 8 lower-case hexadecimal digits.
  static QString _zrTraceColorHex(quint32 color);
  void _zrTraceToolChange(DrawTool to, const QString& via) const;

  // Hears every trace point's name and its own fields; for tests.
  static std::function<void(const QString&, const Json&)>& _ascolto();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
