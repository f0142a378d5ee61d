// The one place where the differential test and the XPath benchmark call the
// XPath engine: compile an expression, and take every match of an expression on
// a stand-in document from a context element. Nothing else of the engine is
// called from those programs, so the engine's calls can change in one file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <fdk/fdk_types.h>

namespace hb::xpathdiff {

// One match: an element, or one of its attributes (the index in the order
// F_ApiGetAttributes lists them; -1 for the element itself).
struct Match {
  F_ObjHandleT element = 0;
  int attribute = -1;
  bool operator==(const Match &) const = default;
};

// Whether this build's engine evaluates expressions (the compiler alone does not).
bool engineAvailable();

// Compile an expression as the plug-in does (errors not reported). Returns the
// sequence number, or the compiler's error code (50099 and above), or 0.
int engineCompile(const std::string &expression);

// Every match of `expression` on `doc`, from `context` (0: a path that starts at
// the document), in the order the engine returns them. nullopt when the engine
// cannot evaluate in this build or the expression does not compile.
std::optional<std::vector<Match>> engineMatches(F_ObjHandleT doc, F_ObjHandleT context,
                                                const std::string &expression);

// The same matches taken in one pass, as the engine's own callers collect
// them (xpath_MatchAll: no caller code between its calls). nullopt as above.
std::optional<std::vector<Match>> engineMatchesInOnePass(F_ObjHandleT doc, F_ObjHandleT context,
                                                         const std::string &expression);

// Release what the engine holds between calls (its compiled expressions), so a
// test's leak check sees every block given back.
void engineRelease();

}  // namespace hb::xpathdiff
