/*
 * Tests PartitionPictures, which reorders a file list so entries flagged exactly "TRUE" come
 * first, keeping creation order within each group. It returns a map whose element i is the
 * original index of the entry now at i. The origins vector is carried between calls, so a repeated
 * partition still maps back to the first order. WindowPositionOf inverts the map.
 */
#include "config/partition_pictures.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Builds a list from parallel name and flag vectors. The two vectors may differ in length, as the
// last test needs.
TKVCFileList List(std::vector<std::string> names, std::vector<std::string> flags) {
  TKVCFileList list;
  list.Names = std::move(names);
  list.Flags = std::move(flags);
  return list;
}

TEST(PartitionPictures, CheckedFirstThenTheOthersEachInOrder) {
  TKVCFileList list = List({"a", "b", "c", "d"}, {"FALSE", "TRUE", "true", "TRUE"});
  std::vector<int32_t> origins;
  const TIndexMap map = PartitionPictures(list, origins);
  // Flags compare exactly: "true" is not played.
  EXPECT_EQ(list.Names, (std::vector<std::string>{"b", "d", "a", "c"}));
  EXPECT_EQ(list.Flags, (std::vector<std::string>{"TRUE", "TRUE", "FALSE", "true"}));
  // b, d, a and c were at 1, 3, 0 and 2, so the map reads {1, 3, 0, 2}, and origins records the
  // same values.
  EXPECT_EQ(map, (TIndexMap{1, 3, 0, 2}));
  EXPECT_EQ(origins, map);
  // Original index 0 (a) now sits at position 2. Index 7 matches no entry, which gives -1.
  EXPECT_EQ(WindowPositionOf(map, 0), 2);
  EXPECT_EQ(WindowPositionOf(map, 7), -1);
}

TEST(PartitionPictures, ASecondPartitionStillMapsToTheAuthorsPositions) {
  TKVCFileList list = List({"a", "b", "c"}, {"FALSE", "TRUE", "TRUE"});
  std::vector<int32_t> origins;
  PartitionPictures(list, origins);  // b c a
  list.Flags[0] = "FALSE";           // b no longer checked: c a b
  list.Flags[2] = "TRUE";
  // The list is now b c a with flags FALSE TRUE TRUE, which partitions to c a b. Through origins
  // these map to 2, 0, 1 in the first order, not to 1, 2, 0 in the current one.
  const TIndexMap map = PartitionPictures(list, origins);
  EXPECT_EQ(list.Names, (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(map, (TIndexMap{2, 0, 1}));
}

TEST(PartitionPictures, EmptyListAndMissingFlags) {
  TKVCFileList empty;
  std::vector<int32_t> origins;
  EXPECT_TRUE(PartitionPictures(empty, origins).empty());
  TKVCFileList shortFlags = List({"a", "b"}, {"FALSE"});
  // b has no flag and counts as unchecked, so the order stays {0, 1}. The flags are padded up to
  // the number of names.
  EXPECT_EQ(PartitionPictures(shortFlags, origins), (TIndexMap{0, 1}));
  EXPECT_EQ(shortFlags.Flags.size(), 2u);
}

}  // namespace
}  // namespace kv
