// The XPath engine as the differential test and the benchmark see it. Until the
// navigator is part of the engine, evaluation answers "not available" and the
// tests and benchmark rows that need it are skipped.
#include "engine_adapter.h"

#include "hb_xpath_compile.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_nodes.h"

namespace hb::xpathdiff {

bool engineAvailable() { return false; }

// Compile with the longest expression the plug-in's start-up allows.
int engineCompile(const std::string &expression) {
  hb_XPathSetMaxExprLength(512);
  return hb_XPathCompile(expression.c_str(), 0);
}

// Take every match. With the navigator this is: compile (engineCompile), put
// the sequence back to its start with parameters restored, and call
// hb_XPathFindNext(doc, context, sequence, 0) until it returns 0, reading each
// match's attribute index from the sequence's result; engineAvailable() then
// answers true.
std::optional<std::vector<Match>> engineMatches(F_ObjHandleT /*doc*/, F_ObjHandleT /*context*/,
                                                const std::string & /*expression*/) {
  return std::nullopt;
}

void engineRelease() { hb_XPathFreeNodes(); }

}  // namespace hb::xpathdiff
