// The stand-in client "Pathloom": element paths compiled and matched over the
// host's element trees (pathloom.cpp), and its answers to the plug-in's calls.
#pragma once

#include <optional>
#include <string>

#include <fdk/fdk_types.h>

namespace fdk::model {

struct StandInClient;

// The name the client answers to.
inline constexpr const char *kPathloom = "Pathloom";

// Return whether Pathloom can compile the path.
bool pathloomCompiles(const std::string &expression);
// Return the first element, in document order, that the path matches from the
// context element of the document; 0 when none matches, the path does not
// compile, or the context is not an element of that document.
F_ObjHandleT pathloomFirstMatch(const std::string &expression, F_ObjHandleT docId, F_ObjHandleT context);
// Answer a message to Pathloom (its behaviour as a stand-in client):
// "ParseXPath---PATH---ReportErrors" with the number of the compiled path (from
// 1; 0 when it does not compile), "FindNextNode---N---DOC---ELEMENT" with the
// first element path N matches from that element of that document (0 when
// none); any other message with the client's usual answer.
int pathloomAnswer(StandInClient &client, const std::string &text);

}  // namespace fdk::model
