#pragma once

// The configuration window's order of the project's pictures: checked
// ("TRUE") entries first, then the others, each group in its order.

#include <cstdint>
#include <vector>

#include "project/kvc_file_list.h"

namespace kv {

// For each position of the list as the window orders it, the position the
// picture has in the project's file list as the author wrote it.
using TIndexMap = std::vector<int32_t>;

// Reorders `list` (names and flags together). `origins` holds, for each
// entry of `list` before the call, its position in the author's list, and is
// reordered along with it; the result is that reordered `origins`. Entries
// beyond `origins` (a shorter vector) map to themselves. Reordering a list
// again (a nested window) therefore still maps to the author's positions.
TIndexMap PartitionPictures(TKVCFileList& list, std::vector<int32_t>& origins);

// The window position whose author's position is `origin`; -1 when none.
int32_t WindowPositionOf(const TIndexMap& map, int32_t origin);

}  // namespace kv
