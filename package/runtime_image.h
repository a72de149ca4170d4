#pragma once

#include <string>

namespace kv {

// The text that every kvsaver runtime carries (app/main.cpp), so that a
// packer can tell a runtime from any other program.
std::string RuntimeSignature();

// Whether the file is an ELF program that carries the runtime signature.
bool IsRuntimeImage(const std::string& path);

}  // namespace kv
