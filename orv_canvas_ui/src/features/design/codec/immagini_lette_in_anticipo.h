#pragma once

// The blob images of a project's layers, read before the layers are decoded and turned
// into pixels side by side on the worker pool: the layer decode then takes each image's
// bytes and pixels from here instead of reading and decoding it where it stands.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <map>
#include <optional>

#include "orv_canvas_ui/src/features/design/codec/blob_write.h"
#include "orv_canvas_ui/src/features/design/codec/in_uso_sul_thread.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class ImmaginiLetteInAnticipo {
 public:
  // What reading one blob gave, as the image decode would have had it.
  struct Lettura {
    std::optional<QByteArray> bytes;
    // The reader's error, when it threw.
    std::optional<QString> errore;
    // The pixels of `bytes`, when they decoded; `illeggibile` when they are no image.
    std::optional<QImage> pixels;
    bool illeggibile = false;
  };

  // The images named by "file" in the layers decodeDocument reads from `root` (the
  // sheets' when there are sheets, else the top level's), each blob read once in the
  // order of the document.
  static ImmaginiLetteInAnticipo leggi(const Json& root, const BlobReader& readBlob);

  // The reading of `file`, or nothing when it was not read here.
  const Lettura* di(const QString& file) const;

  // While an InUso lives, the image decode takes the readings of the set it is made with.
  using InUso = InUsoSulThread<ImmaginiLetteInAnticipo>;
  // The set in use on this thread, if any.
  static const ImmaginiLetteInAnticipo* inUso() { return InUso::corrente(); }

 private:
  std::map<QString, Lettura> letture_;
};

}  // namespace orv::ui
