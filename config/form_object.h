#pragma once

// The parsed text form of a streamed window: objects with typed properties
// and child objects, as the form text reader produces them. No Qt here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct FormProperty;

// One property value of a form text.
struct FormValue {
  enum class Kind {
    Integer,     // 12, -3, $FF
    Real,        // 1.5, 1.5E3
    Boolean,     // True, False
    Identifier,  // alClient, clBtnFace
    String,      // 'it''s' #13#10 'next' + 'more' (Windows-1252 bytes)
    Set,         // [akLeft, akTop]: the identifiers in `items`
    StringList,  // ('a' 'b'): the strings in `items`
    Binary,      // { 0A0B... }: the bytes in `bytes`
    Collection,  // < item ... end >: one property list per item
  };
  Kind kind = Kind::Integer;
  int64_t integer = 0;
  double real = 0;
  bool boolean = false;
  std::string text;                // Identifier, String
  std::vector<std::string> items;  // Set, StringList
  std::vector<uint8_t> bytes;      // Binary
  std::vector<std::vector<FormProperty>> collection;  // Collection
};

// `Name = value`; dotted names (`Font.Height`) stay one name.
struct FormProperty {
  std::string name;
  FormValue value;
  int32_t line = 0;  // 1-based line of the form text where the property starts
};

// `object Name: TClass` (or `inherited` / `inline`, with an optional `[n]`).
struct FormObject {
  enum class Header { Object, Inherited, Inline };
  Header header = Header::Object;
  std::string name;
  std::string className;  // as written in the text
  std::optional<int32_t> index;
  int32_t line = 0;  // 1-based line of the header
  std::vector<FormProperty> properties;  // in text order
  std::vector<FormObject> children;      // in text order (= creation order)

  // The first property of that name, compared without regard to case.
  const FormProperty* Find(std::string_view property_name) const;
};

// Reads a form text into its tree and checks it: the classes that form texts
// may use and, for each, the properties it has. Throws kv::Error naming the
// line on any fault ("Class %s not found" for an unknown class).
FormObject ReadFormText(std::string_view text);

}  // namespace kv
