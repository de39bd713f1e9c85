#include "orv_canvas_ui/src/features/design/codec/stroke_samples_text.h"

#include <algorithm>
#include <vector>

#include "platform/src/json/json_number_text.h"

namespace orv::ui {

void appendStrokeSamplesText(std::string& out, const std::vector<StrokePoint>& points) {
  // Written a chunk at a time into a scratch buffer with room for the longest samples,
  // then appended: no check of room per character, and the buffer stays small.
  constexpr size_t kSampleRoom = 7 * (kJsonNumberRoom + 1) + 3;
  constexpr size_t kChunk = 4096;
  thread_local std::vector<char> scratch(kChunk * kSampleRoom + kJsonNumberRoom + 2);
  JsonNumberColumn columns[7];
  out.reserve(out.size() + points.size() * 40 + 2);
  out += '[';
  for (size_t start = 0; start < points.size(); start += kChunk) {
    char* o = scratch.data();
    const size_t end = std::min(points.size(), start + kChunk);
    for (size_t i = start; i < end; ++i) {
      const StrokePoint& p = points[i];
      if (i) *o++ = ',';
      *o++ = '[';
      o = columns[0].write(o, p.position().x());
      *o++ = ',';
      o = columns[1].write(o, p.position().y());
      *o++ = ',';
      o = columns[2].write(o, p.pressure());
      *o++ = ',';
      o = columns[3].write(o, p.tilt());
      *o++ = ',';
      o = columns[4].write(o, p.azimuth());
      if (p.replayPressure() && p.replayTilt()) {
        *o++ = ',';
        o = columns[5].write(o, *p.replayPressure());
        *o++ = ',';
        o = columns[6].write(o, *p.replayTilt());
      }
      *o++ = ']';
    }
    out.append(scratch.data(), size_t(o - scratch.data()));
  }
  out += ']';
}

}  // namespace orv::ui
