// The document model: creating documents, books and what they own, and the
// properties through which the plug-in reads and changes them.
#include "docs.h"
#include "edit.h"

#include <algorithm>

#include <fdk/fdk_api.h>
#include <fdk_host/host.h>

#include "state.h"
#include "text.h"

namespace fdk::model {

namespace {

// The place of an element as a script names it ("/Chapter/Section[2]/Para"),
// counting the siblings before it; only for notes a test asked for.
std::string elementPlace(F_ObjHandleT h) {
  // Starts at `h` and climbs through its parents, placing each ancestor's step in front of the
  // path built so far. The climb stops at the root, where the parent is 0, or at the first handle
  // that is not a live element.
  const Store &s = state().store;
  std::string out;
  for (F_ObjHandleT e = h; e; e = s.parentOf(e)) {
    auto *element = s.findAs<Element>(e, FO_Element);
    if (!element) break;
    std::string tag = elementTag(*element);
    // Counts the earlier siblings with the same tag, starting at 1. A sibling that is not an
    // element adds 0, because the false of the test converts to 0. For example, siblings Para,
    // Note, Para before a Para give n = 3, so the step is "Para[3]".
    int n = 1;
    for (F_ObjHandleT p = s.prevSiblingOf(e); p; p = s.prevSiblingOf(p)) {
      auto *sibling = s.findAs<Element>(p, FO_Element);
      n += sibling && elementTag(*sibling) == tag;
    }
    // The tag is escaped by the host. The position is written only when n > 1, so the first
    // element of a tag stands bare: "/Chapter/Section[2]/Para".
    out = "/" + fdk::host::escape(tag) + (n > 1 ? "[" + std::to_string(n) + "]" : "") + out;
  }
  return out;
}

// Every integer-like result travels as an int32_t Value. Handles (uint32_t) keep their bits
// through the cast, and a bool becomes 1 or 0.
Value toValue(int32_t v) { return Value{v}; }
Value toValue(uint32_t v) { return Value{static_cast<int32_t>(v)}; }
Value toValue(bool v) { return Value{int32_t{v ? 1 : 0}}; }
// Strings are moved into the Value, not copied a second time.
Value toValue(std::string v) { return Value{std::move(v)}; }

// A getter over an object of class T.
template <class T, class F>
std::function<Value(Object &, F_ObjHandleT)> get(F f) {
  // The handle argument is ignored, and the object is cast to T without a check. Such a getter may
  // only be registered on kinds whose objects really are T.
  return [f](Object &o, F_ObjHandleT) { return toValue(f(static_cast<T &>(o))); };
}

// A setter over an object of class T taking an integer (or id) value.
template <class T, class F>
std::function<int(Object &, F_ObjHandleT, const Value &)> setInt(F f) {
  // std::get throws std::bad_variant_access when the Value does not hold an int32_t. So setInt
  // fits only properties whose table type carries an integer or an id.
  return
      [f](Object &o, F_ObjHandleT, const Value &v) { return f(static_cast<T &>(o), std::get<int32_t>(v)); };
}

template <class T, class F>
std::function<int(Object &, F_ObjHandleT, const Value &)> setString(F f) {
  // The string counterpart of setInt: the Value must hold a std::string, or std::get throws.
  return [f](Object &o, F_ObjHandleT, const Value &v) {
    return f(static_cast<T &>(o), std::get<std::string>(v));
  };
}

// The first live handle of a list, and the live one after `h`.
F_ObjHandleT firstIn(const std::vector<F_ObjHandleT> &list) {
  // Lists may keep handles of deleted objects, and those are skipped here. An empty list, or one
  // whose handles are all dead, gives 0.
  for (F_ObjHandleT h : list)
    if (state().store.find(h)) return h;
  return 0;
}

// A walk along a chain asks for the handle after the one it was handed last:
// the search starts where that one stood (when it still stands there), so that
// walking a chain of n objects takes n steps, not n * n.
F_ObjHandleT nextIn(const std::vector<F_ObjHandleT> &list, F_ObjHandleT h) {
  // The cache is shared by every list and keyed by the list's address. It holds where the last
  // handle returned from that list stood.
  static const std::vector<F_ObjHandleT> *lastList = nullptr;
  static size_t lastAt = 0;
  // The fast path is taken only when the cached entry still holds `h`; any position holding `h`
  // serves. Otherwise a linear search runs. Walking [a, b, c]: next(a) searches and returns b,
  // caching index 1; next(b) finds b at 1 at once and returns c.
  auto pos = lastList == &list && lastAt < list.size() && list[lastAt] == h
                 ? list.begin() + static_cast<std::ptrdiff_t>(lastAt)
                 : std::find(list.begin(), list.end(), h);
  // When `h` is not in the list at all, the answer is 0, even if live handles follow elsewhere.
  if (pos == list.end()) return 0;
  // Dead handles after `h` are stepped over, so the chain reads as if they were gone.
  for (++pos; pos != list.end(); ++pos) {
    if (state().store.find(*pos)) {
      lastList = &list;
      // Caches the index of the handle returned, which is the one the next call will be handed.
      lastAt = static_cast<size_t>(pos - list.begin());
      return *pos;
    }
  }
  // At the chain's end the answer is 0, and the cache is left as it was.
  return 0;
}

template <class T>
T *find(F_ObjHandleT h, uint8_t kind) {
  return state().store.findAs<T>(h, kind);
}

// An element property's object, and a handle as the integer getters give it.
const Element &asElement(const Object &o) { return static_cast<const Element &>(o); }
// Handles go out to integer getters as the same bits in an int32_t.
int32_t asInt(F_ObjHandleT h) { return static_cast<int32_t>(h); }

FileObject *ownerOf(const Owned &o) {
  // The owner handle is assumed to name a document or a book, and the cast does not check this.
  // The result is null when the owner no longer lives.
  Object *owner = state().store.find(o.owner);
  return owner ? static_cast<FileObject *>(owner) : nullptr;
}

// The components of a book in depth-first order.
void flatten(const std::vector<F_ObjHandleT> &level, std::vector<F_ObjHandleT> &out) {
  // Lists components depth-first: each component, then its children, then its next sibling. For
  // example, [A[A1, A2], B] gives A, A1, A2, B.
  for (F_ObjHandleT h : level) {
    auto *c = find<BookComponent>(h, FO_BookComponent);
    // A handle that is not a live component is skipped together with everything it would have
    // held.
    if (!c) continue;
    out.push_back(h);
    flatten(c->children, out);
  }
}

const std::vector<F_ObjHandleT> &siblingsOf(const BookComponent &c) {
  static const std::vector<F_ObjHandleT> none;
  // A nested component's siblings are its parent's children; a top-level component's siblings are
  // the book's list.
  if (auto *parent = find<BookComponent>(c.parent, FO_BookComponent)) return parent->children;
  auto *book = find<Book>(c.owner, FO_Book);
  // A component with neither a parent nor a book gets the static empty list, so a reference can
  // always be returned.
  return book ? book->components : none;
}

// Make an open document or book the active one (on screen only).
int bringToFront(FileObject &f) {
  // Only a document or book on screen can come to the front; any other gets FE_BadParameter.
  if (!f.onScreen) return FE_BadParameter;
  focus(f);
  return 0;
}

int showOrHide(FileObject &f, int32_t v) {
  // Any nonzero value shows the object. Showing does not make it active.
  f.onScreen = v != 0;
  auto &s = state();
  // Hiding the active document or book clears the active slot, so no hidden object stays in front.
  if (!f.onScreen) {
    if (s.activeDoc == f.handle()) s.activeDoc = 0;
    if (s.activeBook == f.handle()) s.activeBook = 0;
  }
  return 0;
}

// A formats chain: the first of `kind` in its document, and the next one.
void formatChain(PropTable &t, uint8_t kind, int firstProp, int nextProp) {
  // The lambda captures `kind`, so each registration reads its own list in `formats`.
  t.computed(FO_Doc, firstProp, FT_Id,
             get<Document>([kind](Document &d) { return firstIn(d.formats[kind]); }));
  // A zero nextProp registers only the first of the chain. The paragraph and character formats
  // below are registered this way.
  if (nextProp) {
    t.computed(kind, nextProp, FT_Id, get<Format>([](Format &f) {
                 // The next format is looked up in its owner's list of the same kind, and is 0
                 // when the owner is gone.
                 FileObject *doc = ownerOf(f);
                 return doc ? nextIn(doc->formats[f.kind()], f.handle()) : 0u;
               }));
  }
}

void registerSession(PropTable &t) {
  t.computed(
      FO_Session, FP_ActiveDoc, FT_Id, [](Object &, F_ObjHandleT) { return toValue(state().activeDoc); },
      [](Object &, F_ObjHandleT, const Value &v) {
        // The value arrives as an int32_t and is turned back into a handle.
        auto h = static_cast<F_ObjHandleT>(std::get<int32_t>(v));
        // 0 clears the active document and leaves the active book alone; the comma expression
        // assigns and then returns 0.
        if (!h) return (state().activeDoc = 0), 0;
        auto *d = find<Document>(h, FO_Doc);
        // A handle that is not a live document gives FE_BadObjId. A live one must pass
        // bringToFront, so it has to be on screen.
        return d ? bringToFront(*d) : int{FE_BadObjId};
      });
  t.computed(
      FO_Session, FP_ActiveBook, FT_Id, [](Object &, F_ObjHandleT) { return toValue(state().activeBook); },
      [](Object &, F_ObjHandleT, const Value &v) {
        auto h = static_cast<F_ObjHandleT>(std::get<int32_t>(v));
        // The book counterpart of the active-document setter: 0 clears, and any other handle must
        // be a live book on screen.
        if (!h) return (state().activeBook = 0), 0;
        auto *b = find<Book>(h, FO_Book);
        return b ? bringToFront(*b) : int{FE_BadObjId};
      });
  // The first open document or book is the first of the session's list that still lives.
  t.computed(FO_Session, FP_FirstOpenDoc, FT_Id,
             [](Object &, F_ObjHandleT) { return toValue(firstIn(state().openDocs)); });
  t.computed(FO_Session, FP_FirstOpenBook, FT_Id,
             [](Object &, F_ObjHandleT) { return toValue(firstIn(state().openBooks)); });
  t.computed(FO_Session, FP_HostHomeDir, FT_String,
             [](Object &, F_ObjHandleT) { return toValue(state().fmHome); });
  // The host's language (1 English) and view, and three values the host keeps.
  t.stored(FO_Session, FP_Language, FT_Integer, int32_t{1});
  // The view is only kept and reported; nothing here reads it back.
  t.stored(FO_Session, FP_CurrentView, FT_String, std::string("WYSIWYG View"));
  // These three are registered without an initial value.
  for (int num : {FP_SessionValue2, FP_SessionValue1, FP_SessionValue3})
    t.stored(FO_Session, num, FT_Integer);
}

void registerFileObject(PropTable &t, uint8_t kind) {
  // Name has no setter: it is the file's path as opened or made.
  t.computed(kind, FP_Name, FT_String, get<FileObject>([](FileObject &f) { return f.path; }));
  // The label (title) can be set to any string, and setting it always succeeds.
  t.computed(kind, FP_Label, FT_String, get<FileObject>([](FileObject &f) { return f.title; }),
             setString<FileObject>([](FileObject &f, const std::string &v) { return f.title = v, 0; }));
  // Writes go through showOrHide, which also clears the active slot on hiding.
  t.computed(kind, FP_IsOnScreen, FT_Integer, get<FileObject>([](FileObject &f) { return f.onScreen; }),
             setInt<FileObject>(showOrHide));
  t.computed(kind, FP_IsInFront, FT_Integer, get<FileObject>([](FileObject &f) {
               // In front means being the active document or the active book.
               return f.handle() == state().activeDoc || f.handle() == state().activeBook;
             }),
             setInt<FileObject>([](FileObject &f, int32_t v) { return v ? bringToFront(f) : 0; }));
  // Every document and book starts with the window at 40, 40, 900 wide and 700 high, kept per
  // object.
  for (int num : {FP_WindowX, FP_WindowY}) t.stored(kind, num, FT_Integer, int32_t{40});
  t.stored(kind, FP_WindowWidth, FT_Integer, int32_t{900});
  t.stored(kind, FP_WindowHeight, FT_Integer, int32_t{700});
  // Element definitions are held by documents and books alike, so this is registered for both
  // kinds.
  t.computed(kind, FP_FirstElementDefInDoc, FT_Id,
             get<FileObject>([](FileObject &f) { return firstIn(f.elementDefs); }));
}

void registerDocument(PropTable &t) {
  // Documents take the file-object properties first, then their own.
  registerFileObject(t, FO_Doc);
  t.computed(FO_Doc, FP_NextOpenDoc, FT_Id,
             get<Document>([](Document &d) { return nextIn(state().openDocs, d.handle()); }));
  t.computed(FO_Doc, FP_FirstFlowInDoc, FT_Id, get<Document>([](Document &d) { return firstIn(d.flows); }));
  // The main flow is reported as stored, without a liveness check; deleteOwned keeps it current.
  t.computed(FO_Doc, FP_MainFlowInDoc, FT_Id, get<Document>([](Document &d) { return d.mainFlow; }));
  t.computed(FO_Doc, FP_FirstBodyPageInDoc, FT_Id,
             get<Document>([](Document &d) { return firstIn(d.bodyPages); }));
  t.computed(FO_Doc, FP_FirstMasterPageInDoc, FT_Id,
             get<Document>([](Document &d) { return firstIn(d.masterPages); }));
  // Paragraph and character formats have a first-in-document property only (nextProp 0).
  formatChain(t, FO_PgfFmt, FP_FirstPgfFmtInDoc, 0);
  formatChain(t, FO_CharFmt, FP_FirstCharFmtInDoc, 0);
  formatChain(t, FO_CondFmt, FP_FirstCondFmtInDoc, FP_NextCondFmtInDoc);
  formatChain(t, FO_TblFmt, FP_FirstTblFmtInDoc, FP_NextTblFmtInDoc);
  formatChain(t, FO_XRefFmt, FP_FirstXRefFmtInDoc, FP_NextXRefFmtInDoc);
  formatChain(t, FO_Color, FP_FirstColorInDoc, FP_NextColorInDoc);
  formatChain(t, FO_VarFmt, FP_FirstVarFmtInDoc, FP_NextVarFmtInDoc);
  // Cross-references in document order.
  t.computed(FO_Doc, FP_FirstXRefInDoc, FT_Id, get<Document>([](Document &d) { return firstIn(d.xrefs); }));
  // The next cross-reference comes from its owner document's xrefs list, in the order they were
  // made there.
  t.computed(FO_XRef, FP_NextXRefInDoc, FT_Id, get<Owned>([](Owned &x) {
               auto *d = find<Document>(x.owner, FO_Doc);
               return d ? nextIn(d->xrefs, x.handle()) : 0u;
             }));
  // newXRef writes a path straight into this slot; other cross-references keep the empty default.
  t.stored(FO_XRef, FP_XRefFile, FT_String, std::string());
  // Display and editing settings the host keeps for the plug-in.
  for (int num : {FP_ReportViewFlag, FP_ShowAllConditions, FP_ShowBorders, FP_ShowRulers, FP_ShowTextSymbols,
                  FP_ElementBoundaryDisplay})
    t.stored(FO_Doc, num, FT_Integer);
  // Two settings default to on (1); the ones in the loop above start with no value.
  t.stored(FO_Doc, FP_NewElemAttrEditing, FT_Integer, int32_t{1});
  t.stored(FO_Doc, FP_ShowCondIndicators, FT_Integer, int32_t{1});
  // 0x10000 is 65536, one whole unit in the 16.16 fixed point that metric values use.
  t.stored(FO_Doc, FP_Zoom, FT_Metric, int32_t{0x10000});  // 100 %
  t.stored(FO_Doc, FP_XmpMetadata, FT_String, std::string());
}

void registerFormats(PropTable &t) {
  // The name is read-only for these kinds. Renaming is offered only for element definitions.
  for (uint8_t kind : {uint8_t{FO_XRefFmt}, uint8_t{FO_VarFmt}, uint8_t{FO_PgfFmt}, uint8_t{FO_CharFmt},
                       uint8_t{FO_CondFmt}, uint8_t{FO_Color}, uint8_t{FO_TblFmt}, uint8_t{FO_MarkerType},
                       uint8_t{FO_MasterPage}, uint8_t{FO_RefPage}, uint8_t{FO_HiddenPage}})
    t.computed(kind, FP_Name, FT_String, get<Object>([](Object &o) { return o.name; }));
  // A table format's tag is its name under a second property number.
  t.computed(FO_TblFmt, FP_TblTag, FT_String, get<Object>([](Object &o) { return o.name; }));
  // A new condition is shown until a client says otherwise.
  t.stored(FO_CondFmt, FP_CondFmtIsShown, FT_Integer, int32_t{1});
  t.stored(FO_VarFmt, FP_Fmt, FT_String, std::string());
  // A variable format is a user variable unless a client sets this to 1.
  t.stored(FO_VarFmt, FP_SystemVar, FT_Integer);  // 1 for a system variable
  t.stored(FO_XRefFmt, FP_Fmt, FT_String, std::string());
  // What applying a paragraph or character format sets (F_ApiGetProps of the
  // format, then F_ApiSetProps or F_ApiSetTextProps): a paragraph format's name
  // (FP_Name) and start; a character format's tag and colour.
  t.stored(FO_PgfFmt, FP_PgfStart, FT_Integer);
  // A character format's tag reads its name; there is no setter.
  t.computed(FO_CharFmt, FP_CharTag, FT_String, get<Object>([](Object &o) { return o.name; }));
  // The colour is an id, a handle of the same session.
  t.stored(FO_CharFmt, FP_TextColor, FT_Id);
  for (uint8_t kind : {uint8_t{FO_BodyPage}, uint8_t{FO_MasterPage}, uint8_t{FO_RefPage}}) {
    // Handles for body, master and reference pages. Hidden pages get no next-page property here.
    t.computed(kind, FP_PageNext, FT_Id, get<Page>([](Page &p) -> F_ObjHandleT {
                 auto *d = find<Document>(p.owner, FO_Doc);
                 if (!d) return 0;
                 // Layout may add body pages for text that runs on, so it runs before the list is
                 // read.
                 ensureLayout(*d);  // the text may run onto pages made for it
                 auto &list = p.kind() == FO_BodyPage     ? d->bodyPages
                              : p.kind() == FO_MasterPage ? d->masterPages
                                                          : d->refPages;
                 return nextIn(list, p.handle());
               }));
  }
  // A body page names its master page by a string. Any string is accepted, and none is checked
  // against the master pages.
  t.computed(FO_BodyPage, FP_MasterPage, FT_String, get<Page>([](Page &p) { return p.master; }),
             setString<Page>([](Page &p, const std::string &v) { return p.master = v, 0; }));
}

void registerFlowsAndText(PropTable &t) {
  // A flow's name has no setter.
  t.computed(FO_Flow, FP_Name, FT_String, get<Object>([](Object &o) { return o.name; }));
  t.computed(FO_Flow, FP_NextFlowInDoc, FT_Id, get<Flow>([](Flow &f) {
               auto *d = find<Document>(f.owner, FO_Doc);
               return d ? nextIn(d->flows, f.handle()) : 0u;
             }));
  t.computed(FO_Flow, FP_FirstTextFrameInFlow, FT_Id, get<Flow>([](Flow &f) {
               // Layout of this flow runs before its frames are read, since layout may add frames.
               if (auto *d = find<Document>(f.owner, FO_Doc)) ensureLayoutOf(*d, f.handle());
               return firstIn(f.frames);
             }));
  // The root element is 0 for a flow without structure.
  t.computed(FO_Flow, FP_HighestLevelElement, FT_Id, get<Flow>([](Flow &f) { return f.root; }));
  t.computed(FO_TextFrame, FP_Flow, FT_Id, get<TextFrame>([](TextFrame &f) { return f.flow; }));
  t.computed(FO_TextFrame, FP_NextTextFrameInFlow, FT_Id, get<TextFrame>([](TextFrame &f) {
               // Layout runs before the next frame is asked for, so that frames made for text
               // running on are in the list.
               if (auto *d = find<Document>(f.owner, FO_Doc)) ensureLayoutOf(*d, f.handle());
               auto *flow = find<Flow>(f.flow, FO_Flow);
               return flow ? nextIn(flow->frames, f.handle()) : 0u;
             }));
  // A frame's first paragraph may be one running on into it from the frame before.
  t.computed(FO_TextFrame, FP_FirstPgf, FT_Id, get<TextFrame>([](TextFrame &f) {
               if (auto *d = find<Document>(f.owner, FO_Doc)) ensureLayoutOf(*d, f.handle());
               // A paragraph running on from the frame before counts as this frame's first; only
               // when there is none does the frame's own list answer.
               F_ObjHandleT running = paragraphRunningInto(f);
               return running ? running : firstIn(f.paragraphs);
             }));
  // A paragraph's Name is its format tag. Setting it takes any string and checks it against no
  // paragraph format.
  t.computed(FO_Pgf, FP_Name, FT_String, get<Paragraph>([](Paragraph &p) { return p.format; }),
             setString<Paragraph>([](Paragraph &p, const std::string &v) { return p.format = v, 0; }));
  t.computed(FO_Pgf, FP_InTextFrame, FT_Id, get<Paragraph>([](Paragraph &p) { return frameOfParagraph(p); }));
  // Change bar, marked and start are kept as plain integers.
  for (int num : {FP_ChangeBar, FP_PgfMarked, FP_PgfStart}) t.stored(FO_Pgf, num, FT_Integer);
}

void registerElements(PropTable &t) {
  // The tag. A new name moves the definition in its owner's named objects, so
  // that a look-up by the new name finds it and one by the old name nothing; a
  // name that is empty or already another definition's is refused (FE_BadName).
  PropDesc &defName = t.computedText(FO_ElementDef, FP_Name, [](const Object &o) { return &o.name; });
  // Checks run in this order. An empty name is refused. The same name returns 0 without marking
  // the file changed. A name held by another live definition is refused. A name entry that points
  // to a deleted definition is simply overwritten.
  defName.set = setString<ElementDef>([](ElementDef &d, const std::string &v) {
    if (v.empty()) return int{FE_BadName};
    if (v == d.name) return 0;
    if (FileObject *f = ownerOf(d)) {
      auto taken = f->named.find({FO_ElementDef, v});
      if (taken != f->named.end() && state().store.find(taken->second)) return int{FE_BadName};
      // The old name's entry is erased only when it maps to this very definition, so another
      // definition's entry is never dropped.
      if (auto old = f->named.find({FO_ElementDef, d.name});
          old != f->named.end() && old->second == d.handle())
        f->named.erase(old);
      f->named[{FO_ElementDef, v}] = d.handle();
      // Renaming a definition changes the file, so it must be saved.
      f->changed = true;
    }
    // A definition whose owner is gone still takes the new name, but no look-up table changes.
    d.name = v;
    structureChanged();
    return 0;
  });
  // The descriptor is marked writable here, after the setter has been attached.
  defName.readOnly = false;
  t.computed(FO_ElementDef, FP_NextElementDefInDoc, FT_Id, get<ElementDef>([](ElementDef &d) {
               FileObject *f = ownerOf(d);
               return f ? nextIn(f->elementDefs, d.handle()) : 0u;
             }));
  // The definition's type is reported as stored.
  t.computed(FO_ElementDef, FP_ElementDefType, FT_Integer,
             get<ElementDef>([](ElementDef &d) { return d.elementType; }));

  // Setting the definition retags the element (or formats it again with the same one).
  // The tree's reads are the store's entries, read by the handle alone (the
  // XPath engine's inner loop).
  t.computedById(
      FO_Element, FP_ElementDef, FT_Id, [](F_ObjHandleT h) { return asInt(state().store.defOf(h)); },
      setInt<Element>([](Element &e, int32_t v) {
        // The new definition must be a live definition of the element's own document or book;
        // anything else gives FE_BadObjId.
        auto *def = find<ElementDef>(static_cast<F_ObjHandleT>(v), FO_ElementDef);
        if (!def || def->owner != e.owner) return int{FE_BadObjId};
        // Only the definition changes. The element's text and children stay, and the bumped
        // generation tells readers that the structure moved.
        e.def = def->handle();
        structureChanged();
        if (FileObject *f = ownerOf(e)) f->changed = true;
        return 0;
      }));
  // Each tree step reads the store by handle alone, and is 0 where there is no such neighbour.
  t.computedById(FO_Element, FP_ParentElement, FT_Id,
                 [](F_ObjHandleT h) { return asInt(state().store.parentOf(h)); });
  t.computedById(FO_Element, FP_FirstChildElement, FT_Id,
                 [](F_ObjHandleT h) { return asInt(state().store.firstChildOf(h)); });
  t.computedById(FO_Element, FP_LastChildElement, FT_Id,
                 [](F_ObjHandleT h) { return asInt(state().store.lastChildOf(h)); });
  t.computedById(FO_Element, FP_PrevSiblingElement, FT_Id,
                 [](F_ObjHandleT h) { return asInt(state().store.prevSiblingOf(h)); });
  t.computedById(FO_Element, FP_NextSiblingElement, FT_Id,
                 [](F_ObjHandleT h) { return asInt(state().store.nextSiblingOf(h)); });
  // The Structure View's display of an element; each write is noted when asked.
  for (auto [num, initial] : {std::pair{int{FP_ElementIsCollapsed}, 0}, {int{FP_AttrDisplay}, 3}}) {
    // The stored property's plain setter is replaced. The lambda copies the property number and
    // the slot, since the loop's variables do not outlive the loop.
    PropDesc &display = t.stored(FO_Element, num, FT_Integer, int32_t{initial});
    display.set = [property = num, slot = display.slot](Object &o, F_ObjHandleT, const Value &v) {
      // Only when a test asked for notes is a line recorded, such as "/Chapter/Para[2] <property>
      // := 1".
      if (state().noteDisplayWrites)
        fdk::host::transcript().record("element-display", elementPlace(o.handle()) + " " +
                                                              std::to_string(property) +
                                                              " := " + std::to_string(std::get<int32_t>(v)));
      // The value is written whether or not it was noted, and the write always succeeds.
      o.setSlot(slot, v);
      return 0;
    };
  }
  // An element without a live definition reports type 1.
  t.computedInt(FO_Element, FP_ElementType, FT_Integer, [](const Object &o) {
    auto *def = find<ElementDef>(asElement(o).def, FO_ElementDef);
    return def ? def->elementType : 1;
  });
  // The book component an element stands for, as stored.
  t.computed(FO_Element, FP_BookComponent, FT_Id, get<Element>([](Element &e) { return e.component; }));
  t.stored(FO_Element, FP_TagSuffix, FT_String, std::string());
  t.stored(FO_Element, FP_UserString, FT_String, std::string());  // the client's own; saved and copied
  // Unique numbers: they stay with the object and are saved with it.
  for (uint8_t kind :
       {uint8_t{FO_Element}, uint8_t{FO_Pgf}, uint8_t{FO_Marker}, uint8_t{FO_XRef}, uint8_t{FO_Var}})
    t.computedInt(kind, FP_Unique, FT_Integer,
                  [](const Object &o) { return static_cast<const Owned &>(o).unique; });
  // Objects a client can flag: a document's paragraphs, markers, elements, tables
  // and graphics, in the order they were made; the flag is only kept.
  static const uint8_t flaggable[] = {FO_Pgf, FO_Marker, FO_Element, FO_XRef, FO_Var,    FO_Tbl,
                                      FO_Row, FO_Cell,   FO_Inset,   FO_Line, FO_AFrame, FO_Rectangle};
  // A handle counts when its object still lives and its kind, read from the handle, is among those
  // listed.
  auto isFlaggable = [](F_ObjHandleT h) {
    return state().store.find(h) &&
           std::find(std::begin(flaggable), std::end(flaggable), FO_KindOf(h)) != std::end(flaggable);
  };
  // Scans the document's owned list from index `from`, in the order the objects were made, and
  // returns 0 when no flaggable object is left.
  auto flaggableFrom = [=](const FileObject &doc, size_t from) {
    for (size_t i = from; i < doc.owned.size(); ++i)
      if (isFlaggable(doc.owned[i])) return doc.owned[i];
    return F_ObjHandleT{0};
  };
  // The first flaggable object scans the owned list from its start.
  t.computed(FO_Doc, FP_FirstFlaggableInDoc, FT_Id,
             [=](Object &o, F_ObjHandleT) { return toValue(flaggableFrom(static_cast<Document &>(o), 0)); });
  // Each flaggable kind gets a client flag with no initial value, and a next-flaggable property.
  for (uint8_t kind : flaggable) {
    t.stored(kind, FP_ClientFlag, FT_Integer);
    // Finds the object in its document's owned list, then scans on from the next index. With owned
    // [pgf1, flow, pgf2], the next after pgf1 skips the flow and gives pgf2.
    t.computed(kind, FP_NextFlaggable, FT_Id, [=](Object &o, F_ObjHandleT) {
      auto *doc = find<Document>(static_cast<Owned &>(o).owner, FO_Doc);
      // An object whose owner is not a live document, or that is missing from its owned list, has
      // no next.
      if (!doc) return toValue(F_ObjHandleT{0});
      auto it = std::find(doc->owned.begin(), doc->owned.end(), o.handle());
      return toValue(it == doc->owned.end()
                         ? F_ObjHandleT{0}
                         : flaggableFrom(*doc, static_cast<size_t>(it - doc->owned.begin()) + 1));
    });
  }
  // Markers: their text and marker type (a marker type of the same document, or 0).
  t.computed(FO_Marker, FP_MarkerText, FT_String, get<Marker>([](Marker &m) { return m.text; }),
             setString<Marker>([](Marker &m, const std::string &v) {
               // A new marker text marks its file as changed.
               m.text = v;
               if (FileObject *f = ownerOf(m)) f->changed = true;
               return 0;
             }));
  // A type that has been deleted, or that is not a marker type, reads as 0.
  t.computed(FO_Marker, FP_MarkerTypeId, FT_Id,
             get<Marker>([](Marker &m) { return find<Format>(m.type, FO_MarkerType) ? m.type : 0u; }),
             setInt<Marker>([](Marker &m, int32_t v) {
               // 0 clears the type. Any other value must be a live marker type of the marker's own
               // document, or FE_BadObjId comes back.
               auto h = static_cast<F_ObjHandleT>(v);
               auto *type = find<Format>(h, FO_MarkerType);
               if (h && (!type || type->owner != m.owner)) return int{FE_BadObjId};
               m.type = h;
               if (FileObject *f = ownerOf(m)) f->changed = true;
               return 0;
             }));
  // The element a marker stands for, as stored.
  t.computed(FO_Marker, FP_Element, FT_Id, get<Marker>([](Marker &m) { return m.element; }));
  // Cross-references: their format (a cross-reference format of the document,
  // or 0) and source text; variables and cross-references: their element.
  t.computed(FO_XRef, FP_XRefFmt, FT_Id,
             get<XRef>([](XRef &x) { return find<Format>(x.format, FO_XRefFmt) ? x.format : 0u; }),
             setInt<XRef>([](XRef &x, int32_t v) {
               // 0 clears the format. Any other value must be a live cross-reference format of the
               // same document.
               auto h = static_cast<F_ObjHandleT>(v);
               auto *format = find<Format>(h, FO_XRefFmt);
               if (h && (!format || format->owner != x.owner)) return int{FE_BadObjId};
               x.format = h;
               if (FileObject *f = ownerOf(x)) f->changed = true;
               return 0;
             }));
  // A new source text marks its file as changed.
  t.computed(FO_XRef, FP_XRefSrcText, FT_String, get<XRef>([](XRef &x) { return x.source; }),
             setString<XRef>([](XRef &x, const std::string &v) {
               x.source = v;
               if (FileObject *f = ownerOf(x)) f->changed = true;
               return 0;
             }));
  // The element a cross-reference stands for, as stored.
  t.computed(FO_XRef, FP_Element, FT_Id, get<XRef>([](XRef &x) { return x.element; }));
  // Client text insets: locked (1) once made, and the client's query.
  t.stored(FO_TiClient, FP_ClientFlag, FT_Integer, int32_t{1});
  // The client's name, type and source are kept as strings, empty until set.
  for (int num : {FP_TiClientName, FP_TiClientType, FP_TiClientSource})
    t.stored(FO_TiClient, num, FT_String, std::string());
  // The element a variable stands for, as stored.
  t.computed(FO_Var, FP_Element, FT_Id, get<Var>([](Var &v) { return v.element; }));
  // A variable's name: the variable format it is shown in.
  t.computed(FO_Var, FP_Name, FT_String, get<Var>([](Var &v) { return v.format; }),
             setString<Var>([](Var &v, const std::string &name) {
               // Any name is taken, with no check against the document's variable formats.
               v.format = name;
               if (FileObject *f = ownerOf(v)) f->changed = true;
               return 0;
             }));
  // Objects listed with an element, and their flag: the host lists none.
  t.computed(FO_Element, FP_ListedObjects, FT_Ints,
             [](Object &, F_ObjHandleT) { return Value{std::vector<int32_t>{}}; });
}

void registerBooks(PropTable &t) {
  // Books take the file-object properties first, then their own.
  registerFileObject(t, FO_Book);
  t.computed(FO_Book, FP_NextOpenBook, FT_Id,
             get<Book>([](Book &b) { return nextIn(state().openBooks, b.handle()); }));
  t.computed(FO_Book, FP_FirstComponentInBook, FT_Id,
             get<Book>([](Book &b) { return firstIn(b.components); }));
  // The book's root element, as stored.
  t.computed(FO_Book, FP_HighestLevelElement, FT_Id, get<Book>([](Book &b) { return b.root; }));

  // A component's Name is its document path.
  t.computed(FO_BookComponent, FP_Name, FT_String, get<Object>([](Object &o) { return o.name; }),
             setString<BookComponent>([](BookComponent &c, const std::string &v) {
               // A new path is a change to the book file: it must not close silently unsaved.
               if (c.name != v)
                 if (FileObject *book = ownerOf(c)) book->changed = true;
               // The path changes even when the book is gone; the book is marked changed only when
               // the path really differs.
               return c.name = v, 0;
             }));
  // The next component among its siblings: the walk stays on one level and does not descend.
  t.computed(FO_BookComponent, FP_NextComponentInBook, FT_Id,
             get<BookComponent>([](BookComponent &c) { return nextIn(siblingsOf(c), c.handle()); }));
  // The first child component that still lives, or 0.
  t.computed(FO_BookComponent, FP_FirstChildComponent, FT_Id,
             get<BookComponent>([](BookComponent &c) { return firstIn(c.children); }));
  t.computed(FO_BookComponent, FP_ParentComponent, FT_Id,
             get<BookComponent>([](BookComponent &c) { return c.parent; }));
  t.computed(FO_BookComponent, FP_ComponentKind, FT_Integer,
             get<BookComponent>([](BookComponent &c) { return c.type; }));
  // The whole book is flattened on each call, so walking it in book order costs n steps per call.
  // nextIn's cache sees a new list each time and falls back to its search.
  t.computed(FO_BookComponent, FP_NextComponentInBookOrder, FT_Id, get<BookComponent>([](BookComponent &c) {
               std::vector<F_ObjHandleT> all;
               if (auto *b = find<Book>(c.owner, FO_Book)) flatten(b->components, all);
               return nextIn(all, c.handle());
             }));
  // Any nonzero value selects the component.
  t.computed(FO_BookComponent, FP_ComponentIsSelected, FT_Integer,
             get<BookComponent>([](BookComponent &c) { return c.selected; }),
             setInt<BookComponent>([](BookComponent &c, int32_t v) { return c.selected = v != 0, 0; }));
  t.computed(FO_BookComponent, FP_ComponentElement, FT_Id,
             get<BookComponent>([](BookComponent &c) { return c.element; }));
  // New components are ordinary documents, with an empty copy mark and the flag at 1.
  t.stored(FO_BookComponent, FP_ComponentDocType, FT_Integer, int32_t{FV_ComponentDocOrdinary});
  t.stored(FO_BookComponent, FP_ComponentCopyMark, FT_String, std::string());
  t.stored(FO_BookComponent, FP_ComponentFlag, FT_Integer, int32_t{1});
}

}  // namespace

// ---------------------------------------------------------------- building

Document *newDocument(const std::string &path) {
  // A new document is not placed in the session's open list here. On running out of handles, fail
  // records FE_NoMemory and returns null.
  Document *d = state().store.create<Document>(FO_Doc);
  if (!d) return fail<Document *>(FE_NoMemory, nullptr);
  // The path is kept as given; nothing here reads the file.
  d->path = path;
  return d;
}

Book *newBook(const std::string &path) {
  // A new book is made the same way, not placed in the session's open list.
  Book *b = state().store.create<Book>(FO_Book);
  if (!b) return fail<Book *>(FE_NoMemory, nullptr);
  b->path = path;
  return b;
}

// The flow is made first, and is destroyed again if its frame cannot be made.
F_ObjHandleT newFlow(Document &doc, const std::string &name, bool main) {
  Flow *madeFlow = newOwned<Flow>(doc, FO_Flow);
  if (!madeFlow) return 0;
  Flow &f = *madeFlow;
  // Every flow runs in one text frame on the first body page; without its
  // frame there is no flow.
  if (doc.bodyPages.empty()) newPage(doc, FO_BodyPage, "");
  // If making the first body page failed, the list stays empty and no frame is attempted.
  TextFrame *madeFrame = doc.bodyPages.empty() ? nullptr : newOwned<TextFrame>(doc, FO_TextFrame);
  if (!madeFrame) {
    state().store.destroy(f.handle());
    return 0;
  }
  TextFrame &frame = *madeFrame;
  f.name = name;
  doc.flows.push_back(f.handle());
  // The first flow of a document becomes the main flow even when `main` is false; a later flow
  // made with `main` true takes over.
  if (main || !doc.mainFlow) doc.mainFlow = f.handle();
  frame.flow = f.handle();
  // A flow's frame always stands on the first body page.
  frame.page = doc.bodyPages.front();
  f.frames.push_back(frame.handle());
  return f.handle();
}

F_ObjHandleT newParagraph(Document &doc, F_ObjHandleT flow, const std::string &format,
                          const std::string &text) {
  // The flow must live and have a frame; otherwise 0 comes back.
  auto *f = find<Flow>(flow, FO_Flow);
  if (!f || f->frames.empty()) return 0;
  // New paragraphs go to the end of the flow's last frame.
  auto *frame = find<TextFrame>(f->frames.back(), FO_TextFrame);
  Paragraph *made = frame ? newOwned<Paragraph>(doc, FO_Pgf) : nullptr;
  if (!made) return 0;
  Paragraph &p = *made;
  p.frame = frame->handle();
  p.format = format;
  p.text = text;
  frame->paragraphs.push_back(p.handle());
  // The generation is bumped because the document's chain of paragraphs changed.
  structureChanged();  // the document's chain of paragraphs changed
  return p.handle();
}

namespace {

// A new empty paragraph after `after`, a paragraph of a cell of a table in
// unstructured text (whose element tree stands in no flow); 0 for any other.
// A cell whose own element holds its text first gets that text moved into a
// "Paragraph" element, which keeps the paragraph (and its handle).
F_ObjHandleT newCellParagraphAfter(Document &doc, Paragraph &after) {
  // Climbs from the paragraph's cell to its row, its table and the table's element. A missing link
  // anywhere makes the result 0.
  auto *cell = find<Cell>(after.frame, FO_Cell);
  auto *row = cell ? find<Row>(cell->row, FO_Row) : nullptr;
  auto *table = row ? find<Table>(row->table, FO_Tbl) : nullptr;
  auto *tableElement = table ? find<Element>(table->element, FO_Element) : nullptr;
  auto *cellElement = cell ? find<Element>(cell->element, FO_Element) : nullptr;
  auto *block = find<Element>(after.block, FO_Element);
  // Only a table element without a parent qualifies (its tree stands in no flow), and only when
  // the cell and the paragraph both have elements.
  if (!tableElement || tableElement->parent || !cellElement || !block) return 0;
  // The "Paragraph" definition is found by name, or made when the document has none.
  F_ObjHandleT def = newElementDef(doc, "Paragraph");
  if (!def) return 0;
  // The paragraph's block is the cell element itself. A wrapping element takes a copy of the
  // cell's child list and joins the cell's children. The block-to-paragraph map then points the
  // wrap at the same paragraph, which keeps its handle.
  if (block == cellElement) {
    auto *wrap = newOwned<Element>(doc, FO_Element);
    if (!wrap) return 0;
    wrap->def = def;
    wrap->children.assign(cellElement->children.begin(), cellElement->children.end());
    cellElement->children.push_back(wrap->handle());
    doc.blockParagraph.erase(cellElement->handle());
    doc.blockParagraph[wrap->handle()] = after.handle();
    after.block = wrap->handle();
    block = wrap;
  }
  // The new element goes under the block's parent, just before the block's next sibling. If there
  // is none, it goes after the block at the end.
  auto *parent = find<Element>(block->parent, FO_Element);
  if (!parent) return 0;
  auto *made = newOwned<Element>(doc, FO_Element);
  if (!made) return 0;
  made->def = def;
  state().store.link(parent->handle(), made->handle(), state().store.nextSiblingOf(block->handle()));
  structureChanged();
  // Layout makes the paragraph for the new element. The map then gives its handle, or 0 when
  // layout made none.
  ensureLayout(doc);
  auto it = doc.blockParagraph.find(made->handle());
  return it == doc.blockParagraph.end() ? 0 : it->second;
}

}  // namespace

// `where` is a paragraph, and the new paragraph comes after it, or a flow, and the new paragraph
// comes first in the flow's first frame. Cell paragraphs take their own path.
F_ObjHandleT newParagraphAt(Document &doc, F_ObjHandleT where) {
  F_ObjHandleT frameId = 0;
  auto *after = find<Paragraph>(where, FO_Pgf);
  if (after && find<Cell>(after->frame, FO_Cell)) return newCellParagraphAfter(doc, *after);
  if (after) frameId = after->frame;
  // A flow takes the new paragraph first in its first text frame.
  if (auto *flow = find<Flow>(where, FO_Flow); flow && !flow->frames.empty()) frameId = flow->frames.front();
  auto *frame = find<TextFrame>(frameId, FO_TextFrame);
  // The frame must belong to `doc`; otherwise 0 comes back.
  if (!frame || frame->owner != doc.handle()) return 0;
  auto *flow = find<Flow>(frame->flow, FO_Flow);
  if (!flow || flow->root) return 0;  // a structured flow's paragraphs come from its elements
  // With a flow the position is the frame's start. After a paragraph, the position is just past
  // it: in [p1, p2] after p1 the list becomes [p1, new, p2].
  auto at = frame->paragraphs.begin();
  if (after) {
    at = std::find(frame->paragraphs.begin(), frame->paragraphs.end(), where);
    // A paragraph missing from its own frame's list gives 0.
    if (at == frame->paragraphs.end()) return 0;
    ++at;
  }
  Paragraph *made = newOwned<Paragraph>(doc, FO_Pgf);
  if (!made) return 0;
  made->frame = frame->handle();
  // New paragraphs take the format tag "Body".
  made->format = "Body";
  frame->paragraphs.insert(at, made->handle());
  structureChanged();  // the document's chain of paragraphs changed
  return made->handle();
}

F_ObjHandleT newFormat(FileObject &doc, int kind, const std::string &name) {
  // Formats are named by the pair of kind and name, so one name may serve several kinds.
  auto key = std::make_pair(kind, name);
  // A live format of the same kind and name is returned as it is, so asking twice gives one
  // object. An entry that points to a deleted object is overwritten.
  if (auto it = doc.named.find(key); it != doc.named.end() && state().store.find(it->second))
    return it->second;
  Format *made = newOwned<Format>(doc, static_cast<uint8_t>(kind));
  if (!made) return 0;
  Format &f = *made;
  f.name = name;
  doc.named[key] = f.handle();
  // The formats list keeps the order in which formats were made, which is the order of its chain.
  doc.formats[kind].push_back(f.handle());
  return f.handle();
}

F_ObjHandleT newElementDef(FileObject &doc, const std::string &name) {
  // The definition counterpart of newFormat, keyed by the pair of FO_ElementDef and the name.
  auto key = std::make_pair(int{FO_ElementDef}, name);
  if (auto it = doc.named.find(key); it != doc.named.end() && state().store.find(it->second))
    return it->second;
  // The generation is bumped before making the definition, even if the making then fails.
  structureChanged();
  ElementDef *made = newOwned<ElementDef>(doc, FO_ElementDef);
  if (!made) return 0;
  ElementDef &d = *made;
  d.name = name;
  doc.named[key] = d.handle();
  doc.elementDefs.push_back(d.handle());
  return d.handle();
}

F_ObjHandleT newPage(Document &doc, int kind, const std::string &name) {
  Page *made = newOwned<Page>(doc, static_cast<uint8_t>(kind));
  if (!made) return 0;
  Page &p = *made;
  p.name = name;
  // Body pages are kept only in order. The other kinds are also named under the pair of kind and
  // name, and a later page of the same name overwrites the entry; newNamed looks first.
  if (kind == FO_BodyPage) {
    doc.bodyPages.push_back(p.handle());
  } else if (kind == FO_MasterPage) {
    doc.masterPages.push_back(p.handle());
    doc.named[{kind, name}] = p.handle();
  } else if (kind == FO_HiddenPage) {
    doc.hiddenPages.push_back(p.handle());
    doc.named[{kind, name}] = p.handle();
  } else {
    // Any kind other than body, master and hidden counts as a reference page.
    doc.refPages.push_back(p.handle());
    doc.named[{kind, name}] = p.handle();
  }
  return p.handle();
}

F_ObjHandleT newGraphic(Document &doc, int kind, const std::string &path, F_ObjHandleT frame) {
  Graphic *made = newOwned<Graphic>(doc, static_cast<uint8_t>(kind));
  if (!made) return 0;
  Graphic &g = *made;
  // Only insets get the file path, written straight into the slot of FP_InsetFile. That property
  // must already be registered.
  if (kind == FO_Inset) g.setSlot(state().props.find(FO_Inset, FP_InsetFile)->slot, Value{path});
  // A graphic goes inside `frame` only when that is a live anchored frame; every graphic also
  // joins the document's list.
  if (auto *f = find<Graphic>(frame, FO_AFrame)) {
    g.frame = frame;
    f->graphics.push_back(g.handle());
  }
  doc.graphics.push_back(g.handle());
  return g.handle();
}

F_ObjHandleT anchoredFrameOf(Document &doc, F_ObjHandleT element) {
  // An element that is not live gives 0.
  auto *e = find<Element>(element, FO_Element);
  if (!e) return 0;
  // An element keeps one anchored frame: a live one is returned rather than a second made.
  if (find<Graphic>(e->object, FO_AFrame)) return e->object;
  Graphic *made = newOwned<Graphic>(doc, FO_AFrame);
  if (!made) return 0;
  Graphic &frame = *made;
  frame.element = element;
  // The element and its frame point to each other.
  e->object = frame.handle();
  doc.graphics.push_back(frame.handle());
  return frame.handle();
}

F_ObjHandleT newFrameFlow(Document &doc, F_ObjHandleT aframe) {
  auto *holder = find<Graphic>(aframe, FO_AFrame);
  // The anchored frame must belong to `doc`.
  if (!holder || holder->owner != doc.handle()) return 0;
  Flow *flow = newOwned<Flow>(doc, FO_Flow);
  TextFrame *frame = flow ? newOwned<TextFrame>(doc, FO_TextFrame) : nullptr;
  // When the text frame cannot be made, the flow made for it is destroyed, so neither is left half
  // made.
  if (!frame) {
    if (flow) state().store.destroy(flow->handle());
    return 0;
  }
  frame->flow = flow->handle();
  frame->frame = aframe;
  flow->frames.push_back(frame->handle());
  // The text frame sits among the anchored frame's contents; destroyInFrame later finds the flow
  // through it.
  holder->graphics.push_back(frame->handle());
  // The flow joins the document's flows, but the main flow is left unchanged.
  doc.flows.push_back(flow->handle());
  return flow->handle();
}

uint8_t textObjectKind(int type) {
  // Marker, cross-reference and variable elements map to their object kinds; every other element
  // type gives 0.
  return type == FV_ElemMarker     ? FO_Marker
         : type == FV_ElemXRef     ? FO_XRef
         : type == FV_ElemVariable ? FO_Var
                                   : 0;
}

F_ObjHandleT textObjectOf(Document &doc, F_ObjHandleT element, uint8_t kind) {
  auto *e = find<Element>(element, FO_Element);
  if (!e) return 0;
  // A live object of the asked kind is reused, so an element holds one such object.
  if (e->object && FO_KindOf(e->object) == kind && state().store.find(e->object)) return e->object;
  auto make = [&](auto *made) -> F_ObjHandleT {
    if (!made) return 0;
    // The new object and its element point to each other.
    made->element = element;
    e->object = made->handle();
    return made->handle();
  };
  if (kind == FO_Marker) return make(newOwned<Marker>(doc, FO_Marker));
  if (kind == FO_Var) return make(newOwned<Var>(doc, FO_Var));
  if (kind != FO_XRef) return 0;
  F_ObjHandleT x = make(newOwned<XRef>(doc, FO_XRef));
  // Only cross-references join the document's xrefs list, which gives the document-order chain.
  if (x) doc.xrefs.push_back(x);
  return x;
}

// This cross-reference stands for no element; the path goes straight into its FP_XRefFile slot.
F_ObjHandleT newXRef(Document &doc, const std::string &path) {
  XRef *made = newOwned<XRef>(doc, FO_XRef);
  if (!made) return 0;
  Owned &x = *made;
  x.setSlot(state().props.find(FO_XRef, FP_XRefFile)->slot, Value{path});
  doc.xrefs.push_back(x.handle());
  return x.handle();
}

F_ObjHandleT newElement(FileObject &owner, F_ObjHandleT parent, const std::string &tag) {
  // The generation is bumped before the element is made.
  structureChanged();
  Element *made = newOwned<Element>(owner, FO_Element);
  if (!made) return 0;
  Element &e = *made;
  // An empty tag makes an element with no definition. If the definition cannot be made, the
  // element is destroyed and 0 returned.
  if (!tag.empty() && !(e.def = newElementDef(owner, tag))) {
    state().store.destroy(e.handle());
    return 0;
  }
  // The element is linked with no following sibling, and only when `parent` is a live element.
  // Otherwise it is left unlinked.
  if (find<Element>(parent, FO_Element)) state().store.link(parent, e.handle(), 0);
  return e.handle();
}

F_ObjHandleT newComponent(Book &book, F_ObjHandleT parent, int type, const std::string &path) {
  BookComponent *made = newOwned<BookComponent>(book, FO_BookComponent);
  if (!made) return 0;
  BookComponent &c = *made;
  c.type = type;
  c.name = path;
  // A live parent component takes the new one among its children; otherwise it goes to the book's
  // top level.
  if (auto *p = find<BookComponent>(parent, FO_BookComponent)) {
    c.parent = parent;
    p->children.push_back(c.handle());
  } else {
    book.components.push_back(c.handle());
  }
  return c.handle();
}

namespace {

// The format kinds are the same nine that kFormatKinds writes.
bool isFormatKind(int kind) {
  for (uint8_t k : {FO_XRefFmt, FO_VarFmt, FO_PgfFmt, FO_CharFmt, FO_CondFmt, FO_Color, FO_TblFmt,
                    FO_MarkerType, FO_RulingFmt})
    if (kind == k) return true;
  return false;
}

void deleteComponentTree(F_ObjHandleT h) {
  auto *c = find<BookComponent>(h, FO_BookComponent);
  if (!c) return;
  // Each child's subtree goes first. The loop reads a copy of the child list, so it does not
  // depend on changes to the list while it runs.
  for (F_ObjHandleT child : std::vector<F_ObjHandleT>(c->children)) deleteComponentTree(child);
  // A component's element tree goes with it.
  deleteElementTree(c->element);
  state().store.destroy(h);
}

}  // namespace

FileObject *findFileObject(F_ObjHandleT h) {
  Object *o = state().store.find(h);
  // Only a live document or book is returned; any other handle gives null.
  return o && (o->kind() == FO_Doc || o->kind() == FO_Book) ? static_cast<FileObject *>(o) : nullptr;
}

F_ObjHandleT findNamed(F_ObjHandleT owner, int kind, const std::string &name, int *error) {
  FileObject *f = findFileObject(owner);
  // The error is set through a comma expression, and 0 comes back. An owner that is not a document
  // or book gives FE_BadDocId.
  if (!f) return *error = FE_BadDocId, 0;
  auto it = f->named.find({kind, name});
  // A name that is absent, or whose object was deleted, gives FE_NotFound.
  if (it == f->named.end() || !state().store.find(it->second)) return *error = FE_NotFound, 0;
  return it->second;
}

F_ObjHandleT newNamed(F_ObjHandleT owner, int kind, const std::string &name, int *error) {
  FileObject *f = findFileObject(owner);
  if (!f) return *error = FE_BadDocId, 0;
  // An empty name is refused before any kind is looked at.
  if (name.empty()) return *error = FE_BadName, 0;
  // A builder that makes nothing has run out of handles.
  auto made = [&](F_ObjHandleT h) { return h ? h : (*error = FE_NoMemory, F_ObjHandleT{0}); };
  if (isFormatKind(kind)) return made(newFormat(*f, kind, name));
  if (kind == FO_ElementDef) return made(newElementDef(*f, name));
  auto *doc = f->kind() == FO_Doc ? static_cast<Document *>(f) : nullptr;
  // Only documents hold master and reference pages; books asking for one get FE_BadParameter.
  if (doc && (kind == FO_MasterPage || kind == FO_RefPage)) {
    // Not finding the page is the usual case here, so its code is thrown away.
    int ignored = 0;
    if (F_ObjHandleT existing = findNamed(owner, kind, name, &ignored)) return existing;
    return made(newPage(*doc, kind, name));
  }
  // Every other kind gives FE_BadParameter.
  return *error = FE_BadParameter, 0;
}

bool deleteOwned(F_ObjHandleT h) {
  auto &s = state();
  Object *o = s.store.find(h);
  // Documents and books are not deleted here, nor is an object without a live owner.
  if (!o || o->kind() == FO_Doc || o->kind() == FO_Book) return false;
  auto *owned = dynamic_cast<Owned *>(o);
  FileObject *f = owned ? ownerOf(*owned) : nullptr;
  if (!f) return false;
  // Every name entry that maps to `h` is erased, whatever its kind.
  for (auto it = f->named.begin(); it != f->named.end();)
    it = it->second == h ? f->named.erase(it) : std::next(it);
  std::erase(f->elementDefs, h);
  for (auto &[kind, list] : f->formats) std::erase(list, h);
  if (auto *doc = dynamic_cast<Document *>(f)) {
    for (auto *list : {&doc->bodyPages, &doc->masterPages, &doc->refPages, &doc->hiddenPages, &doc->flows,
                       &doc->graphics, &doc->xrefs})
      std::erase(*list, h);
    // When the main flow goes, the first live flow left takes over, or 0.
    if (doc->mainFlow == h) doc->mainFlow = firstIn(doc->flows);
    for (F_ObjHandleT fl : doc->flows)
      if (auto *flow = find<Flow>(fl, FO_Flow); flow && flow->root == h) flow->root = 0;
  }
  if (auto *book = dynamic_cast<Book *>(f); book && book->root == h) book->root = 0;
  switch (o->kind()) {
    case FO_Element:
      // The selection moves off the element before its tree is destroyed.
      selectWhereElementStood(*static_cast<Element *>(o));
      deleteElementTree(h);
      break;
    case FO_Pgf:
      // The paragraph leaves its frame's list. Its markers are destroyed, and the element trees of
      // tables anchored in it are deleted.
      if (auto *frame = find<TextFrame>(static_cast<Paragraph *>(o)->frame, FO_TextFrame))
        std::erase(frame->paragraphs, h);
      for (F_ObjHandleT m : static_cast<Paragraph *>(o)->markers) s.store.destroy(m);
      for (F_ObjHandleT t : static_cast<Paragraph *>(o)->anchoredTables)
        if (auto *table = find<Table>(t, FO_Tbl)) deleteElementTree(table->element);
      s.store.destroy(h);
      structureChanged();  // the document's chain of paragraphs changed
      break;
    case FO_Tbl:
    case FO_Row: {
      // A table or row goes with its element, which would make it again.
      F_ObjHandleT element =
          o->kind() == FO_Tbl ? static_cast<Table *>(o)->element : static_cast<Row *>(o)->element;
      // With a live element, deleting the element tree takes the table or row too, through
      // destroyObjectOf.
      if (find<Element>(element, FO_Element)) {
        deleteElementTree(element);
      } else {
        s.store.destroy(h);
      }
      structureChanged();
      break;
    }
    case FO_Marker:
    case FO_XRef:
    case FO_Var:
      // The object of a marker, cross-reference or variable element goes with its element.
      if (auto *e = find<Element>(o->kind() == FO_Marker ? static_cast<Marker *>(o)->element
                                  : o->kind() == FO_XRef ? static_cast<XRef *>(o)->element
                                                         : static_cast<Var *>(o)->element,
                                  FO_Element)) {
        // The object's element goes, and its tree destroys the object through destroyObjectOf.
        selectWhereElementStood(*e);
        deleteElementTree(e->handle());
      } else {
        // Without an element, an anchored object leaves its paragraph's marker list and is
        // destroyed alone.
        if (auto *m = dynamic_cast<Anchored *>(o))
          if (auto *p = find<Paragraph>(m->pgf, FO_Pgf)) std::erase(p->markers, h);
        s.store.destroy(h);
      }
      break;
    case FO_BookComponent: {
      auto *c = static_cast<BookComponent *>(o);
      // Only one of these lists holds the component: its parent's children or the book's top
      // level.
      if (auto *parent = find<BookComponent>(c->parent, FO_BookComponent)) std::erase(parent->children, h);
      if (auto *book = dynamic_cast<Book *>(f)) std::erase(book->components, h);
      // The subtree goes with the component's element trees.
      deleteComponentTree(h);
      break;
    }
    default:
      s.store.destroy(h);
      break;
  }
  // Every deletion that succeeds marks the owning file as changed.
  f->changed = true;
  return true;
}

TextInset *selectedInset(Document &doc) {
  // Only a selection that starts and ends on the same client text inset of this document yields
  // it.
  auto *inset = find<TextInset>(doc.textSelection.beg.objId, FO_TiClient);
  return inset && inset->owner == doc.handle() && doc.textSelection.end.objId == inset->handle() ? inset
                                                                                                 : nullptr;
}

std::string elementTag(const Element &e) {
  // An element without a live definition has an empty tag.
  auto *def = find<ElementDef>(e.def, FO_ElementDef);
  return def ? def->name : std::string();
}

// A counter that only grows: readers compare it with the value they saw last to know the structure
// moved.
void structureChanged() { ++state().structureGeneration; }

namespace {

// Declared ahead because destroyInFrame and destroyElementTree call each other.
void destroyElementTree(Element &e);

// Destroy what an anchored frame holds: a graphic, or a text frame with its
// flow and the flow's structure.
void destroyInFrame(F_ObjHandleT inner) {
  // A text frame in an anchored frame takes its flow with it. The flow leaves the document's
  // flows, its element tree is destroyed, and then the flow itself.
  if (auto *frame = find<TextFrame>(inner, FO_TextFrame)) {
    if (auto *flow = find<Flow>(frame->flow, FO_Flow)) {
      if (auto *doc = find<Document>(flow->owner, FO_Doc)) std::erase(doc->flows, flow->handle());
      if (auto *root = find<Element>(flow->root, FO_Element)) destroyElementTree(*root);
      state().store.destroy(flow->handle());
      structureChanged();
    }
  }
  // What the anchored frame holds is destroyed whatever it is.
  state().store.destroy(inner);
}

// Delete the table, row, cell or anchored frame an element stands for (with what
// an anchored frame holds); a table part that only points to its table's
// object leaves it alone.
void destroyObjectOf(Element &e) {
  // Each kind of object names the element that owns it. The object is destroyed only when that
  // element is `e`; a cell that merely points at its table's object leaves it.
  Object *o = state().store.find(e.object);
  if (!o) return;
  F_ObjHandleT owner = 0;
  if (auto *t = dynamic_cast<Table *>(o)) owner = t->element;
  if (auto *r = dynamic_cast<Row *>(o)) owner = r->element;
  if (auto *c = dynamic_cast<Cell *>(o)) owner = c->element;
  if (auto *n = dynamic_cast<Footnote *>(o)) owner = n->element;
  if (auto *m = dynamic_cast<Marker *>(o)) owner = m->element;
  if (auto *x = dynamic_cast<XRef *>(o)) owner = x->element;
  if (auto *v = dynamic_cast<Var *>(o)) owner = v->element;
  if (auto *g = dynamic_cast<Graphic *>(o)) {
    owner = g->element;
    // An anchored frame's contents go only with the element that owns the frame.
    if (owner == e.handle())
      for (F_ObjHandleT inner : g->graphics) destroyInFrame(inner);
  }
  if (owner == e.handle()) state().store.destroy(e.object);
}

// Delete an element and everything below it, leaving its parent's list alone:
// the caller takes it out of there.
void destroyElementTree(Element &e) {
  // The object goes first, then the children one by one, then the element.
  destroyObjectOf(e);
  while (auto *c = find<Element>(e.children.front(), FO_Element)) destroyElementTree(*c);
  // The element's handle leaves the store last, after everything below it.
  state().store.destroy(e.handle());
}

}  // namespace

void setElementText(Element &e, std::string text) {
  // The text is replaced whole, then contentChanged is told.
  e.text = std::move(text);
  contentChanged(e);
}

void deleteElementTree(F_ObjHandleT h) {
  auto *e = find<Element>(h, FO_Element);
  if (!e) return;
  // Listeners are told while the tree is whole, before it is unlinked from its parent and
  // destroyed.
  elementDeleted(*e);
  state().store.unlink(h);
  destroyElementTree(*e);
}

// Exactly one of the two active slots is set, and the other is cleared. Being on screen is not
// checked here; bringToFront checks it.
void focus(FileObject &f) {
  auto &s = state();
  bool doc = f.kind() == FO_Doc;
  s.activeDoc = doc ? f.handle() : 0;
  s.activeBook = doc ? 0 : f.handle();
}

void deleteFileObject(F_ObjHandleT h) {
  auto &s = state();
  Object *o = s.store.find(h);
  if (!o || (o->kind() != FO_Doc && o->kind() != FO_Book)) return;
  // Everything the file owns is destroyed with it. Then it leaves the session's lists and the
  // active slots, and its own handle goes last.
  for (F_ObjHandleT owned : static_cast<FileObject *>(o)->owned) s.store.destroy(owned);
  std::erase(s.openDocs, h);
  std::erase(s.openBooks, h);
  if (s.activeDoc == h) s.activeDoc = 0;
  if (s.activeBook == h) s.activeBook = 0;
  s.store.destroy(h);
}

void registerDocumentProperties(PropTable &t) {
  // The session, documents, formats, flows, elements and books are registered first, then text,
  // graphics and tables.
  registerSession(t);
  registerDocument(t);
  registerFormats(t);
  registerFlowsAndText(t);
  registerElements(t);
  registerBooks(t);
  registerTextProperties(t);
  registerGraphicProperties(t);
  registerTableProperties(t);
}

}  // namespace fdk::model
