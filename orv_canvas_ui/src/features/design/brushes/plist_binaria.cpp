#include "orv_canvas_ui/src/features/design/brushes/plist_binaria.h"

#include <QHash>
#include <QTimeZone>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace orv::ui {
namespace {

constexpr std::uint64_t kTrailer = 32;
constexpr std::uint64_t kMaxObjects = 1048576;
constexpr int kMaxReadDepth = 512;
constexpr int kMaxResolveDepth = 64;
// Shared objects are read again at each reference, so a small file whose objects each
// refer twice to the next would take 2^depth reads; past this many the file is refused.
constexpr std::int64_t kMaxObjectReads = 4 * static_cast<std::int64_t>(kMaxObjects);
// The same sharing makes a few objects expand to far more than the file: 18 lists each
// holding the next twice over a 32 KiB text are 8 GiB of texts once read. The values of one
// read, or of one resolution, may take this many bytes (each value's own size plus its
// text or bytes): as many objects as a list may hold, each read once, take about half of
// it, which leaves the other half for their texts; the settings of a brush take a few
// kilobytes. Past it the whole read is none, and so is the whole resolution.
constexpr std::uint64_t kMaxExpandedBytes = std::uint64_t(64) << 20;
// 2001-01-01 00:00:00 UTC, the epoch of property list dates.
constexpr std::int64_t kPlistEpochMicros = 978307200LL * 1000000LL;

struct ErroreLettura : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Builds a map where a repeated key replaces the earlier value and keeps its place.
class MapBuilder {
 public:
  void put(const QString& key, PlistValue value) {
    const auto found = where_.constFind(key);
    if (found != where_.constEnd()) {
      entries_[static_cast<std::size_t>(found.value())].value = std::move(value);
      return;
    }
    where_.insert(key, static_cast<qsizetype>(entries_.size()));
    entries_.push_back({key, std::move(value)});
  }
  PlistValue take() { return {std::move(entries_)}; }

 private:
  PlistMap entries_;
  QHash<QString, qsizetype> where_;
};

// A map key that is not a text goes by its text form.
QString keyText(const PlistValue& key) {
  const QString* text = key.as<QString>();
  return text ? *text : key.textForm();
}

struct Conto {
  std::uint64_t count = 0;
  std::uint64_t content = 0;
};

class _Lettore {
 public:
  explicit _Lettore(const QByteArray& bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.constData())),
        size_(static_cast<std::uint64_t>(bytes.size())) {}

  std::optional<PlistValue> leggi() {
    if (size_ < 40) return std::nullopt;
    if (std::memcmp(data_, "bplist", 6) != 0) return std::nullopt;
    const std::uint64_t trailer = size_ - kTrailer;
    _latoOffset = data_[trailer + 6];
    _latoRif = data_[trailer + 7];
    _quanti = _uint(trailer + 8, 8);
    const std::uint64_t top = _uint(trailer + 16, 8);
    _tabella = _uint(trailer + 24, 8);
    if (_latoOffset < 1 || _latoOffset > 8 || _latoRif < 1 || _latoRif > 8) return std::nullopt;
    if (_quanti > kMaxObjects || top >= _quanti) return std::nullopt;
    if (_tabella > trailer || (trailer - _tabella) / _latoOffset < _quanti) return std::nullopt;
    return _oggetto(top, 0);
  }

