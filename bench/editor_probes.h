#pragma once

// What editor benchmarks count to check that an iteration did its work: the paint events a
// widget received, and the pointer sample batches the in-process engine was sent.

#include <QEvent>
#include <QObject>
#include <string>

#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"

namespace orv::bench {

// Counts the paint events of the widgets it is installed on as an event filter.
class PaintCount : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The in-process engine host, counting the "appendPointerSamples" calls it serves.
class SampleCountingHost : public ui::NativoMotoreUnico {
 public:
  metal::ChannelReply send(const std::string& channel, const metal::MethodCall& call) override {
    if (call.method == "appendPointerSamples") ++appends;
    return NativoMotoreUnico::send(channel, call);
  }
  int appends = 0;
};

}  // namespace orv::bench
