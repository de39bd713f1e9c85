#pragma once

// A photo prepared once for its background blur: its bytes and a working copy of at most
// 1280 px, so renders at any strength repeat cheaply; final renders of bigger photos use a
// copy of at most 3072 px, made by the first that needs it. No subject finder runs here:
// the subject is always the frame's central ellipse.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orv::ui {

struct _Working {
  std::vector<std::uint8_t> pixels{};  // premultiplied RGBA
  int width = 0;
  int height = 0;
};

// The photo reduced to at most `maxSide` px on its longer side (never enlarged).
std::optional<_Working> _toWorkingRgba(const QImage& image, int maxSide = 1280);

class StencilBokehSession {
 public:
  static constexpr int kLatoLavoro = 1280;
  static constexpr int kLatoPieno = 3072;

  // None when the bytes cannot be decoded.
  static QCoro::Task<std::shared_ptr<StencilBokehSession>> prepare(QByteArray bytes);

  // JPEG bytes of the blurred photo; the source bytes when nothing is to be blurred, the
  // session is disposed or anything fails. Never throws.
  QCoro::Task<QByteArray> render(double strength, int jpegQuality = 92, bool preview = false);
  // Later renders answer the source bytes; one already running still delivers.
  void dispose() { disposed_ = true; }

  const QByteArray& sourceBytes() const { return source_; }
  const _Working& working() const { return working_; }
  // The blur radius a render of `strength` uses, and the pixels it blurs; for tests.
  double radiusFor(double strength, bool full) const;

 private:
  std::optional<_Working> _ensureFull();

  QByteArray source_;
  _Working working_;
  std::optional<_Working> full_;
  bool disposed_ = false;
};

}  // namespace orv::ui
