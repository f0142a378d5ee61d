// Fuzz target of the document and book reader: each input is opened as a
// document or book file (.fm) and as an XML import (.xml); what opens has its
// element tree printed and is saved, and the save must open again with the same
// tree and save to the same bytes, so nothing the reader takes in is lost or
// changed by the writer. An XML export of each document exercises that writer,
// and libxml2 must read what it wrote as well-formed XML.
#include <cstddef>
#include <cstdint>
#include <string>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "export_check.h"
#include "fuzz_run.h"

namespace {

// Open a file of the run off screen; 0 when it does not open.
F_ObjHandleT open(const std::string &path) {
  F_PropValsT params = F_ApiGetOpenDefaultParams();
  params.val[F_ApiGetPropIndex(&params, FS_MakeVisible)].propVal.u.ival = 0;
  F_ObjHandleT h = F_ApiOpen(path.c_str(), &params, nullptr);
  F_ApiDeallocatePropVals(&params);
  return h;
}

// Save a document or book in the file type given; true when it was saved.
bool save(F_ObjHandleT h, const std::string &path, IntT type) {
  F_PropValsT params = F_ApiGetSaveDefaultParams();
  params.val[F_ApiGetPropIndex(&params, FS_FileType)].propVal.u.ival = type;
  F_ObjHandleT saved = F_ApiSave(h, path.c_str(), &params, nullptr);
  F_ApiDeallocatePropVals(&params);
  return saved == h;
}

// Open `path`; when it opens, save it, reopen the save and save that again: the
// tree and the bytes must stay as they were.
void roundTrip(const std::string &path) {
  F_ObjHandleT h = open(path);
  if (!h) return;
  bool book = FO_KindOf(h) == FO_Book;
  std::string tree = fdk::host::elementTree(h);
  std::string first = book ? "C:\\first.book" : "C:\\first.fm",
              second = book ? "C:\\second.book" : "C:\\second.fm";
  if (!save(h, first, FV_SaveFmtBinary)) hbfuzz::finding(path + " opened but does not save");
  if (!book) save(h, "C:\\export.xml", FV_SaveFmtXml);
  F_ApiClose(h, FF_CLOSE_MODIFIED);

  F_ObjHandleT again = open(first);
  if (!again) hbfuzz::finding("the save of " + path + " does not open again");
  if (fdk::host::elementTree(again) != tree)
    hbfuzz::finding("the save of " + path + " reads as another tree");
  if (!save(again, second, FV_SaveFmtBinary))
    hbfuzz::finding("the reopened save of " + path + " does not save");
  F_ApiClose(again, FF_CLOSE_MODIFIED);
  if (hbfuzz::readFile(first) != hbfuzz::readFile(second))
    hbfuzz::finding("saving the reopened save of " + path + " gives other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  hbfuzz::checkEveryExport();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  for (const char *path : {"C:\\input.fm", "C:\\input.xml"}) {
    hbfuzz::Run run;
    hbfuzz::writeFile(path, data, size);
    roundTrip(path);
  }
  return 0;
}
