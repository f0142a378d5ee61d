// One query taken a call per match on one generated document, for a profiler
// (valgrind --tool=callgrind --toggle-collect=hb_FindNextNodeWithXpath): the
// document is opened once and the query run the given number of times.
// Usage: hb_xpath_call_profile [elements [query [runs]]]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "docgen.h"
#include "engine_adapter.h"

// Open the generated document and print the matches of every run.
int main(int argc, char **argv) {
  int elements = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::string query = argc > 2 ? argv[2] : "/doc/sec/para";
  int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  fdk::host::reset();
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("hb_xpath_call_profile_" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "C");
  fdk::host::setFileRoot(root.string());
  std::ofstream(root / "C" / "generated.xml", std::ios::binary)
      << hb::xpathdiff::generatedDocument(1, elements);
  F_ObjHandleT doc = F_ApiOpen("C:\\generated.xml", nullptr, nullptr);
  std::filesystem::remove_all(root);
  if (!doc) {
    std::fprintf(stderr, "the stand-in cannot open the document\n");
    return 1;
  }
  for (int i = 0; i < runs; ++i) {
    auto found = hb::xpathdiff::engineMatches(doc, 0, query);
    std::printf("%zu matches\n", found ? found->size() : 0);
  }
  hb::xpathdiff::engineRelease();
  return 0;
}