 private:
  std::uint64_t _uint(std::uint64_t pos, std::uint64_t count) const {
    if (count > 8 || pos > size_ || size_ - pos < count) throw ErroreLettura("fuori");
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < count; ++i) value = (value << 8) | data_[pos + i];
    return value;
  }

  std::uint64_t _offset(std::uint64_t index) const {
    return _uint(_tabella + index * _latoOffset, _latoOffset);
  }

  unsigned char byteAt(std::uint64_t pos) const {
    if (pos >= size_) throw ErroreLettura("fuori");
    return data_[pos];
  }

  // Room for `count` items of `width` bytes from `pos`.
  void need(std::uint64_t pos, std::uint64_t count, std::uint64_t width) const {
    if (pos > size_ || (width != 0 && (size_ - pos) / width < count)) throw ErroreLettura("fuori");
  }

  Conto _conto(std::uint64_t pos) const {
    const unsigned n = byteAt(pos) & 0x0F;
    if (n < 15) return {n, pos + 1};
    const unsigned char marker = byteAt(pos + 1);
    if ((marker & 0xF0) != 0x10) throw ErroreLettura("conto");
    const std::uint64_t width = std::uint64_t{1} << (marker & 0x0F);
    return {_uint(pos + 2, width), pos + 2 + width};
  }

  double real(std::uint64_t pos, bool single) const {
    if (single) return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(_uint(pos, 4))));
    return std::bit_cast<double>(_uint(pos, 8));
  }

  // Counts what the values read take; past the bound the read fails.
  void spend(std::uint64_t bytes) {
    expanded_ += bytes;
    if (expanded_ > kMaxExpandedBytes) throw ErroreLettura("limite");
  }

  PlistValue _oggetto(std::uint64_t index, int depth) {
    if (index >= _quanti || depth > kMaxReadDepth) throw ErroreLettura("rif");
    if (++reads_ > kMaxObjectReads) throw ErroreLettura("limite");
    spend(sizeof(PlistValue));
    const std::uint64_t pos = _offset(index);
    const unsigned char marker = byteAt(pos);
    const unsigned n = marker & 0x0F;
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x08) return {false};
        if (marker == 0x09) return {true};
        return {};
      case 0x1: {
        const std::uint64_t width = std::uint64_t{1} << n;
        if (width > 8) return {static_cast<std::int64_t>(_uint(pos + 1 + width - 8, 8))};
        const std::uint64_t raw = _uint(pos + 1, width);
        return {static_cast<std::int64_t>(raw)};
      }
      case 0x2:
        return {real(pos + 1, n == 2)};
      case 0x3:
        return date(real(pos + 1, false));
      case 0x4: {
        const Conto c = _conto(pos);
        need(c.content, c.count, 1);
        spend(c.count);
        return {
            QByteArray(reinterpret_cast<const char*>(data_ + c.content), static_cast<qsizetype>(c.count))};
      }
      case 0x5: {
        const Conto c = _conto(pos);
        need(c.content, c.count, 1);
        spend(2 * c.count);
        return {QString::fromLatin1(reinterpret_cast<const char*>(data_ + c.content),
                                    static_cast<qsizetype>(c.count))};
      }
      case 0x6: {
        const Conto c = _conto(pos);
        need(c.content, c.count, 2);
        spend(2 * c.count);
        QString text(static_cast<qsizetype>(c.count), Qt::Uninitialized);
        for (std::uint64_t i = 0; i < c.count; ++i)
          text[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(_uint(c.content + 2 * i, 2)));
        return {text};
      }
      case 0x8: {
        const std::uint64_t width = n + 1u;
        const std::uint64_t raw = width > 8 ? _uint(pos + 1 + width - 8, 8) : _uint(pos + 1, width);
        return {UidPlist{static_cast<std::int64_t>(raw)}};
      }
      case 0xA:
      case 0xC:
        return list(pos, depth);
      case 0xD:
        return map(pos, depth);
      default:
        throw ErroreLettura("tipo");
    }
  }

  std::uint64_t ref(std::uint64_t pos) const { return _uint(pos, _latoRif); }

  PlistValue list(std::uint64_t pos, int depth) {
    const Conto c = _conto(pos);
    need(c.content, c.count, _latoRif);
    PlistList items;
    for (std::uint64_t i = 0; i < c.count; ++i)
      items.push_back(_oggetto(ref(c.content + i * _latoRif), depth + 1));
    return {std::move(items)};
  }

  PlistValue map(std::uint64_t pos, int depth) {
    const Conto c = _conto(pos);
    need(c.content, c.count, 2 * static_cast<std::uint64_t>(_latoRif));
    MapBuilder entries;
    for (std::uint64_t i = 0; i < c.count; ++i) {
      const PlistValue key = _oggetto(ref(c.content + i * _latoRif), depth + 1);
      entries.put(keyText(key), _oggetto(ref(c.content + (c.count + i) * _latoRif), depth + 1));
    }
    return entries.take();
  }

  // A date too far out for 64 bits of microseconds reads as none.
  static PlistValue date(double seconds) {
    const double micros = std::round(seconds * 1e6);
    constexpr double limit = 9.0e18;
    if (!std::isfinite(micros) || std::fabs(micros) > limit) return {};
    return {DataPlist{kPlistEpochMicros + static_cast<std::int64_t>(micros)}};
  }

  const unsigned char* data_;
  std::uint64_t size_;
  std::uint64_t _latoOffset = 0;
  std::uint64_t _latoRif = 0;
  std::uint64_t _quanti = 0;
  std::uint64_t _tabella = 0;
  std::int64_t reads_ = 0;
  std::uint64_t expanded_ = 0;
};

