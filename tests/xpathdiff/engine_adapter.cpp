// The XPath engine as the differential test and the benchmark see it.
#include "engine_adapter.h"

#include "hb_lists.h"
#include "hb_xpath_compile.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_navigator.h"
#include "hb_xpath_nodes.h"

namespace hb::xpathdiff {

bool engineAvailable() { return true; }

// Compile with the longest expression the plug-in's start-up allows.
int engineCompile(const std::string &expression) {
  hb_XPathSetMaxExprLength(512);
  return hb_XPathCompile(expression.c_str(), 0);
}

// Take every match: compile, put the sequence back to its start with the
// parameters restored, and ask for the next match until there is none.
std::optional<std::vector<Match>> engineMatches(F_ObjHandleT doc, F_ObjHandleT context,
                                                const std::string &expression) {
  int sequence = engineCompile(expression);
  if (sequence <= 0 || sequence >= 50099) return std::nullopt;
  hb_XPathResetSequence(sequence, 1);
  std::vector<Match> matches;
  for (;;) {
    F_ObjHandleT matchDoc = 0;
    IntT attribute = -1;
    F_ObjHandleT e = hb_FindNextNodeWithXpath(doc, sequence, context, 0, &matchDoc, &attribute);
    if (!e) break;
    matches.push_back({e, attribute});
  }
  return matches;
}

std::optional<std::vector<Match>> engineMatchesInOnePass(F_ObjHandleT doc, F_ObjHandleT context,
                                                         const std::string &expression) {
  int sequence = engineCompile(expression);
  if (sequence <= 0 || sequence >= 50099) return std::nullopt;
  hb_XPathResetSequence(sequence, 1);
  F_UIntsT elements = {0, nullptr}, attributes = {0, nullptr};
  xpath_MatchAll(doc, context, -1, sequence, 0, 0, &elements, &attributes, nullptr);
  std::vector<Match> matches;
  for (UIntT i = 0; i < elements.len; ++i)
    matches.push_back({elements.val[i], static_cast<int>(attributes.val[i])});
  hb_UIntsFree(&elements);
  hb_UIntsFree(&attributes);
  return matches;
}

void engineRelease() { hb_XPathFreeNodes(); }

}  // namespace hb::xpathdiff
