// A book update: page numbering carried on from component to component, and
// generated files (a table of contents and the like) rebuilt from the book.
// Components that are not open are opened off screen, updated, saved when
// changed and closed again; open ones keep their changes unsaved.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fdk/fdk_api.h>
#include <fdk/fdk_docs.h>
#include <fdk/fdk_kit.h>
#include <fdk/fdk_text.h>

#include "bookupdate.h"
#include "docs.h"
#include "state.h"
#include "text.h"

namespace fdk::model {

namespace {

using fdk::host::transcript;

// What the update needs of one document component.
struct Member {
  std::string path;
  int docType = FV_ComponentDocOrdinary;  // FP_ComponentDocType
  int regenerate = 1;
  F_ObjHandleT doc = 0;
  bool opened = false;  // opened by the update, closed again at its end
};

// Collect the book's document components depth-first, folders and groups
// included, as the book window lists them.
void collect(const std::vector<F_ObjHandleT> &level, std::vector<Member> &out) {
  for (F_ObjHandleT h : level) {
    auto *c = state().store.findAs<BookComponent>(h, FO_BookComponent);
    if (!c) continue;
    if (c->type == FV_ComponentFile) {
      Member p;
      p.path = c->name;
      p.docType = F_ApiGetInt(c->owner, h, FP_ComponentDocType);
      p.regenerate = F_ApiGetInt(c->owner, h, FP_ComponentFlag);
      out.push_back(std::move(p));
    }
    collect(c->children, out);
  }
}

// Find the open document of a path, or open it off screen; 0 when it cannot be
// opened (the update then passes the component over). An open that hands back
// a document open already (the same file under another name) leaves it as the
// user has it: only a document that was not open is saved and closed again.
F_ObjHandleT documentOf(Member &p) {
  for (F_ObjHandleT h : state().openDocs)
    if (auto *d = state().store.findAs<Document>(h, FO_Doc);
        d && !d->path.empty() && F_StrICmp(d->path.c_str(), p.path.c_str()) == 0)
      return h;
  const std::vector<F_ObjHandleT> before = state().openDocs;
  F_PropValsT params = F_ApiGetOpenDefaultParams();
  if (IntT i = F_ApiGetPropIndex(&params, FS_MakeVisible); i >= 0) params.val[i].propVal.u.ival = 0;
  F_PropValsT returned = {0, nullptr};
  F_ObjHandleT doc = F_ApiOpen(p.path.c_str(), &params, &returned);
  F_ApiDeallocatePropVals(&params);
  F_ApiDeallocatePropVals(&returned);
  if (doc && !state().store.findAs<Document>(doc, FO_Doc)) doc = 0;  // a book is no chapter
  p.opened = doc != 0 && std::find(before.begin(), before.end(), doc) == before.end();
  if (!doc) transcript().record("update-book-skipped", p.path + ": cannot be opened");
  return doc;
}

// Return the text of a paragraph.
std::string textOf(F_ObjHandleT doc, F_ObjHandleT pgf) {
  F_TextItemsT items = F_ApiGetText(doc, pgf, FTI_String);
  std::string text;
  for (UIntT i = 0; i < items.len; ++i)
    if (items.val[i].dataType == FTI_String && items.val[i].u.sdata) text += items.val[i].u.sdata;
  F_ApiDeallocateTextItems(&items);
  return text;
}

// Return the paragraphs of a document's main flow as (format, text), in order.
std::vector<std::pair<std::string, std::string>> mainFlowParagraphs(F_ObjHandleT doc) {
  std::vector<std::pair<std::string, std::string>> out;
  F_ObjHandleT flow = F_ApiGetId(0, doc, FP_MainFlowInDoc);
  F_ObjHandleT frame = F_ApiGetId(doc, flow, FP_FirstTextFrameInFlow);
  for (F_ObjHandleT p = F_ApiGetId(doc, frame, FP_FirstPgf); p; p = F_ApiGetId(doc, p, FP_NextPgfInFlow)) {
    StringT format = F_ApiGetString(doc, p, FP_Name);
    out.emplace_back(format ? format : "", textOf(doc, p));
    F_ApiDeallocateString(&format);
  }
  return out;
}

// Rebuild a generated file's main flow: for each paragraph of the ordinary
// components whose format F has a format "F" + "TOC" in the generated file, a
// paragraph of that format with the same text. A structured main flow loses
// its structure, as a regenerated file does.
void regenerate(Member &gen, const std::vector<Member> &members) {
  auto *doc = state().store.findAs<Document>(gen.doc, FO_Doc);
  auto *flow = doc ? state().store.findAs<Flow>(doc->mainFlow, FO_Flow) : nullptr;
  if (!flow) return;
  std::vector<std::pair<std::string, std::string>> entries;
  for (const Member &p : members) {
    if (!p.doc || p.docType != FV_ComponentDocOrdinary) continue;
    for (auto &[format, text] : mainFlowParagraphs(p.doc)) {
      std::string listed = format + "TOC";
      if (doc->named.count({FO_PgfFmt, listed})) entries.emplace_back(listed, text);
    }
  }
  if (flow->root) deleteOwned(flow->root);
  for (F_ObjHandleT fh : flow->frames)
    if (auto *frame = state().store.findAs<TextFrame>(fh, FO_TextFrame))
      for (F_ObjHandleT pgf : std::vector<F_ObjHandleT>(frame->paragraphs)) deleteOwned(pgf);
  for (const auto &[format, text] : entries) newParagraph(*doc, flow->handle(), format, text);
  structureChanged();
  doc->changed = true;
  transcript().record("regenerate", gen.path + " (" + std::to_string(entries.size()) + " entries)");
}

// Number the body pages of the book's documents on from one another.
void renumber(std::vector<Member> &members) {
  int32_t next = 1;
  for (Member &p : members) {
    auto *doc = state().store.findAs<Document>(p.doc, FO_Doc);
    if (!doc) continue;
    ensureLayout(*doc);
    if (doc->firstPageNumber != next) {
      doc->firstPageNumber = next;
      doc->changed = true;
    }
    next += static_cast<int32_t>(doc->bodyPages.size());
  }
}

}  // namespace

std::string componentsAsUpdated(const Book &book) {
  std::vector<Member> members;
  collect(book.components, members);
  std::string out;
  for (const Member &p : members) {
    size_t slash = p.path.find_last_of('\\');
    out += (out.empty() ? "" : ", ") + p.path.substr(slash == std::string::npos ? 0 : slash + 1) + " type " +
           std::to_string(p.docType) + " flag " + std::to_string(p.regenerate);
  }
  return out;
}

void updateBook(Book &book, bool generatedFiles, bool numbering) {
  std::vector<Member> members;
  collect(book.components, members);
  if (!generatedFiles && !numbering) return;
  for (Member &p : members) p.doc = documentOf(p);
  if (generatedFiles)
    for (Member &p : members)
      if (p.doc && p.docType != FV_ComponentDocOrdinary && p.regenerate) regenerate(p, members);
  if (numbering) renumber(members);
  for (Member &p : members) {
    if (!p.opened) continue;
    if (auto *d = state().store.findAs<Document>(p.doc, FO_Doc); d && d->changed) {
      F_PropValsT params = F_ApiGetSaveDefaultParams();
      F_PropValsT returned = {0, nullptr};
      F_ApiSave(p.doc, p.path.c_str(), &params, &returned);
      F_ApiDeallocatePropVals(&params);
      F_ApiDeallocatePropVals(&returned);
    }
    F_ApiClose(p.doc, FF_CLOSE_MODIFIED);
  }
}

}  // namespace fdk::model
