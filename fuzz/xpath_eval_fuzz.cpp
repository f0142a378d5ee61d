// Fuzz target of XPath evaluation: each input is an expression on its first
// line and, on the lines after it, parameters as name=value. The expression is
// evaluated on a small structured document (every flow, from the document level
// and from its root element, one match at a time and collected) and on the book
// that lists it with two chapters that are closed, so the steps that open files
// (fmchap::, fmfile::) open them. Every file lives in the run's temporary root.
//
// What must hold: a match is an element (or a flow) of an open document or book,
// with an attribute index inside the element's attributes; one iteration gives
// a match once; collecting in a document's main flow gives what iterating gives;
// and evaluation writes no file.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "fuzz_run.h"
#include "hb_elements.h"
#include "hb_globals.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_xpath_axes.h"
#include "hb_xpath_compile.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_navigator.h"
#include "hb_xpath_nodes.h"
#include "hb_xpath_report.h"

namespace {

// Matches one iteration may give before the target stops asking: far above
// what the fixtures hold, so a walk that repeats itself shows as a duplicate.
constexpr IntT kMaxIteration = 400;
constexpr size_t kMaxParameters = 8;

// Every file under the root with its size and time of change: evaluation
// reads, it never writes.
std::map<std::string, std::pair<uintmax_t, long long>> files() {
  std::map<std::string, std::pair<uintmax_t, long long>> out;
  std::error_code ec;
  std::filesystem::path root = fdk::host::fileRoot();
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st {};
    if (::stat(it->path().c_str(), &st) == 0)
      out[it->path().string()] = {static_cast<uintmax_t>(st.st_size),
                                  st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return out;
}

// Check one match of an expression.
void checkMatch(F_ObjHandleT element, F_ObjHandleT doc, IntT attribute) {
  IntT docKind = FO_KindOf(doc);
  if (docKind != FO_Doc && docKind != FO_Book)
    hbfuzz::finding("a match in " + std::to_string(doc) + ", no open document or book");
  IntT kind = FO_KindOf(element);
  if (kind != FO_Element && kind != FO_Flow) hbfuzz::finding("a match of kind " + std::to_string(kind));
  if (attribute >= 0) {
    if (kind != FO_Element) hbfuzz::finding("an attribute match on a flow");
    F_AttributesT attributes = F_ApiGetAttributes(doc, element);
    UIntT count = attributes.len;
    F_ApiDeallocateAttributes(&attributes);
    if (static_cast<UIntT>(attribute) >= count)
      hbfuzz::finding("attribute index " + std::to_string(attribute) + " of " + std::to_string(count));
  }
}

using Match = std::tuple<F_ObjHandleT, IntT, F_ObjHandleT>;  // element, attribute, document

// Iterate the sequence from the context (0: the flow's document level) and
// collect it the same way; in a document's main flow the two must agree.
void evaluate(F_ObjHandleT doc, F_ObjHandleT context, hb_XPathSeqT sequence, F_ObjHandleT scope) {
  std::set<Match> iterated;
  bool complete = false;
  if (scope != 2) {
    hb_XPathResetSequence(sequence, 0);
    for (IntT n = 0;; ++n) {
      if (n == kMaxIteration) break;
      F_ObjHandleT matchDoc = 0;
      IntT attribute = -1;
      F_ObjHandleT e = hb_FindNextNodeWithXpath(doc, sequence, context, scope, &matchDoc, &attribute);
      if (!e) {
        complete = true;
        break;
      }
      checkMatch(e, matchDoc, attribute);
      if (!iterated.insert({e, attribute, matchDoc}).second)
        hbfuzz::finding("a match came twice in one iteration: element " + std::to_string(e));
    }
  }
  F_UIntsT elements = {0, nullptr}, attributes = {0, nullptr}, docs = {0, nullptr};
  xpath_MatchAll(doc, context, -1, sequence, scope, kMaxIteration, &elements, &attributes, &docs);
  std::set<Match> collected;
  for (UIntT i = 0; i < elements.len; ++i) {
    checkMatch(elements.val[i], docs.val[i], static_cast<IntT>(attributes.val[i]));
    collected.insert({elements.val[i], static_cast<IntT>(attributes.val[i]), docs.val[i]});
  }
  hb_UIntsFree(&elements);
  hb_UIntsFree(&attributes);
  hb_UIntsFree(&docs);
  // Without a context only the axes that find their own start are evaluated
  // alike (docs/xpath.md): a path from the document level, fmbook::, fmfile::
  // and the flow axes.
  IntT axis = hb_XPathFirstAxis(sequence);
  bool ownStart = axis == hb_XPATH_AXIS_ROOT || axis == hb_XPATH_AXIS_FMBOOK ||
                  axis == hb_XPATH_AXIS_FMFILE ||
                  (axis >= hb_XPATH_AXIS_FLOW_ANY && axis <= hb_XPATH_AXIS_FLOW_REF);
  if (complete && scope == 0 && FO_KindOf(doc) == FO_Doc && (context || ownStart) && collected != iterated)
    hbfuzz::finding("collecting found " + std::to_string(collected.size()) + " matches, iterating " +
                    std::to_string(iterated.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  hb_XPathInit(0, 0, 0);  // its one-time work done before the first input, as before every other
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string text = hbfuzz::sourceFile(HB_FIXTURES_DIR "/text.fm"),
                           chapter = hbfuzz::sourceFile(HB_FIXTURES_DIR "/chapter.fm");
  hbfuzz::Run run;
  std::string input(reinterpret_cast<const char *>(data), size);
  size_t newline = input.find('\n');
  std::string expression = input.substr(0, newline);
  if (expression.find('\0') != std::string::npos) return 0;  // a C string ends there

  fdk::host::setClientDir("C:\\Plugins");
  hbfuzz::writeFile("C:\\Docs\\text.fm", text);
  hbfuzz::writeFile("C:\\Docs\\a.fm", chapter);
  hbfuzz::writeFile("C:\\Docs\\Part\\b.fm", chapter);
  hbfuzz::writeFile(
      "C:\\Docs\\manual.book",
      "<fm-book version=\"1\" root=\"Manual\"><component type=\"file\" path=\"text.fm\" element=\"Chapter\"/>"
      "<component type=\"file\" path=\"a.fm\" element=\"Chapter\"/>"
      "<component type=\"folder\" name=\"Part\"><component type=\"file\" path=\"Part\\b.fm\""
      " element=\"Chapter\"/></component></fm-book>");
  F_ObjHandleT doc = hbfuzz::openFile("C:\\Docs\\text.fm"), book = hbfuzz::openFile("C:\\Docs\\manual.book");
  if (!doc || !book) hbfuzz::finding("the fixtures did not open");
  const auto before = files();

  hb_XPathInit(0, 512, kMaxIteration);
  hb_XPathResetTable();
  hb_XPathClearParameters();
  hb_StringsFree(&hb_gXPathOpenedDocs);
  hb_XPathSetOpenFiles(1);
  hb_XPathSetUseEddDefaults(1);
  hb_XPathSetTextMax(hb_XPATH_DEFAULT_TEXT_MAX);
  hb_gAbort = 0;
  hb_gError = 0;

  size_t parameters = 0;
  for (size_t at = newline; at != std::string::npos && parameters < kMaxParameters; ++parameters) {
    size_t end = input.find('\n', at + 1);
    std::string line = input.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    at = end;
    size_t equals = line.find('=');
    if (equals == std::string::npos || line.find('\0') != std::string::npos) continue;
    hb_XPathSetParameter(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
  }

  hb_XPathSeqT sequence = hb_XPathCompile(expression.c_str(), 0);
  if (sequence > 0 && sequence < hb_XPATH_ERR_FIRST) {
    hb_XPathResetSequence(sequence, 1);
    F_StringsT undefined = {0, nullptr};
    hb_XPathSubstituteParameters(&undefined, sequence);
    hb_StringsFree(&undefined);
    F_ObjHandleT root = hb_GetRootElement(doc, "", 0);
    evaluate(doc, 0, sequence, 0);
    evaluate(doc, 0, sequence, 2);
    evaluate(doc, root, sequence, 0);
    evaluate(doc, F_ApiGetId(doc, root, FP_FirstChildElement), sequence, 0);
    evaluate(book, 0, sequence, 0);
    evaluate(book, F_ApiGetId(0, book, FP_HighestLevelElement), sequence, 0);
    F_StringsT values = {0, nullptr};
    hb_XPathGetValues(&values, doc, 0, 0, expression.c_str(), 0);
    hb_StringsFree(&values);
  }
  if (files() != before) hbfuzz::finding("evaluation changed a file");
  hb_XPathFreeNodes();
  hb_XPathClearParameters();
  hb_StringsFree(&hb_gXPathOpenedDocs);
  fdk::host::takeErrors();
  return 0;
}