// What one value takes beside the values inside it: its own size and its text or bytes.
std::uint64_t ownBytes(const PlistValue& value) {
  std::uint64_t bytes = sizeof(PlistValue);
  if (const QString* text = value.as<QString>()) bytes += 2 * static_cast<std::uint64_t>(text->size());
  if (const QByteArray* data = value.as<QByteArray>()) bytes += static_cast<std::uint64_t>(data->size());
  return bytes;
}

class _Risolutore {
 public:
  explicit _Risolutore(const PlistList& objects) : objects_(objects) {}

  // The resolution passed kMaxExpandedBytes: its result stands for nothing.
  bool tooLarge() const { return tooLarge_; }

  PlistValue risolvi(const PlistValue& value, int depth) {
    if (depth > kMaxResolveDepth || tooLarge_) return {};
    // The same bound on shared branches as in reading: what is left over becomes none.
    if (++steps_ > kMaxObjectReads) return {};
    expanded_ += ownBytes(value);
    if (expanded_ > kMaxExpandedBytes) {
      tooLarge_ = true;
      return {};
    }
    if (const UidPlist* uid = value.as<UidPlist>()) {
      if (uid->value < 0 || uid->value >= static_cast<std::int64_t>(objects_.size())) return {};
      return risolvi(objects_[static_cast<std::size_t>(uid->value)], depth + 1);
    }
    if (const QString* text = value.as<QString>(); text && *text == QLatin1String("$null")) return {};
    if (const PlistList* items = value.as<PlistList>()) return resolveList(*items, depth);
    const PlistMap* map = value.as<PlistMap>();
    if (!map) return value;
    return resolveObject(value, *map, depth);
  }

 private:
  PlistValue resolveList(const PlistList& items, int depth) {
    PlistList out;
    out.reserve(items.size());
    for (const PlistValue& item : items) out.push_back(risolvi(item, depth + 1));
    return {std::move(out)};
  }

  PlistValue resolveObject(const PlistValue& value, const PlistMap& map, int depth) {
    const PlistValue* keys = value.find(QStringLiteral("NS.keys"));
    const PlistValue* objects = value.find(QStringLiteral("NS.objects"));
    const PlistList* keyList = keys ? keys->as<PlistList>() : nullptr;
    const PlistList* objectList = objects ? objects->as<PlistList>() : nullptr;
    if (keyList && objectList) {
      MapBuilder out;
      const std::size_t count = std::min(keyList->size(), objectList->size());
      for (std::size_t i = 0; i < count; ++i) {
        const PlistValue key = risolvi((*keyList)[i], depth + 1);
        out.put(keyText(key), risolvi((*objectList)[i], depth + 1));
      }
      return out.take();
    }
    if (objectList) return resolveList(*objectList, depth);
    for (const char* name : {"NS.string", "NS.bytes", "NS.data"})
      if (const PlistValue* inner = value.find(QString::fromLatin1(name))) return risolvi(*inner, depth + 1);
    MapBuilder out;
    if (std::optional<QString> className = _nomeClasse(value.find(QStringLiteral("$class"))))
      out.put(QStringLiteral("$classe"), PlistValue{*className});
    for (const PlistEntry& entry : map) {
      if (entry.key == QLatin1String("$class")) continue;
      out.put(entry.key, risolvi(entry.value, depth + 1));
    }
    return out.take();
  }

