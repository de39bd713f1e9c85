#pragma once

// Keeps the document encode cheap: each layer's stroke array enters the serialised
// document as a placeholder string, and after serialising the placeholders are replaced
// by the finished array texts. An array saved under a name (its layer's) is remembered
// with the document text it went into: on the next save a stroke whose samples keep
// their revision and whose other fields are equal is copied from there instead of being
// encoded again, and a document with nothing changed is the same bytes. While no stroke
// of the process changed since an array was remembered (cambiamentiDeiTratti) and the
// array holds the same strokes in the same order, it is copied whole without reading a
// stroke.

#include <QByteArray>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"

namespace orv::ui {

class SegnapostiDeiTratti {
 public:
  // A stroke's stored fields besides its samples, as they were when its text was taken:
  // numbers as bits (so -0 and 0 differ, as in the text), zone and adjustments as text.
  // Other caches of encoded strokes use it too.
  struct Campi {
    std::array<std::uint64_t, 14> words{};
    std::optional<QString> brushId, etichettaMisura;
    std::shared_ptr<const CampioniDalVivo> vivo;
    std::string zona, regolazioni;
    static Campi of(const DrawStroke& stroke);
    bool same(const DrawStroke& stroke) const;
  };

  // A set with the process's placeholder id, which its remembered arrays go with.
  SegnapostiDeiTratti();
  // A set with a given id (tests).
  explicit SegnapostiDeiTratti(int id) : id_(id) {}

  // The placeholder text that stands for the array of `strokes`. With a `name`, strokes
  // unchanged since the array last saved under that name are copied, not encoded.
  std::string metti(const std::vector<DrawStrokePtr>& strokes, const std::string& name = {}) {
    return _metti(strokes, name, nullptr);
  }
  // The same for a layer's own strokes, whose non-empty brush ids are gathered on the same
  // walk into brushIds().
  std::string mettiDelLivello(const std::vector<DrawStrokePtr>& strokes, const std::string& name) {
    return _metti(strokes, name, &brushIds_);
  }
  const std::set<QString>& brushIds() const { return brushIds_; }
  // The serialised text with every placeholder replaced by its array; throws
  // ProjectEncodeError when a placeholder was lost, repeated or damaged.
  std::string incolla(const std::string& text) const;
  // The same for a whole document, which the named arrays are then remembered in; when
  // the text and every array are those of the document saved just before, that
  // document's bytes themselves (shared, not copied).
  QByteArray incollaDocumento(const std::string& text);

  int id() const { return id_; }

  // Lets go of every remembered array and document, as when the project closes: the next
  // save encodes every stroke again.
  static void dimenticaTutto();

 private:
  // One stroke as it was when its text was taken.
  struct Tratto {
    std::uint64_t revisione = 0;
    std::shared_ptr<const Campi> campi;
    std::string_view text;
  };
  // A stroke is known by its owner, which no other stroke shares while a record of it
  // lives, not by its address.
  using Proprietario = std::weak_ptr<const DrawStroke>;
  static bool isOf(const Proprietario& owner, const DrawStrokePtr& stroke) {
    return !owner.owner_before(stroke) && !stroke.owner_before(owner);
  }
  // An array as a save remembered it, its texts in that save's document.
  struct Ricordato;
  // One array: its strokes' texts, which point into the remembered array's document, empty
  // for the strokes to encode afresh; those strokes by their place, with what to remember of
  // them; and whether all of it is the array remembered under its name by the save of
  // `generation`. A whole array (intero) is the remembered one stroke for stroke and keeps
  // no texts of its own.
  struct Array {
    std::string name;
    std::shared_ptr<const Ricordato> seen;
    std::vector<std::string_view> texts;
    std::vector<std::pair<size_t, Tratto>> fresh;
    std::vector<DrawStrokePtr> pending;
    size_t length = 2;
    bool unchanged = false;
    bool intero = false;
    std::uint64_t generation = 0;
    // The count of stroke changes read before the first stroke was.
    std::uint64_t cambiamenti = 0;
    // The array's non-empty brush ids, when they were asked for.
    std::optional<std::set<QString>> brushIds;
    size_t size() const;
    std::string_view text(size_t k) const;
  };
  // Where one stroke's text lies in a document: offset and length.
  using Span = std::pair<size_t, size_t>;
  static std::shared_ptr<const Ricordato> remembered(const Array& a, const QByteArray& document,
                                                     const std::vector<Span>& spans,
                                                     std::uint64_t generation);
  // The arrays remembered from the last saves, shared by every set of the process.
  struct Memoria;
  static Memoria& memoria();

  // Calls piece(text) for each run of the spliced text in order, and stroke(i, text, encode)
  // for each stroke of array i, with the stroke to encode when it has no text yet; throws
  // ProjectEncodeError on a broken placeholder.
  template <typename Piece, typename Stroke>
  void splice(const std::string& text, const Piece& piece, const Stroke& stroke) const;

  std::string _metti(const std::vector<DrawStrokePtr>& strokes, const std::string& name,
                     std::set<QString>* brushIds);
  // The placeholder of the array added last.
  std::string segnaposto() const;

  int id_;
  std::vector<Array> arrays_;
  std::set<std::string> names_;
  std::set<QString> brushIds_;
};

}  // namespace orv::ui
