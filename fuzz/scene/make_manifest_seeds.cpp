// Writes the seed corpus of the scene-manifest target.
#include <cstdio>
#include <string>

#include "fuzz/scene/manifest_fixture.h"

// Writes every seed manifest as manifest0, manifest1 and so on. It exits with 2 on wrong usage and
// 1 when any write failed, after trying them all.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_manifest_seeds FOLDER\n", stderr);
    return 2;
  }
  bool ok = true;
  const auto& seeds = kv::fuzz::SeedManifests();
  for (size_t i = 0; i < seeds.size(); ++i)
    ok &= kv::fuzz::WriteSeed(argv[1], "manifest" + std::to_string(i), seeds[i]);
  return ok ? 0 : 1;
}
