#pragma once

// Authors' texts, which Linux editors write in UTF-8, into the payload
// format's Windows-1252.

#include <string>
#include <string_view>

namespace kv {

// Whether the bytes are well-formed UTF-8 holding at least one character
// beyond ASCII (plain ASCII reads the same in both encodings).
bool IsUtf8Text(std::string_view bytes);

// UTF-8 text in Windows-1252, character for character. A character the code
// page cannot hold raises kv::Error naming it, its code point and `what`
// (for example "project.ini, [General] ProductName").
std::string Utf8ToCp1252Exact(std::string_view utf8, std::string_view what);

// A UTF-8 name in Windows-1252: characters the code page cannot hold become
// their base letter ("Łódź" -> "Lodz"), or "_" when they have none.
std::string Utf8ToCp1252Name(std::string_view utf8);

}  // namespace kv