  std::optional<QString> _nomeClasse(const PlistValue* classRef) const {
    const UidPlist* uid = classRef ? classRef->as<UidPlist>() : nullptr;
    if (!uid || uid->value < 0 || uid->value >= static_cast<std::int64_t>(objects_.size()))
      return std::nullopt;
    const PlistValue* name =
        objects_[static_cast<std::size_t>(uid->value)].find(QStringLiteral("$classname"));
    const QString* text = name ? name->as<QString>() : nullptr;
    if (!text) return std::nullopt;
    return *text;
  }

  const PlistList& objects_;
  std::int64_t steps_ = 0;
  std::uint64_t expanded_ = 0;
  bool tooLarge_ = false;
};

}  // namespace

QString UidPlist::toString() const {
  return QStringLiteral("UID(%1)").arg(value);
}

QDateTime DataPlist::toUtc() const {
  const std::int64_t millis = microsecondsSinceEpoch / 1000;
  return QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc());
}

bool PlistValue::operator==(const PlistValue& other) const {
  return value == other.value;
}

bool PlistEntry::operator==(const PlistEntry& other) const {
  return key == other.key && value == other.value;
}

const PlistValue* PlistValue::find(const QString& key) const {
  const PlistMap* map = as<PlistMap>();
  if (!map) return nullptr;
  for (const PlistEntry& entry : *map)
    if (entry.key == key) return &entry.value;
  return nullptr;
}

QString PlistValue::textForm() const {
  struct Form {
    QString operator()(std::monostate) const { return QStringLiteral("null"); }
    QString operator()(bool b) const { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    QString operator()(std::int64_t i) const { return QString::number(i); }
    QString operator()(double d) const { return QString::number(d, 'g', 17); }
    QString operator()(const DataPlist& d) const { return d.toUtc().toString(Qt::ISODateWithMs); }
    QString operator()(const QByteArray& b) const { return QString::fromLatin1(b.toHex()); }
    QString operator()(const QString& s) const { return s; }
    QString operator()(const PlistList& l) const { return QStringLiteral("[%1]").arg(l.size()); }
    QString operator()(const PlistMap& m) const { return QStringLiteral("{%1}").arg(m.size()); }
    QString operator()(const UidPlist& u) const { return u.toString(); }
  };
  return std::visit(Form{}, value);
}

PlistValue leggiPlistBinaria(const QByteArray& bytes) {
  try {
    _Lettore reader(bytes);
    std::optional<PlistValue> top = reader.leggi();
    if (!top) return {};
    return std::move(*top);
  } catch (const ErroreLettura&) {
    // A damaged list reads as none, as promised; the caller takes its fallback.
    return {};
  }
}

PlistValue apriArchivioAChiavi(const PlistValue& plist) {
  const PlistValue* objects = plist.find(QStringLiteral("$objects"));
  const PlistValue* top = plist.find(QStringLiteral("$top"));
  const PlistList* objectList = objects ? objects->as<PlistList>() : nullptr;
  const PlistMap* topMap = top ? top->as<PlistMap>() : nullptr;
  if (!objectList || !topMap) return {};
  const PlistValue* start = top->find(QStringLiteral("root"));
  if (!start) {
    if (topMap->empty()) return {};
    start = &topMap->front().value;
  }
  _Risolutore resolver(*objectList);
  PlistValue root = resolver.risolvi(*start, 0);
  if (resolver.tooLarge()) return {};
  return root;
}

}  // namespace orv::ui
