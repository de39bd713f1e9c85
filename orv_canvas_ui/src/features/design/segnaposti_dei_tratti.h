#pragma once

// Keeps the document encode cheap: each layer's stroke array enters the serialised
// document as a placeholder string, and after serialising the placeholders are replaced
// by the finished array texts, which come from a per-stroke cache while the stroke is
// unchanged.

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "orv_design_core/src/draw_stroke.h"

namespace orv::ui {

// A fingerprint of everything a stroke's stored form depends on, apart from the fields
// that change only by making a new stroke.
using ImprontaTratto = std::pair<quint64, quint64>;
ImprontaTratto improntaDelTratto(const DrawStroke& stroke);

// The stroke's compact JSON text, reused while its fingerprint is unchanged. The cache
// never keeps a stroke alive and dies with it; the text stays valid until the stroke's
// next encode.
const std::string& trattoInJson(const DrawStrokePtr& stroke);

class SegnapostiDeiTratti {
 public:
  SegnapostiDeiTratti();
  // A set with a given id (tests).
  explicit SegnapostiDeiTratti(int id) : id_(id) {}

  // The placeholder text that stands for the layer's stroke array.
  std::string metti(const std::vector<DrawStrokePtr>& strokes);
  // The serialised text with every placeholder replaced by its array; throws
  // ProjectEncodeError when a placeholder was lost, repeated or damaged.
  std::string incolla(const std::string& text) const;

  int id() const { return id_; }

 private:
  // One layer's array: its strokes' cached texts, which stay valid until the splice (the
  // document holds the strokes and nothing encodes them again in between), and its length.
  struct Array {
    std::vector<const std::string*> texts;
    size_t length;
  };
  int id_;
  std::vector<Array> arrays_;
};

}  // namespace orv::ui
