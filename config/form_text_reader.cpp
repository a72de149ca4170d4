// Reads the text form of a streamed window into a FormObject tree and checks
// its classes and properties against the form class tables.
#include <charconv>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "config/form_classes.h"
#include "config/form_object.h"
#include "config/form_picture.h"

namespace kv {
namespace {

// Objects and values nest at most this deep.
constexpr int kMaxDepth = 200;

// Bytes from 0x80 up count as letters, so identifiers may carry non-ASCII bytes of the text
// unchanged.
bool IsIdentStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Values of hexadecimal digits; 0xFF for other bytes.
struct HexTable {
  // 0xFF marks non-digits. Real digit values are at most 15, so OR-ing two lookups gives 0xFF
  // exactly when either byte is not a digit; ReadBinary relies on this.
  uint8_t value[256];
  constexpr HexTable() : value() {
    for (int i = 0; i < 256; ++i) value[i] = 0xFF;
    for (int i = 0; i < 10; ++i) value['0' + i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
      value['A' + i] = static_cast<uint8_t>(10 + i);
      value['a' + i] = static_cast<uint8_t>(10 + i);
    }
  }
};
// Built at compile time, so lookups need no run-time setup.
constexpr HexTable kHex;

// A Collection value passes only for Any; Binary and Picture both take only binary data.
bool AcceptsValue(FormPropertyType type, FormValue::Kind kind) {
  using K = FormValue::Kind;
  switch (type) {
    case FormPropertyType::Integer:
    case FormPropertyType::Position:
    case FormPropertyType::Extent:
    case FormPropertyType::FontHeight:
      return kind == K::Integer;
    case FormPropertyType::Boolean:
      return kind == K::Boolean;
    case FormPropertyType::String:
      return kind == K::String;
    case FormPropertyType::Identifier:
      return kind == K::Identifier;
    case FormPropertyType::IntegerOrIdentifier:
      return kind == K::Integer || kind == K::Identifier;
    case FormPropertyType::Number:
      return kind == K::Integer || kind == K::Real;
    case FormPropertyType::Set:
      return kind == K::Set;
    case FormPropertyType::StringList:
      return kind == K::StringList;
    case FormPropertyType::Binary:
    case FormPropertyType::Picture:
      return kind == K::Binary;
    case FormPropertyType::Any:
      return true;
  }
  return false;
}

// The article is included so that messages read, for example, "Invalid value of property X: a
// set".
const char* KindName(FormValue::Kind kind) {
  switch (kind) {
    case FormValue::Kind::Integer:
      return "an integer";
    case FormValue::Kind::Real:
      return "a real number";
    case FormValue::Kind::Boolean:
      return "a boolean";
    case FormValue::Kind::Identifier:
      return "an identifier";
    case FormValue::Kind::String:
      return "a string";
    case FormValue::Kind::Set:
      return "a set";
    case FormValue::Kind::StringList:
      return "a list";
    case FormValue::Kind::Binary:
      return "binary data";
    case FormValue::Kind::Collection:
      return "a collection";
  }
  return "a value";
}

// A code point given as #nnn, as a Windows-1252 byte ("?" when it has none).
std::string CharacterOf(uint32_t code) {
  // Codes below 0x100 are stored as that byte unchanged. Larger codes, capped at 0xFFFF by
  // ReadCharacterCode, go through UTF-8 into the Windows-1252 conversion.
  if (code < 0x100) return std::string(1, static_cast<char>(code));
  std::string utf8;
  if (code < 0x800) {
    utf8 += static_cast<char>(0xC0 | (code >> 6));
  } else {
    // For 0x20AC the three UTF-8 bytes are 0xE2, 0x82 and 0xAC.
    utf8 += static_cast<char>(0xE0 | (code >> 12));
    utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  }
  utf8 += static_cast<char>(0x80 | (code & 0x3F));
  return Utf8ToCp1252(utf8);
}

// A recursive-descent reader over one text. pos_ and line_ advance together, ReadObject and
// ReadValue recurse with a depth counter, and every fault throws kv::Error carrying a line number.
class FormTextReader {
 public:
  explicit FormTextReader(std::string_view text) : text_(text) {}

