// Fuzz target of the XPath compiler: each input is one expression (up to its
// first NUL), compiled into an empty node table with the error report on and a
// maximum length of 4096 bytes. The compiler must keep its promises: a sequence
// number whose tree is well formed and comes back from the cache, an error code
// that has a message and was reported once, or 0 for the pass limit; and a
// failure leaves the table exactly as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include <fdk/fdk.h>

#include "fuzz_run.h"
#include "hb_globals.h"
#include "hb_xpath_compile.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_report.h"

namespace {

// The longest expression accepted: beyond the plug-in's 512, so the scans over
// long texts are explored too.
constexpr IntT kMaxLength = 4096;

// Return the node at an index.
const hb_XPathNodeT &at(IntT i) { return hb_gXPathNodes[i]; }

// Check the links and the shape of every node of a compiled tree.
void checkTree(IntT sequence) {
  if (at(sequence).type != hb_XPATH_SEQUENCE || at(sequence).parent != 0)
    hbfuzz::finding("the sequence number names no SEQUENCE");
  if (!at(sequence).firstChild || at(sequence).firstChild != at(sequence).lastChild)
    hbfuzz::finding("a SEQUENCE without exactly one path");
  for (IntT i = sequence + 1; i < hb_gXPathNodeCount; ++i) {
    const hb_XPathNodeT &n = at(i);
    IntT count = 0;
    for (IntT c = n.firstChild, last = 0; c; last = c, c = at(c).nextSibling) {
      if (c <= sequence || c >= hb_gXPathNodeCount || at(c).parent != i || at(c).prevSibling != last)
        hbfuzz::finding("broken links below node " + std::to_string(i));
      ++count;
    }
    if (n.predicateOpen) hbfuzz::finding("a predicate left open at node " + std::to_string(i));
    bool shaped = true;
    switch (n.type) {
      case hb_XPATH_NODE_HANDLERS:
        shaped = count >= 1 && at(n.firstChild).type == hb_XPATH_NODE_HANDLER;
        break;
      case hb_XPATH_NODE_HANDLER:
        shaped = n.axis >= 1 && n.axis <= 22 && n.nodeTest &&
                 *n.nodeTest;  // no step matches untagged text by accident
        break;
      case hb_XPATH_PREDICATE:
        shaped = count == 1 || count == 2;
        break;
      case hb_XPATH_FN_POSITION:
      case hb_XPATH_FN_LAST:
      case hb_XPATH_LITERAL_INTEGER:
      case hb_XPATH_LITERAL_STRING:
        shaped = count == 0;
        break;
      case hb_XPATH_FN_NOT:
      case hb_XPATH_TERM:
        shaped = count == 1;
        break;
      case hb_XPATH_FN_CONTAINS:
      case hb_XPATH_FN_CONTAINS_CI:
      case hb_XPATH_FN_STARTS_WITH:
      case hb_XPATH_FN_STARTS_WITH_CI:
        shaped = count == 1 || count == 2;
        break;
      default:
        shaped = false;
    }
    if (!shaped)
      hbfuzz::finding("node " + std::to_string(i) + " of type " + std::to_string(n.type) + " is malformed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hbfuzz::Run run;
  std::string expression(reinterpret_cast<const char *>(data), size);
  expression.resize(expression.find('\0') == std::string::npos ? size : expression.find('\0'));
  hb_XPathResetTable();
  hb_XPathSetMaxExprLength(kMaxLength);
  hb_gXPathReportCount = 0;
  IntT nodes = hb_gXPathNodeCount;

  IntT result = hb_XPathCompile(expression.c_str(), 1);
  if (result == 0) {
    if (hb_gAbort || hb_gXPathReportCount) hbfuzz::finding("the pass limit raised an error");
  } else if (result >= hb_XPATH_ERR_FIRST) {
    if (!*hb_XPathErrorId(result)) hbfuzz::finding("error " + std::to_string(result) + " has no message");
    if (!hb_gAbort || hb_gXPathReportCount != 1 || hb_gXPathReportedCode != result)
      hbfuzz::finding("error " + std::to_string(result) + " was not reported once");
    if (hb_gXPathReportedColumn < -1 || hb_gXPathReportedColumn > static_cast<IntT>(expression.size()))
      hbfuzz::finding("error column " + std::to_string(hb_gXPathReportedColumn) + " outside the expression");
  } else {
    if (hb_gAbort || hb_gXPathReportCount) hbfuzz::finding("a compiled expression raised an error");
    checkTree(result);
    IntT compiled = hb_gXPathNodeCount;
    if (hb_XPathCompile(expression.c_str(), 1) != result || hb_gXPathNodeCount != compiled)
      hbfuzz::finding("the same text compiled again");
    hb_XPathDumpTree(nullptr, result);
  }
  if (result <= 0 || result >= hb_XPATH_ERR_FIRST) {
    if (hb_gXPathNodeCount != nodes) hbfuzz::finding("a failed compilation left nodes behind");
  }
  hb_XPathFreeNodes();
  return 0;
}
