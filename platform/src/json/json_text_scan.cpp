#include "platform/src/json/json_text_scan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

namespace {

// Containers are walked with an explicit stack, so a deeply nested text cannot overflow the
// call stack.
class Scanner {
 public:
  Scanner(std::string_view text, const std::function<void(std::string_view)>& visit)
      : p_(text.data()), end_(text.data() + text.size()), visit_(visit) {}

  bool run() {
    // The parser skips a byte order mark at the start as well.
    if (std::string_view(p_, std::size_t(end_ - p_)).starts_with("\xEF\xBB\xBF")) p_ += 3;
    skipBlank();
    if (!value()) return false;
    skipBlank();
    return p_ == end_;
  }

 private:
  enum class Open : char { object, array };

  // One value, containers walked with an explicit stack.
  bool value() {
    std::vector<Open> open;
    for (;;) {
      skipBlank();
      if (p_ == end_) return false;
      const char c = *p_;
      if (c == '{' || c == '[') {
        ++p_;
        skipBlank();
        const char close = c == '{' ? '}' : ']';
        if (p_ != end_ && *p_ == close) {
          ++p_;
        } else {
          open.push_back(c == '{' ? Open::object : Open::array);
          if (c == '{' && !key()) return false;
          continue;
        }
      } else if (!scalar()) {
        return false;
      }
      // After a value: close containers, or go on to the next member or element.
      for (;;) {
        if (open.empty()) return true;
        skipBlank();
        if (p_ == end_) return false;
        const char next = *p_++;
        if (next == ',') {
          if (open.back() == Open::object) {
            if (!key()) return false;
            break;
          }
          // Numbers one after another, the bulk of stroke samples: read in one tight loop
          // instead of a turn of the outer one each.
          const Run run = numberRun(open);
          if (run == Run::failed) return false;
          if (run == Run::otherValue) break;
          continue;  // a number ended by something else than a comma
        }
        if (next != (open.back() == Open::object ? '}' : ']')) return false;
        open.pop_back();
      }
    }
  }

  enum class Run { failed, otherValue, valueEnded };

  // Numbers of an array, each directly after the comma before it, and arrays of such
  // numbers (a stroke's samples) read in the same loop; stops before an element that is
  // neither, or after an element that no comma follows. An array of numbers that goes on
  // in another way (white space, another value) is left open on the stack, one of its
  // numbers just read.
  Run numberRun(std::vector<Open>& open) {
    while (p_ != end_) {
      if (digit(*p_) || *p_ == '-') {
        if (!number()) return Run::failed;
      } else if (*p_ == '[' && end_ - p_ > 1 && (digit(p_[1]) || p_[1] == '-')) {
        ++p_;
        for (;;) {
          if (!number()) return Run::failed;
          if (p_ == end_) return Run::failed;
          if (*p_ == ',' && end_ - p_ > 1 && (digit(p_[1]) || p_[1] == '-')) {
            ++p_;
            continue;
          }
          if (*p_ == ']') {
            ++p_;
            break;
          }
          open.push_back(Open::array);
          return Run::valueEnded;
        }
      } else {
        return Run::otherValue;
      }
      if (p_ == end_ || *p_ != ',') return Run::valueEnded;
      ++p_;
    }
    return Run::otherValue;
  }

  // `"name" :` of an object member.
  bool key() {
    skipBlank();
    if (p_ == end_ || *p_ != '"' || !string(false)) return false;
    skipBlank();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    return true;
  }

  bool scalar() {
    switch (*p_) {
      case '"':
        return string(true);
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        return number();
    }
  }

  bool word(std::string_view w) {
    if (std::string_view(p_, std::size_t(end_ - p_)).substr(0, w.size()) != w) return false;
    p_ += w.size();
    return true;
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  bool digits() {
    const char* start = p_;
    while (p_ != end_ && digit(*p_)) ++p_;
    return p_ != start;
  }

  bool number() {
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (!digits()) {
      return false;
    }
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (!digits()) return false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return false;
    }
    return true;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool fourHex(std::uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = hex(p_[i]);
      if (h < 0) return false;
      out = out * 16 + std::uint32_t(h);
    }
    p_ += 4;
    return true;
  }

  static void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }

  // `\uXXXX`, with a high surrogate followed by its low one.
  bool unicodeEscape(std::string& out) {
    std::uint32_t code = 0;
    if (!fourHex(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      if (!fourHex(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, code);
    return true;
  }

  bool escape(std::string& out) {
    if (p_ == end_) return false;
    const char c = *p_++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return unicodeEscape(out);
      default:
        return false;
    }
  }

  // One well-formed UTF-8 sequence starting at a byte of 0x80 or more (no overlong forms,
  // no surrogates, nothing above U+10FFFF).
  bool utf8Sequence() {
    const auto b = [this](int i) { return static_cast<unsigned char>(p_[i]); };
    const auto cont = [&](int i) { return (b(i) & 0xC0) == 0x80; };
    const unsigned char lead = b(0);
    const std::ptrdiff_t left = end_ - p_;
    if (lead >= 0xC2 && lead <= 0xDF) {
      if (left < 2 || !cont(1)) return false;
      p_ += 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      if (left < 3 || !cont(1) || !cont(2)) return false;
      if (lead == 0xE0 && b(1) < 0xA0) return false;
      if (lead == 0xED && b(1) > 0x9F) return false;
      p_ += 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return false;
      if (lead == 0xF0 && b(1) < 0x90) return false;
      if (lead == 0xF4 && b(1) > 0x8F) return false;
      p_ += 4;
    } else {
      return false;
    }
    return true;
  }

  // A string from its opening quote; a value is visited, a key only checked.
  bool string(bool isValue) {
    ++p_;
    const char* start = p_;
    bool escaped = false;
    decoded_.clear();
    for (;;) {
      if (p_ == end_) return false;
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escaped) decoded_.assign(start, p_);
        escaped = true;
        ++p_;
        if (!escape(decoded_)) return false;
        continue;
      }
      const char* from = p_;
      if (c < 0x80) {
        ++p_;
      } else if (!utf8Sequence()) {
        return false;
      }
      if (escaped) decoded_.append(from, p_);
    }
    const std::string_view text =
        escaped ? std::string_view(decoded_) : std::string_view(start, std::size_t(p_ - start));
    ++p_;
    if (isValue && visit_) visit_(text);
    return true;
  }

  void skipBlank() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  const char* p_;
  const char* const end_;
  const std::function<void(std::string_view)>& visit_;
  std::string decoded_;
};

}  // namespace

bool scanJsonText(std::string_view text, const std::function<void(std::string_view)>& visit) {
  return Scanner(text, visit).run();
}

}  // namespace orv