  // The first word is passed to ReadObject, which rejects anything but a header keyword. Any
  // non-blank text after the window's "end" fails, so a text holds exactly one top-level object.
  FormObject ReadWindow() {
    SkipBlanks();
    if (AtEnd()) Fail("The form text is empty");
    const int32_t line = line_;
    const std::string keyword = ReadWord("object");
    FormObject window = ReadObject(keyword, line, 0);
    SkipBlanks();
    if (!AtEnd()) Fail("Unexpected text after the end of " + window.name);
    return window;
  }

 private:
  // Fail reports the line where reading stopped. FailAt is for faults of an item already read,
  // reported at the line where that item started.
  [[noreturn]] void Fail(const std::string& message) const { FailAt(line_, message); }
  [[noreturn]] static void FailAt(int32_t line, const std::string& message) {
    throw Error(message + " (line " + std::to_string(line) + ")");
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // Returning 0 at the end lets comparisons with printable bytes fail there without a separate
  // AtEnd test.
  unsigned char Peek() const { return AtEnd() ? 0 : static_cast<unsigned char>(text_[pos_]); }

  // Skips blanks, control characters and line breaks, counting lines.
  void SkipBlanks() {
    while (pos_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      // Every byte up to and including the space is skipped, tabs and control characters too. A CR
      // LF pair counts as one line; a lone CR or LF counts as one each.
      if (c > ' ') return;
      ++pos_;
      if (c == '\n') {
        ++line_;
      } else if (c == '\r') {
        ++line_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      }
    }
  }
  // Blanks on the current line only.
  void SkipSpaces() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  std::string Describe() const {
    if (AtEnd()) return "the end of the text";
    const unsigned char c = Peek();
    if (c < ' ') return "a control character";
    // A byte from 0x80 up is quoted as it stands.
    return "\"" + std::string(1, static_cast<char>(c)) + "\"";
  }

  void Expect(char c, const std::string& what) {
    SkipBlanks();
    // Blanks and line breaks may come before the expected character.
    if (Peek() != static_cast<unsigned char>(c)) Fail(what + " expected but " + Describe() + " found");
    ++pos_;
  }

  std::string ReadIdent() {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // An identifier, possibly dotted ("Font.Height").
  std::string ReadWord(const char* what) {
    SkipBlanks();
    if (!IsIdentStart(Peek())) Fail(std::string(what) + " expected but " + Describe() + " found");
    std::string word = ReadIdent();
    // A dot is joined only when an identifier start follows it. "Font.Height" becomes one word,
    // while a trailing dot is left in the text.
    while (Peek() == '.' && pos_ + 1 < text_.size() &&
           IsIdentStart(static_cast<unsigned char>(text_[pos_ + 1]))) {
      ++pos_;
      word += '.';
      word += ReadIdent();
    }
    return word;
  }

  static bool IsObjectKeyword(std::string_view word) {
    return SameText(word, "object") || SameText(word, "inherited") || SameText(word, "inline");
  }

  // `keyword` (already read) Name: TClass [n], properties, children, end.
  FormObject ReadObject(const std::string& keyword, int32_t line, int depth) {
    // Each child object adds one level, and so does each value, so kMaxDepth bounds the recursion.
    if (depth > kMaxDepth) Fail("Objects nested too deeply");
    FormObject object;
    object.line = line;
    if (SameText(keyword, "object")) {
      object.header = FormObject::Header::Object;
    } else if (SameText(keyword, "inherited")) {
      object.header = FormObject::Header::Inherited;
    } else if (SameText(keyword, "inline")) {
      object.header = FormObject::Header::Inline;
    } else {
      // Only the three keywords, in any letter case, are accepted.
      Fail("\"object\" expected but \"" + keyword + "\" found");
    }
    std::string first = ReadWord("Object name");
    // SkipSpaces rather than SkipBlanks means the colon and the index must be on the header's own
    // line. Without a colon, the one word is the class name and the name stays empty.
    SkipSpaces();
    if (Peek() == ':') {
      ++pos_;
      object.name = std::move(first);
      object.className = ReadWord("Class name");
    } else {
      object.className = std::move(first);
    }
    SkipSpaces();
    if (Peek() == '[') {
      ++pos_;
      SkipBlanks();
      const int64_t index = ReadInteger("Object index");
      if (index < INT32_MIN || index > INT32_MAX) Fail("Object index out of range");
      object.index = static_cast<int32_t>(index);
      Expect(']', "\"]\"");
    }
    const auto canonical = CanonicalFormClass(object.className);
    // The class is checked before any property is read, and the error names the header line.
    if (!canonical) FailAt(line, "Class " + object.className + " not found");

    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail("\"end\" of " + (object.name.empty() ? object.className : object.name) + " missing");
      const int32_t item_line = line_;
      std::string word = ReadWord("Property name");
      // "end" and the object keywords are tested before any property lookup, so none of them can
      // serve as a property name.
      if (SameText(word, "end")) break;
      if (IsObjectKeyword(word)) {
        // The child's line is the line of its own keyword.
        object.children.push_back(ReadObject(word, item_line, depth + 1));
        continue;
      }
      const auto type = FormPropertyTypeOf(*canonical, word);
      if (!type) FailAt(item_line, "Property " + word + " does not exist in class " + object.className);
      Expect('=', "\"=\" after " + word);
      // The value is read in full before CheckValue runs, so a malformed value is reported before
      // a kind mismatch. Repeated names are all kept in text order.
      FormValue value = ReadValue(word, depth + 1);
      FormProperty property{std::move(word), std::move(value), item_line};
      CheckValue(property, *type);
      object.properties.push_back(std::move(property));
    }
    return object;
  }

  void CheckValue(const FormProperty& property, FormPropertyType type) const {
    if (!AcceptsValue(type, property.value.kind)) {
      FailAt(property.line,
             "Invalid value of property " + property.name + ": " + KindName(property.value.kind));
    }
    if (const auto bound = FormPropertyBound(type);
        bound && (property.value.integer < -*bound || property.value.integer > *bound)) {
      FailAt(property.line, "Property " + property.name + " = " + std::to_string(property.value.integer) +
                                " is out of range: it may go from " + std::to_string(-*bound) + " to " +
                                std::to_string(*bound));
    }
    if (type == FormPropertyType::Picture) {
      try {
        // Only locates the file and reads its header; no pixels are decoded here. The rethrown
        // message keeps the "Picture: " prefix and adds the property's line.
        ProbeFormPicture(property.value.bytes);
      } catch (const Error& e) {
        FailAt(property.line, "Invalid picture in property " + property.name + ": " + e.what());
      }
    }
  }

  [[noreturn]] void FailValue(const std::string& property, const std::string& detail) const {
    Fail("Malformed value of property " + property + ": " + detail);
  }

  FormValue ReadValue(const std::string& property, int depth) {
    if (depth > kMaxDepth) Fail("Values nested too deeply");
    SkipBlanks();
    FormValue value;
    const unsigned char c = Peek();
    // The first byte alone selects the kind. '#' starts a string because character codes are
    // string pieces.
    if (c == '\'' || c == '#') {
      value.kind = FormValue::Kind::String;
      value.text = ReadString(property);
    } else if (IsDigit(c) || c == '-' || c == '+' || c == '$') {
      ReadNumber(property, value);
    } else if (IsIdentStart(c)) {
      value.text = ReadWord("Value");
      // True and False match in any case. The text is cleared so a boolean carries only its flag.
      if (SameText(value.text, "True") || SameText(value.text, "False")) {
        value.kind = FormValue::Kind::Boolean;
        value.boolean = SameText(value.text, "True");
        value.text.clear();
      } else {
        value.kind = FormValue::Kind::Identifier;
      }
    } else if (c == '[') {
      ++pos_;
      value.kind = FormValue::Kind::Set;
      ReadSet(property, value.items);
    } else if (c == '(') {
      ++pos_;
      value.kind = FormValue::Kind::StringList;
      ReadList(property, value.items);
    } else if (c == '{') {
      ++pos_;
      value.kind = FormValue::Kind::Binary;
      ReadBinary(property, value.bytes);
    } else if (c == '<') {
      ++pos_;
      value.kind = FormValue::Kind::Collection;
      ReadCollection(property, value.collection, depth);
    } else {
      FailValue(property, "unexpected " + Describe());
    }
    return value;
  }

  // 'quoted' and #nnn pieces, joined by "+" over lines.
  std::string ReadString(const std::string& property) {
    std::string out;
    for (;;) {
      bool any = false;
      // Adjacent pieces join without a "+": 'a'#13#10'b' is one string.
      for (;;) {
        const unsigned char c = Peek();
        if (c == '\'') {
          ++pos_;
          for (;;) {
            // A quoted piece must close on the line where it opened.
            if (AtEnd() || text_[pos_] == '\r' || text_[pos_] == '\n')
              FailValue(property, "unterminated string");
            const char ch = text_[pos_++];
            // A doubled quote inside a piece stands for one quote: 'it''s' gives it's.
            if (ch == '\'') {
              if (Peek() != '\'') break;
              ++pos_;
            }
            out += ch;
          }
        } else if (c == '#') {
          ++pos_;
          out += CharacterOf(ReadCharacterCode(property));
        } else {
          break;
        }
        any = true;
      }
      // any can be false only after a "+", because callers enter only on a quote or '#'.
      if (!any) FailValue(property, "string expected after \"+\" but " + Describe() + " found");
      SkipBlanks();
      if (Peek() != '+') return out;
      ++pos_;
      SkipBlanks();
    }
  }

  uint32_t ReadCharacterCode(const std::string& property) {
    uint64_t code = 0;
    size_t digits = 0;
    if (Peek() == '$') {
      ++pos_;
      while (pos_ < text_.size() && kHex.value[static_cast<unsigned char>(text_[pos_])] != 0xFF) {
        code = code * 16 + kHex.value[static_cast<unsigned char>(text_[pos_++])];
        // Checked after each digit, so the accumulator never overflows. Leading zeros are allowed:
        // #0000013 gives 13.
        if (code > 0xFFFF) FailValue(property, "character code out of range");
        ++digits;
      }
    } else {
      while (IsDigit(Peek())) {
        code = code * 10 + (text_[pos_++] - '0');
        if (code > 0xFFFF) FailValue(property, "character code out of range");
        ++digits;
      }
    }
    if (digits == 0) FailValue(property, "character code expected after \"#\"");
    return static_cast<uint32_t>(code);
  }

  // Used for object and item indexes; a real number is rejected.
  int64_t ReadInteger(const std::string& what) {
    FormValue value;
    ReadNumber(what, value);
    if (value.kind != FormValue::Kind::Integer) Fail(what + ": integer expected");
    return value.integer;
  }

  void ReadNumber(const std::string& property, FormValue& value) {
    const size_t start = pos_;
    if (Peek() == '$') {
      ++pos_;
      uint64_t n = 0;
      size_t digits = 0;
      while (pos_ < text_.size() && kHex.value[static_cast<unsigned char>(text_[pos_])] != 0xFF) {
        // 16 digits fill 64 bits. The cast below turns a value with its top bit set into a
        // negative number, so $FFFFFFFFFFFFFFFF gives -1.
        if (++digits > 16) FailValue(property, "hexadecimal number too long");
        n = (n << 4) | kHex.value[static_cast<unsigned char>(text_[pos_++])];
      }
      if (digits == 0) FailValue(property, "hexadecimal digits expected after \"$\"");
      // "$1G" fails here instead of being split into a number and a word.
      if (IsIdentChar(Peek())) FailValue(property, "bad hexadecimal number");
      value.kind = FormValue::Kind::Integer;
      value.integer = static_cast<int64_t>(n);
      return;
    }
    // A sign before "$" is not read as hexadecimal: "-$10" fails with "digits expected after the
    // sign".
    if (Peek() == '-' || Peek() == '+') ++pos_;
    const size_t digits_start = pos_;
    while (IsDigit(Peek())) ++pos_;
    if (pos_ == digits_start) FailValue(property, "digits expected after the sign");
    bool real = false;
    // A dot counts as a fraction only when a digit follows, so "1." stops at the dot and then
    // fails as a bad number.
    if (Peek() == '.' && pos_ + 1 < text_.size() && IsDigit(static_cast<unsigned char>(text_[pos_ + 1]))) {
      real = true;
      ++pos_;
      while (IsDigit(Peek())) ++pos_;
    }
    // The exponent letter is taken only when digits follow it. In "1E" the E stays unread and
    // fails as a bad number.
    if (Peek() == 'e' || Peek() == 'E') {
      size_t at = pos_ + 1;
      if (at < text_.size() && (text_[at] == '-' || text_[at] == '+')) ++at;
      if (at < text_.size() && IsDigit(static_cast<unsigned char>(text_[at]))) {
        real = true;
        pos_ = at;
        while (IsDigit(Peek())) ++pos_;
      }
    }
    if (IsIdentChar(Peek()) || Peek() == '.') FailValue(property, "bad number");
    std::string_view digits = text_.substr(start, pos_ - start);
    // from_chars accepts a leading minus but not a plus.
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    if (real) {
      value.kind = FormValue::Kind::Real;
      const auto result = std::from_chars(first, last, value.real);
      if (result.ec != std::errc() || result.ptr != last) FailValue(property, "bad real number");
    } else {
      value.kind = FormValue::Kind::Integer;
      // "-3" gives Integer -3 and "1.5E3" gives Real 1500. A decimal beyond the int64 range fails
      // as out of range.
      const auto result = std::from_chars(first, last, value.integer);
      if (result.ec != std::errc() || result.ptr != last) FailValue(property, "integer out of range");
    }
  }

  // The text of a scalar inside a set or list.
  std::string ReadItemText(const std::string& property) {
    SkipBlanks();
    const unsigned char c = Peek();
    if (IsIdentStart(c)) return ReadWord("Item");
    if (IsDigit(c) || c == '-' || c == '+' || c == '$') {
      const size_t start = pos_;
      FormValue number;
      ReadNumber(property, number);
      // The number is checked by ReadNumber but kept as its source text, so "$FF" stays "$FF".
      return std::string(text_.substr(start, pos_ - start));
    }
    FailValue(property, "unexpected " + Describe());
  }

  void ReadSet(const std::string& property, std::vector<std::string>& items) {
    SkipBlanks();
    // "[]" gives an empty set. After a comma another item is required, so "[a,]" fails on the "]".
    if (Peek() == ']') {
      ++pos_;
      return;
    }
    for (;;) {
      items.push_back(ReadItemText(property));
      SkipBlanks();
      if (Peek() == ']') {
        ++pos_;
        return;
      }
      if (Peek() != ',') FailValue(property, "\",\" or \"]\" expected but " + Describe() + " found");
      ++pos_;
    }
  }

  // List items need no separators. Quoted and #-code items are decoded; other items are kept as
  // source text.
  void ReadList(const std::string& property, std::vector<std::string>& items) {
    for (;;) {
      SkipBlanks();
      const unsigned char c = Peek();
      if (c == ')') {
        ++pos_;
        return;
      }
      // The ")" test must come first, since Peek also gives 0 at the end.
      if (AtEnd()) FailValue(property, "\")\" missing");
      items.push_back(c == '\'' || c == '#' ? ReadString(property) : ReadItemText(property));
    }
  }

  void ReadBinary(const std::string& property, std::vector<uint8_t>& bytes) {
    // Room for the digits up to the closing brace, when it is there.
    const size_t close = text_.find('}', pos_);
    // An upper bound: each byte takes two characters, and blanks take room but give no bytes.
    if (close != std::string_view::npos) bytes.reserve((close - pos_) / 2);
    const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
    const size_t end = text_.size();
    size_t i = pos_;
    for (;;) {
      // Pairs of digits: the run between line breaks.
      while (i + 1 < end) {
        const uint8_t hi = kHex.value[p[i]];
        const uint8_t lo = kHex.value[p[i + 1]];
        // Either byte of the pair not being a digit ends the run.
        if ((hi | lo) == 0xFF) break;
        bytes.push_back(static_cast<uint8_t>((hi << 4) | lo));
        i += 2;
      }
      pos_ = i;
      const unsigned char c = Peek();
      if (c == '}') {
        ++pos_;
        return;
      }
      // c != 0 keeps the end of the text out of the blank branch. Blanks and line breaks between
      // runs are skipped with line counting.
      if (c != 0 && c <= ' ') {
        SkipBlanks();
        i = pos_;
        continue;
      }
      if (AtEnd()) FailValue(property, "\"}\" missing");
      // In "0A B}", the lone B before the blank fails as an odd count. In "0G", the position moves
      // to G, which is reported as the bad digit.
      if (kHex.value[c] != 0xFF) {
        // A lone digit before a blank or the brace, or a digit paired with a non-digit.
        const unsigned char next = pos_ + 1 < text_.size() ? static_cast<unsigned char>(text_[pos_ + 1]) : 0;
        if (next == 0 || next <= ' ' || next == '}') FailValue(property, "odd number of hexadecimal digits");
        ++pos_;
      }
      FailValue(property, "bad hexadecimal digit " + Describe());
    }
  }

  void ReadCollection(const std::string& property, std::vector<std::vector<FormProperty>>& items, int depth) {
    for (;;) {
      SkipBlanks();
      if (Peek() == '>') {
        ++pos_;
        return;
      }
      if (AtEnd()) FailValue(property, "\">\" missing");
      // Each item is written as "item", an optional [n], properties, then "end".
      const std::string word = ReadWord("\"item\"");
      if (!SameText(word, "item")) FailValue(property, "\"item\" expected but \"" + word + "\" found");
      SkipSpaces();
      if (Peek() == '[') {
        ++pos_;
        SkipBlanks();
        // The item index must be an integer but is not stored.
        ReadInteger(property);
        Expect(']', "\"]\"");
      }
      // Item properties are not looked up in the class tables and not passed to CheckValue, so any
      // name and any value kind is kept.
      std::vector<FormProperty> item;
      for (;;) {
        SkipBlanks();
        if (AtEnd()) FailValue(property, "\"end\" of a collection item missing");
        const int32_t line = line_;
        std::string name = ReadWord("Property name");
        if (SameText(name, "end")) break;
        Expect('=', "\"=\" after " + name);
        // Nested values inside items still count toward kMaxDepth.
        FormValue value = ReadValue(name, depth + 1);
        item.push_back(FormProperty{std::move(name), std::move(value), line});
      }
      items.push_back(std::move(item));
    }
  }

  // A view only: the text given to the constructor must outlive the reader.
  std::string_view text_;
  size_t pos_ = 0;
  // 1-based, matching the line fields of FormProperty and FormObject.
  int32_t line_ = 1;
};

}  // namespace

// Linear search in text order, so with repeated names the first one is found. Returns nullptr when
// no property matches.
const FormProperty* FormObject::Find(std::string_view property_name) const {
  for (const auto& property : properties) {
    if (SameText(property.name, property_name)) return &property;
  }
  return nullptr;
}

FormObject ReadFormText(std::string_view text) { return FormTextReader(text).ReadWindow(); }

}  // namespace kv
