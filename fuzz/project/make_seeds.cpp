// Writes the small seed corpora of the project fuzz targets:
// make_seeds DIR creates DIR/unpack, DIR/settings and DIR/preferences.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "package/pack_writer.h"

namespace {

// Write errors are not checked, so a seed that cannot be written is simply missing.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string List(const std::vector<std::string>& lines) {
  std::string text;
  // Each line ends in CR LF, including the last.
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds DIR\n");
    return 1;
  }
  const std::string dir = std::string(argv[1]) + "/";
  // The empty name makes DIR itself before its subfolders. mkdir results are ignored, so folders
  // that already exist are reused.
  for (const char* sub : {"", "unpack", "settings", "preferences"}) ::mkdir((dir + sub).c_str(), 0755);

  const std::vector<std::string> inis = {"[FileList]\r\nscenes\\Sea.KVP=1\r\nb.jpg=0\r\n",
                                         "[General]\r\nProductName=Sea\r\n[Default]\r\nSound=0\r\nDuration="
                                         "12\r\n[Advance]\r\nPreviewFile=p\\b.jpg\r\n",
                                         "[UI]\r\nUIFile=C:\\x\\KVGUI.wui\r\n"};
  const std::string settings = kv::PackBytes(inis);
  Write(dir + "settings/full", settings);
  // The same pack format holding one record, and then none.
  Write(dir + "settings/one", kv::PackBytes({inis[0]}));
  Write(dir + "settings/empty", kv::PackBytes({}));

  // The media list holds a name that climbs with "..\\", and its third media record is empty.
  const std::string list = List({"scenes\\Sea.KVP", "b.jpg", "..\\x.wav"});
  const std::string media = kv::PackBytes({"scene bytes", "picture", ""});
  // Text comes before the pack, so the reader must find where the pack starts; the records are
  // settings, list, media and a form text.
  Write(dir + "unpack/full",
        "program image" + kv::PackBytes({settings, list, media, "object MainWindow\r\nend\r\n"}));
  Write(dir + "unpack/no-media", "image" + kv::PackBytes({settings}));
  // This one has no leading text and five records, and its list names two files while its media
  // pack holds three.
  Write(dir + "unpack/more-records",
        kv::PackBytes({settings, List({"a", "b"}), kv::PackBytes({"1", "2", "3"}), "", "x"}));

  Write(dir + "preferences/full",
        "[Setting]\r\nImageSize=2\r\nImageMode=3\r\nSpeed=4\r\nSound=0\r\nMusic=1\r\nTransition="
        "1\r\nDuration=40\r\n"
        "DirectX=0\r\nDirectXQuality=2\r\nIndex=3\r\n");
  // It uses LF line ends and [Files] keys that are empty, non-numeric or out of range.
  Write(dir + "preferences/files", "[Setting]\nImageMode=2\n[Files]\n0=\nx=\n42=\n");
  // It uses lower-case names and out-of-range values.
  Write(dir + "preferences/odd", "[setting]\nimagesize=-1\nspeed=99\nSound=5\n");
  return 0;
}
