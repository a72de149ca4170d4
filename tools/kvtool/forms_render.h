#pragma once

#include <string>
#include <vector>

namespace kv::tool {

// kvtool forms render PATH --form NAME -o OUT.png [--index N]: the designed
// window as it opens, rendered offscreen, its client area written as PNG.
int RunFormsRender(const std::vector<std::string>& args);

}  // namespace kv::tool
