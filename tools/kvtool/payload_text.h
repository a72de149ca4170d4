#pragma once

// What kvtool pack writes into a payload is text in Windows-1252; authors'
// files and Linux file names are mostly UTF-8. A file that is UTF-8 is
// converted; one that is not is taken as Windows-1252 already.

#include <string>
#include <vector>

#include "base/ini_file.h"

namespace kv::tool {

// The sections of project.ini the payload carries, in Windows-1252: names
// (the [FileList] keys, MusicFile, PreviewFile) as media names are, every
// other text exactly (kv::Error naming a character it cannot hold).
IniFile ProjectInCp1252(const IniFile& project);

// The form definition file in Windows-1252 (kv::Error naming a character it
// cannot hold).
std::string FormFileInCp1252(const std::string& bytes);

// A file name in the payload: a UTF-8 name in Windows-1252, what the code
// page lacks transliterated; any other name as it is.
std::string PayloadName(const std::string& name);

// The payload names of the media, in order; each name that changes beyond
// re-encoding is reported as a warning, and two files that would get the same
// name are refused.
std::vector<std::string> MediaPayloadNames(const std::vector<std::string>& names);

}  // namespace kv::tool
