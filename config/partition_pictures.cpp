/*
 * Reorders a project file list so checked entries come first and keeps the map back to the
 * author's positions. PartitionPictures builds a stable order of indices, moves names and flags
 * into that order and returns the reordered origins; WindowPositionOf looks up one entry of that
 * map in reverse.
 */
#include "config/partition_pictures.h"

#include <algorithm>

namespace kv {

TIndexMap PartitionPictures(TKVCFileList& list, std::vector<int32_t>& origins) {
  const size_t count = list.Names.size();
  // Missing flags become empty strings, so those entries count as unchecked.
  list.Flags.resize(count);
  for (size_t i = origins.size(); i < count; ++i) origins.push_back(static_cast<int32_t>(i));
  origins.resize(count);

  std::vector<size_t> order;
  order.reserve(count);
  for (size_t i = 0; i < count; ++i)
    if (list.Flags[i] == "TRUE") order.push_back(i);
  for (size_t i = 0; i < count; ++i)
    if (list.Flags[i] != "TRUE") order.push_back(i);

  TKVCFileList sorted;
  TIndexMap map;
  map.reserve(count);
  // With flags F,T,F,T and origins 0,1,2,3, the order and the map are 1,3,0,2.
  for (const size_t i : order) {
    sorted.Names.push_back(std::move(list.Names[i]));
    sorted.Flags.push_back(std::move(list.Flags[i]));
    map.push_back(origins[i]);
  }
  list.Names = std::move(sorted.Names);
  list.Flags = std::move(sorted.Flags);
  origins = map;
  return map;
}

int32_t WindowPositionOf(const TIndexMap& map, int32_t origin) {
  const auto found = std::find(map.begin(), map.end(), origin);
  return found == map.end() ? -1 : static_cast<int32_t>(found - map.begin());
}

}  // namespace kv
