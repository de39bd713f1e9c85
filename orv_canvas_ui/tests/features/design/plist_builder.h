#pragma once

// Hand-made binary property lists for tests: objects laid out as given, one-byte references.

#include <QByteArray>
#include <initializer_list>
#include <utility>
#include <vector>

namespace orv::ui {

inline QByteArray bigEndian(quint64 value, int width) {
  QByteArray out;
  for (int i = width - 1; i >= 0; --i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

inline QByteArray bytesOf(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

// Lays out hand-made objects as a binary property list with one-byte references.
class PlistBuilder {
 public:
  int add(QByteArray object) {
    objects_.push_back(std::move(object));
    return static_cast<int>(objects_.size()) - 1;
  }
  int next() const { return static_cast<int>(objects_.size()); }
  int text(const QByteArray& ascii) {
    if (ascii.size() < 15) return add(char(0x50 | ascii.size()) + ascii);
    if (ascii.size() < 256) return add(bytesOf({0x5F, 0x10, static_cast<int>(ascii.size())}) + ascii);
    return add(bytesOf({0x5F, 0x11}) + bigEndian(static_cast<quint64>(ascii.size()), 2) + ascii);
  }
  int integer(qint64 value) { return add(char(0x13) + bigEndian(static_cast<quint64>(value), 8)); }
  int uid(int index) { return add(bytesOf({0x80, index})); }
  int array(const std::vector<int>& refs) {
    QByteArray o(1, char(0xA0 | refs.size()));
    for (int r : refs) o.append(static_cast<char>(r));
    return add(o);
  }
  int dict(const std::vector<std::pair<int, int>>& entries) {
    QByteArray o(1, char(0xD0 | entries.size()));
    for (const auto& e : entries) o.append(static_cast<char>(e.first));
    for (const auto& e : entries) o.append(static_cast<char>(e.second));
    return add(o);
  }

  QByteArray bytes(int top, int offsetSize = 2, int refSize = 1) const {
    QByteArray out("bplist00");
    std::vector<int> offsets;
    for (const QByteArray& o : objects_) {
      offsets.push_back(static_cast<int>(out.size()));
      out += o;
    }
    const quint64 table = static_cast<quint64>(out.size());
    for (int offset : offsets) out += bigEndian(static_cast<quint64>(offset), offsetSize);
    out += QByteArray(6, '\0');
    out.append(static_cast<char>(offsetSize));
    out.append(static_cast<char>(refSize));
    out += bigEndian(objects_.size(), 8) + bigEndian(static_cast<quint64>(top), 8) + bigEndian(table, 8);
    return out;
  }

 private:
  std::vector<QByteArray> objects_;
};

}  // namespace orv::ui
