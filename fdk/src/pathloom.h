// The stand-in client "Pathloom": element paths compiled and matched over the
// host's element trees (pathloom.cpp), and its answers to the plug-in's calls.
#pragma once

#include <optional>
#include <string>

#include <fdk/fdk_types.h>

namespace fdk::model {

// The name the client answers to.
inline constexpr const char *kPathloom = "Pathloom";

// Return whether Pathloom can compile the path.
bool pathloomCompiles(const std::string &expression);
// Return the first element, in document order, that the path matches from the
// context element of the document; 0 when none matches, the path does not
// compile, or the context is not an element of that document.
F_ObjHandleT pathloomFirstMatch(const std::string &expression, F_ObjHandleT docId, F_ObjHandleT context);

}  // namespace fdk::model
