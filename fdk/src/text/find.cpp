// The host's find: the next occurrence of a text in the flow that holds a
// location, paragraph by paragraph in document order (a table's title and cell
// paragraphs where the table stands). A match never spans two paragraphs, and the
// text is matched exactly (case counts); the host has no other find options.
#include <algorithm>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>
#include <fdk/fdk_text.h>

#include "state.h"
#include "text.h"

using fdk::host::escape;
using fdk::host::transcript;
using fdk::model::Document;
using fdk::model::fail;
using fdk::model::Paragraph;
using fdk::model::state;

namespace {

// The flow a paragraph of a document lies in (through its table or footnote), or 0.
F_ObjHandleT flowOf(Paragraph &p) {
  auto *frame = state().store.findAs<fdk::model::TextFrame>(fdk::model::frameOfParagraph(p), FO_TextFrame);
  return frame ? frame->flow : 0;
}

// The text parameter of a find list, or nullptr when it has none.
const char *findText(const F_PropValsT *params) {
  IntT i = params ? F_ApiGetPropIndex(params, FS_FindText) : -1;
  if (i < 0 || params->val[i].propVal.valType != FT_String) return nullptr;
  return params->val[i].propVal.u.sval;
}

// Whether a find list asks to go on from the flow's beginning (0 when not given).
bool wraps(const F_PropValsT *params) {
  IntT i = params ? F_ApiGetPropIndex(params, FS_FindWrap) : -1;
  return i >= 0 && params->val[i].propVal.valType == FT_Integer && params->val[i].propVal.u.ival != 0;
}

// The first match of `needle` in a paragraph's text that begins at character
// `from` or later and before character `before`; false when there is none.
bool matchIn(const Paragraph &p, const std::string &needle, int32_t from, int32_t before, F_TextRangeT &out) {
  const std::string text = fdk::model::paragraphText(p);
  size_t at = text.find(needle, fdk::model::byteIndex(text, from));
  if (at == std::string::npos) return false;
  int32_t beg = fdk::model::charLength(text.substr(0, at));
  if (beg >= before) return false;
  out = {{p.handle(), beg}, {p.handle(), beg + fdk::model::charLength(needle)}};
  return true;
}

}  // namespace

extern "C" {

F_TextRangeT F_ApiFind(F_ObjHandleT docId, const F_TextLocT *textLoc, const F_PropValsT *findParams) {
  Document *d = state().store.findAs<Document>(docId, FO_Doc);
  if (!d) return fail(FE_BadDocId, F_TextRangeT{});
  const char *text = findText(findParams);
  if (!textLoc || !text) return fail(FE_BadParameter, F_TextRangeT{});
  fdk::model::ensureText(*d);
  auto *start = state().store.findAs<Paragraph>(textLoc->objId, FO_Pgf);
  if (!start || start->owner != docId) return fail(FE_BadObjId, F_TextRangeT{});
  F_ObjHandleT flow = flowOf(*start);
  int32_t offset = std::clamp(textLoc->offset, 0, start->length);
  const std::string needle = text;
  // An empty text is found at once, where the search begins.
  F_TextRangeT found{{start->handle(), offset}, {start->handle(), offset}};
  bool hit = needle.empty();
  // From the location to the end of its flow, along the document's chain.
  for (F_ObjHandleT h = start->handle(); h && !hit; h = fdk::model::nextParagraphInDoc(*d, h)) {
    auto *p = state().store.findAs<Paragraph>(h, FO_Pgf);
    if (!p || flowOf(*p) != flow) continue;
    hit = matchIn(*p, needle, p == start ? offset : 0, p->length + 1, found);
  }
  // Then, when asked, from the flow's beginning up to the location.
  for (F_ObjHandleT h = wraps(findParams) ? fdk::model::firstParagraphInDoc(*d) : 0; h && !hit;
       h = h == start->handle() ? 0 : fdk::model::nextParagraphInDoc(*d, h)) {
    auto *p = state().store.findAs<Paragraph>(h, FO_Pgf);
    if (!p || flowOf(*p) != flow) continue;
    hit = matchIn(*p, needle, 0, p == start ? offset : p->length + 1, found);
  }
  std::string what = "\"" + escape(needle) + "\" -> ";
  if (!hit) {
    transcript().record("find", what + "not found");
    return fail(FE_NotFound, F_TextRangeT{});
  }
  transcript().record("find", what + std::to_string(found.beg.objId) + ":" +
                                  std::to_string(found.beg.offset) + "-" + std::to_string(found.end.offset));
  return found;
}

}  // extern "C"
