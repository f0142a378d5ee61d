// Fuzz target of the conversion table: each input's first line is the table's
// path as General Settings keeps it, and each further line a paragraph of the
// table's main flow ("FORMAT = TAG", "(root) = TAG"), written both where
// C:\Tables\conv.fm and the sample book's ConversionTable.fm are. Process Book
// then runs on the bundled sample book with the book update, regeneration and
// restructuring of every generated file: the plug-in looks for the table where
// the path leads and hands it to the Structure Generator, which reads its rules
// to give the regenerated table of contents its structure. Every file of the
// book must still open afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "bk_processrun.h"
#include "bk_settings.h"
#include "fuzz_run.h"
#include "hb_strings.h"

namespace {

const char kBook[] = "C:\\Books\\Sample\\sample.book";
const char *const kFiles[] = {"toc.fm", "intro.fm", "install.fm", "configure.fm", "tables.fm", "sample.book"};

hbfuzz::Files sample;

// A text as the content of an XML element: markup characters and control
// characters as references; a NUL, which no text may hold, left out.
std::string xmlText(const std::string &text) {
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u == 0) continue;
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (u < 0x20)
      out += "&#" + std::to_string(u) + ";";
    else
      out += c;
  }
  return out;
}

// Process Book's options: the update with every regenerated file restructured,
// closed files opened and everything saved. Nothing else in this target sets
// the record, so the rest stays as the first input found it.
void processBookOptions(const std::string &table) {
  ProcessBookParmsT &p = gProcessBookParms;
  hb_StrSet(&p.conversionTable, table.c_str());
  p.doBookUpdate = 1;
  p.regenerateFiles = 1;
  p.regenerationOption = 4;
  p.openClosedFiles = 1;
  p.closeOpenedFiles = 1;
  p.saveFiles = 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  sample = hbfuzz::readFiles(HB_EXAMPLES_DIR "/root");
  if (sample.empty()) hbfuzz::finding("cannot read the sample in examples/root");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hbfuzz::Run run;
  hbfuzz::placeFiles(sample);
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  if (F_ApiClientInit() != 0) hbfuzz::finding("the plug-in did not register");
  fdk::host::addStandInClient(BK_STRUCTURE_GENERATOR, 0);

  std::string input(reinterpret_cast<const char *>(data), size);
  size_t end = input.find('\n');
  std::string path = input.substr(0, end);
  std::string table =
      "<?xml version=\"1.0\"?>\n<fm-document version=\"1\"><formats><format kind=\"paragraph\" "
      "name=\"Body\"/></formats><pages><page kind=\"body\"/></pages><flow name=\"A\" main=\"yes\">";
  while (end != std::string::npos) {
    size_t next = input.find('\n', end + 1);
    table += "<paragraph format=\"Body\">" + xmlText(input.substr(end + 1, next - end - 1)) + "</paragraph>";
    end = next;
  }
  table += "</flow></fm-document>\n";
  for (const char *at : {"C:\\Tables\\conv.fm", "C:\\Books\\Sample\\ConversionTable.fm"})
    hbfuzz::writeFile(at, reinterpret_cast<const uint8_t *>(table.data()), table.size());

  processBookOptions(path);
  F_PropValsT params = F_ApiGetOpenDefaultParams();
  F_ObjHandleT book = F_ApiOpen(kBook, &params, nullptr);
  F_ApiDeallocatePropVals(&params);
  if (!book) hbfuzz::finding("the sample book does not open");
  RunProcessBook(book, 1);

  for (const char *name : kFiles) {
    std::string file = std::string("C:\\Books\\Sample\\") + name;
    if (fdk::host::openFileObject(file)) continue;
    params = F_ApiGetOpenDefaultParams();
    F_ObjHandleT h = F_ApiOpen(file.c_str(), &params, nullptr);
    F_ApiDeallocatePropVals(&params);
    if (!h) hbfuzz::finding(file + " does not open after Process Book");
  }
  return 0;
}
