#include "platform/src/files/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace orv {
namespace {

int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

bool frameFits(const GifFrame& frame) {
  return frame.width > 0 && frame.height > 0 && !frame.palette.empty() && frame.palette.size() <= 256 &&
         frame.indices.size() ==
             static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) &&
         std::all_of(frame.indices.begin(), frame.indices.end(),
                     [&](std::uint8_t i) { return i < frame.palette.size(); });
}

// The smallest power of two, 2 at least, that holds the palette (GIF colour tables come
// in those sizes).
int tableSize(std::size_t colours) {
  int size = 2;
  while (static_cast<std::size_t>(size) < colours) size *= 2;
  return size;
}

bool putFrame(GifFileType* gif, const GifFrame& frame) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_BACKGROUND;
  control.UserInputFlag = false;
  control.DelayTime = std::clamp(frame.delay, 0, 65535);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType block[4];
  const size_t length = EGifGCBToExtension(&control, block);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block) == GIF_ERROR)
    return false;

  const int size = tableSize(frame.palette.size());
  ColorMapObject* map = GifMakeMapObject(size, nullptr);
  if (!map) return false;
  for (int i = 0; i < size; ++i) {
    const quint32 rgb =
        i < static_cast<int>(frame.palette.size()) ? frame.palette[static_cast<std::size_t>(i)] : 0;
    map->Colors[i] = GifColorType{static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                                  static_cast<GifByteType>(rgb)};
  }
  bool ok = EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, map) != GIF_ERROR;
  GifFreeMapObject(map);
  std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width));
  for (int y = 0; ok && y < frame.height; ++y) {
    std::memcpy(row.data(), frame.indices.data() + static_cast<std::size_t>(y) * frame.width, row.size());
    ok = EGifPutLine(gif, row.data(), frame.width) != GIF_ERROR;
  }
  return ok;
}

}  // namespace

std::optional<QByteArray> writeAnimatedGif(const std::vector<GifFrame>& frames) {
  if (frames.empty() || !std::all_of(frames.begin(), frames.end(), frameFits)) return std::nullopt;
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, appendBytes, &error);
  if (!gif) return std::nullopt;
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, frames.front().width, frames.front().height, 8, 0, nullptr) != GIF_ERROR;
  // The looping extension: "NETSCAPE2.0", then sub-block 1 with the loop count 0 (endless).
  const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loop[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
       EGifPutExtensionBlock(gif, sizeof(netscape), netscape) != GIF_ERROR &&
       EGifPutExtensionBlock(gif, sizeof(loop), loop) != GIF_ERROR &&
       EGifPutExtensionTrailer(gif) != GIF_ERROR;
  for (const GifFrame& frame : frames) {
    if (!ok) break;
    ok = putFrame(gif, frame);
  }
  if (EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace orv
