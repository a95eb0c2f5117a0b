/*
 * Turns JSON text into a tree of Json values by recursive descent. One cursor moves forward
 * through the text; each reader starts at the cursor, fills the Json it is handed and returns
 * false at the first mismatch, which ends the whole parse with no value. Readers expect a freshly
 * built Json, since they set only what differs from its defaults. Lookups on the finished tree
 * give a shared null for anything absent, so they can be chained without checks.
 */
#include "json.h"

#include <cstdlib>

namespace e2e {

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : s_(text) {}

  // One value must span the whole text: in "1 2" the cursor stops at the 2, short of the end, and
  // the text is refused.
  std::optional<Json> Document() {
    Json value;
    if (!Value(&value, 0)) return std::nullopt;
    SkipSpace();
    if (pos_ != s_.size()) return std::nullopt;
    return value;
  }

 private:
  // Bounds the recursion through Array and Object, so deeply nested input fails instead of
  // exhausting the stack. The outermost value has depth 0.
  static constexpr int kMaxDepth = 128;

  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' ||
                                s_[pos_] == '\n' || s_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // Moves the cursor only on a match, so Value can try one word after another. substr stops at the
  // end of the text, so a cut-off "tru" simply compares unequal.
  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Value(Json* out, int depth) {
    if (depth > kMaxDepth) return false;
    SkipSpace();
    if (pos_ >= s_.size()) return false;
    char c = s_[pos_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      out->type_ = Json::Type::String;
      return String(&out->string_);
    }
    if (Literal("true")) {
      out->type_ = Json::Type::Bool;
      out->bool_ = true;
      return true;
    }
    if (Literal("false")) {
      out->type_ = Json::Type::Bool;
      return true;
    }
    // Nothing to store: a new Json is already null.
    if (Literal("null")) return true;
    // Whatever is left must be a number; a stray character such as ] or t yields no digits there
    // and is refused.
    return Number(out);
  }

  // Gathers the characters a number may hold, then lets strtod judge them. The copy gives strtod
  // the ending zero that a string_view lacks. A lone "-" converts nothing, so end stays on the
  // sign and the value is refused.
  bool Number(Json* out) {
    std::string text;
    while (pos_ < s_.size() &&
           std::string_view("+-0123456789.eE").find(s_[pos_]) !=
               std::string_view::npos) {
      text += s_[pos_++];
    }
    if (text.empty()) return false;
    char* end = nullptr;
    out->number_ = std::strtod(text.c_str(), &end);
    out->type_ = Json::Type::Number;
    return end && *end == '\0';
  }

  // Takes values up to 0xFFFF, the most four hex digits can give, so three bytes are enough. 0xE9
  // becomes C3 A9, and 0x2192 becomes E2 86 92.
  static void AppendUtf8(std::string* out, unsigned cp) {
    if (cp < 0x80) {
      out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // Expects the cursor on the opening quote and leaves it just past the closing one. Text that
  // ends before that quote is refused.
  bool String(std::string* out) {
    ++pos_;  // the opening quote
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      if (pos_ >= s_.size()) return false;
      char e = s_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out->push_back(e);
          break;
        case 'b':
          out->push_back('\b');
          break;
        case 'f':
          out->push_back('\f');
          break;
        case 'n':
          out->push_back('\n');
          break;
        case 'r':
          out->push_back('\r');
          break;
        case 't':
          out->push_back('\t');
          break;
        case 'u': {
          if (pos_ + 4 > s_.size()) return false;
          std::string hex(s_.substr(pos_, 4));
          char* end = nullptr;
          unsigned cp =
              static_cast<unsigned>(std::strtoul(hex.c_str(), &end, 16));
          // strtoul stops at the first character that is not a hex digit, so end short of the zero
          // means a malformed escape.
          if (!end || *end != '\0') return false;
          pos_ += 4;
          AppendUtf8(out, cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  bool Array(Json* out, int depth) {
    ++pos_;
    out->type_ = Json::Type::Array;
    SkipSpace();
    // The empty array is settled here because the loop demands a value each time round. That is
    // also why "[1,]" fails: after the comma, Value meets the bracket.
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      Json item;
      if (!Value(&item, depth + 1)) return false;
      out->items_.push_back(std::move(item));
      SkipSpace();
      if (pos_ >= s_.size()) return false;
      char c = s_[pos_++];
      if (c == ']') return true;
      if (c != ',') return false;
    }
  }

  bool Object(Json* out, int depth) {
    ++pos_;
    out->type_ = Json::Type::Object;
    SkipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_] != '"') return false;
      std::string key;
      if (!String(&key)) return false;
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_++] != ':') return false;
      Json value;
      if (!Value(&value, depth + 1)) return false;
      // A repeated key overwrites the earlier value, so the last one counts.
      out->members_[key] = std::move(value);
      SkipSpace();
      if (pos_ >= s_.size()) return false;
      char c = s_[pos_++];
      if (c == '}') return true;
      if (c != ',') return false;
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
};

std::optional<Json> Json::Parse(std::string_view text) {
  return JsonParser(text).Document();
}

const Json& Json::operator[](const std::string& key) const {
  // Static, so the returned reference outlives the call and a further lookup on it gives null
  // again.
  static const Json kNull;
  auto it = members_.find(key);
  return it == members_.end() ? kNull : it->second;
}

const Json& Json::operator[](size_t index) const {
  static const Json kNull;
  return index < items_.size() ? items_[index] : kNull;
}

// Strings, numbers, booleans and null have no items and so count as 0.
size_t Json::size() const {
  return type_ == Type::Object ? members_.size() : items_.size();
}

}  // namespace e2e
