// What the room's file code shares: the host's own format, read (docfile.cpp)
// and written (docwrite.cpp), XML import (xmlimport.cpp) and XML export
// (xmlexport.cpp). The faults a reading throws, the nesting limit, object
// look-ups, the words of the host's format, and the calls that cross between
// the files. Only those four files include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include <fdk/fdk_api.h>

#include "docs.h"
#include "state.h"

namespace fdk::model {

// How deep elements and components may nest in a file; deeper files are refused
// rather than read by ever deeper recursion.
constexpr int kMaxDepth = 1000;

// A fault in a file: thrown while reading, turned into the message at the top,
// with the line of the file's text at `offset` when that is known.
struct Malformed {
  std::string what;
  ptrdiff_t offset = -1;
};
// The host ran out of handles while reading: the reading ends like a fault.
struct OutOfHandles {};

// The handle a builder made, or the end of the reading when it made none.
inline F_ObjHandleT made(F_ObjHandleT h) {
  if (!h) throw OutOfHandles{};
  return h;
}
template <class T>
T &made(T *obj) {
  if (!obj) throw OutOfHandles{};
  return *obj;
}

// Find the object `h` if it is of `kind`. Returns null otherwise.
template <class T>
T *find(F_ObjHandleT h, uint8_t kind) {
  return state().store.findAs<T>(h, kind);
}

// Refuse nesting deeper than kMaxDepth: throws Malformed.
inline void checkDepth(int depth) {
  if (depth > kMaxDepth)
    throw Malformed{"elements or components nest more than " + std::to_string(kMaxDepth) + " deep"};
}

// ------------------------------------------- the host's own format's words

// The version a document or book file's root names.
constexpr const char *kFormatVersion = "1";

// The kinds of format a document file keeps, by the word it names them with,
// in the order it writes them.
struct FormatKind {
  uint8_t kind;
  const char *name;
};
constexpr FormatKind kFormatKinds[] = {
    {FO_PgfFmt, "paragraph"}, {FO_CharFmt, "character"},      {FO_CondFmt, "condition"},
    {FO_Color, "colour"},     {FO_TblFmt, "table"},           {FO_XRefFmt, "cross-reference"},
    {FO_VarFmt, "variable"},  {FO_MarkerType, "marker-type"}, {FO_RulingFmt, "ruling"},
};

// Properties whose values are objects of the document (a colour, condition
// tags): a file names them, since handles do not outlive the session.
struct NamedValue {
  int num;
  uint8_t kind;
};
constexpr NamedValue kNamedValues[] = {{FP_TextColor, FO_Color}, {FP_InCond, FO_CondFmt}};

// Find the property `num` among kNamedValues. Returns null when it is none.
inline const NamedValue *namedValue(int num) {
  for (const NamedValue &n : kNamedValues)
    if (n.num == num) return &n;
  return nullptr;
}

// --------------------------------------------- the calls between the files

// Write `xml` as UTF-8 text, indented or (`indent` false) unbroken (docwrite.cpp).
std::string toText(const pugi::xml_document &xml, bool indent);

// Read the <fm-document> `root` of a host document file into `doc` (docfile.cpp).
// Throws Malformed or OutOfHandles; the caller deletes what was made then. XML
// import reads an application's template so.
void readDocument(pugi::xml_node root, Document &doc);

// Import the parsed XML file `xml` into `doc`, a new document (xmlimport.cpp).
// Throws Malformed or OutOfHandles as readDocument does.
void importXml(const pugi::xml_document &xml, Document &doc);

}  // namespace fdk::model
