// Opening, saving and closing documents and books; host function codes; book
// updates; imports of element definitions and formats.
#include <algorithm>
#include <cstring>

#include <fdk/fdk_api.h>
#include <fdk/fdk_docs.h>
#include <fdk/fdk_kit.h>

#include "bookupdate.h"
#include "docfile.h"
#include "docs.h"
#include "files.h"
#include "state.h"
#include "text.h"
#include "user.h"
#include "xmlexport.h"

using fdk::host::escape;
using fdk::host::transcript;
using fdk::model::Book;
using fdk::model::Document;
using fdk::model::fail;
using fdk::model::FileObject;
using fdk::model::state;

std::vector<std::pair<int, int>> fdk::model::integerParams(const F_PropValsT *params) {
  std::vector<std::pair<int, int>> kept;
  for (UIntT i = 0; params && params->val && i < params->len; ++i)
    if (params->val[i].propVal.valType != FT_String)
      kept.emplace_back(params->val[i].propIdent.num, params->val[i].propVal.u.ival);
  return kept;
}

namespace {

// Build a default list: integer properties set to 0 and string properties "".
F_PropValsT defaultList(std::initializer_list<int> ints, std::initializer_list<int> strings) {
  F_PropValsT list = F_ApiAllocatePropVals(static_cast<IntT>(ints.size() + strings.size()));
  if (!list.val) return list;
  UIntT i = 0;
  for (int num : ints) list.val[i++].propIdent.num = num;
  for (int num : strings) {
    list.val[i].propIdent.num = num;
    list.val[i].propVal.valType = FT_String;
    list.val[i++].propVal.u.sval = F_StrCopyString("");
  }
  return list;
}

IntT intParam(const F_PropValsT *list, int num, IntT fallback) {
  IntT i = list ? F_ApiGetPropIndex(list, num) : -1;
  if (i < 0 || list->val[i].propVal.valType == FT_String) return fallback;
  return list->val[i].propVal.u.ival;
}

std::string stringParam(const F_PropValsT *list, int num) {
  IntT i = list ? F_ApiGetPropIndex(list, num) : -1;
  if (i < 0 || list->val[i].propVal.valType != FT_String || !list->val[i].propVal.u.sval) return "";
  return list->val[i].propVal.u.sval;
}

void clearReturned(F_PropValsT *returned) {
  if (returned) *returned = F_PropValsT{0, nullptr};
}

// A failed save: FA_errno and the returned status list carry the reason, as
// they do for a client of the host.
F_ObjHandleT saveFailed(F_PropValsT *returned, IntT code, const std::string &reason) {
  if (returned) {
    *returned = F_ApiAllocatePropVals(1);
    if (returned->val) {
      returned->val[0].propIdent.num = FS_SaveFailReason;
      returned->val[0].propVal.valType = FT_String;
      returned->val[0].propVal.u.sval = F_StrCopyString(reason.c_str());
    }
  }
  return fail<F_ObjHandleT>(code, 0);
}

// Keep the parameters of a save, each value as text, so tests can see what the
// client asked for.
void recordSaveParams(const F_PropValsT *params) {
  auto &kept = state().lastSaveParams;
  kept.clear();
  for (UIntT i = 0; params && params->val && i < params->len; ++i) {
    const F_PropValT &p = params->val[i];
    kept.emplace_back(p.propIdent.num, p.propVal.valType == FT_String
                                           ? std::string(p.propVal.u.sval ? p.propVal.u.sval : "")
                                           : std::to_string(p.propVal.u.ival));
  }
}

// The open document or book with this path (paths compare without case), or
// else of the file the path leads to under another name (through a link). An
// open object is known by the file it was read from or last saved to, so an
// open asks the system about one file, not about every open one: a book's
// update, which opens its chapters one by one, stays linear. That identity
// holds only while the file is still the object's: once something else put a
// new file at the object's path, the number may be another file's (a file
// system hands a freed number to the next file made). So an object whose
// identity matches is taken when its own path still leads to that file, or,
// with no file left at its path, when the file is as it was (size and time of
// change too: a file moved away unchanged).
F_ObjHandleT openWithPath(const fdk::files::WinPath &path) {
  const std::string text = path.text();
  std::vector<std::pair<F_ObjHandleT, FileObject *>> open;
  for (const auto *chain : {&state().openDocs, &state().openBooks})
    for (F_ObjHandleT h : *chain)
      if (FileObject *f = fdk::model::findFileObject(h); f && !f->path.empty()) open.emplace_back(h, f);
  for (const auto &[h, f] : open)
    if (F_StrICmp(f->path.c_str(), text.c_str()) == 0) return h;
  std::optional<fdk::files::FileStamp> wanted = fdk::files::stampOf(path);
  if (!wanted) return 0;
  for (const auto &[h, f] : open) {
    if (f->onDisk && !f->onDisk->sameFile(*wanted)) continue;
    auto own = fdk::files::parse(f->path);
    std::optional<fdk::files::FileStamp> now = own ? fdk::files::stampOf(*own) : std::nullopt;
    if (now ? now->sameFile(*wanted) : f->onDisk == wanted) return h;
  }
  return 0;
}

void show(FileObject &f, bool visible) {
  f.onScreen = visible;
  if (visible) fdk::model::focus(f);
}

Document *activeDocument() { return state().store.findAs<Document>(state().activeDoc, FO_Doc); }

// The window properties a maximize changes and a restore gives back, in order.
constexpr int kWindowProps[4] = {FP_WindowX, FP_WindowY, FP_WindowWidth, FP_WindowHeight};

int32_t storedInt(const Document &doc, int prop) {
  const auto *d = state().props.find(FO_Doc, prop);
  const auto *v = doc.slot(d->slot);
  return v ? std::get<int32_t>(*v) : std::get<int32_t>(d->initial);
}

void setStoredInt(Document &doc, int prop, int32_t value) {
  doc.setSlot(state().props.find(FO_Doc, prop)->slot, fdk::model::Value{value});
}

// Maximize a window as FrameMaker does on Windows: its frame hangs 6 pixels past
// the screen's left and top edges, and it takes the screen's width and height.
// The size from before is kept for the restore; maximizing twice keeps the first.
void maximize(Document &doc) {
  if (!doc.maximized)
    for (int i = 0; i < 4; ++i) doc.beforeMaximize[i] = storedInt(doc, kWindowProps[i]);
  doc.maximized = true;
  const int32_t values[4] = {-6, -6, state().screenWidth, state().screenHeight};
  for (int i = 0; i < 4; ++i) setStoredInt(doc, kWindowProps[i], values[i]);
}

// Give a maximized window its position and size from before; any other window
// stays as it is.
void restore(Document &doc) {
  if (!doc.maximized) return;
  doc.maximized = false;
  for (int i = 0; i < 4; ++i) setStoredInt(doc, kWindowProps[i], doc.beforeMaximize[i]);
}

// Run one host function code. Returns 0, or FE_NoMemory when the handles ran out.
IntT runFcode(IntT code) {
  auto &s = state();
  s.fcodes.push_back(std::to_string(code));
  transcript().record("fcode", std::to_string(code));
  Document *doc = activeDocument();
  auto boundary = [&](int32_t shown) {
    if (!doc) return;
    const auto *d = s.props.find(FO_Doc, FP_ElementBoundaryDisplay);
    const auto *v = doc->slot(d->slot);
    int32_t now = v ? std::get<int32_t>(*v) : 0;
    doc->setSlot(d->slot, fdk::model::Value{now == shown ? int32_t{0} : shown});
  };
  switch (code) {
    case FC_StructureView: {
      for (F_ObjHandleT h : s.openDocs)
        if (auto *d = s.store.findAs<Document>(h, FO_Doc); d && d->structureView) return FE_Success;
      Document *view = fdk::model::newDocument("");
      if (!view) return FE_NoMemory;
      view->title = "Structure View";
      view->structureView = true;
      s.openDocs.push_back(view->handle());
      break;
    }
    case FC_ToggleElementBrackets:
      boundary(1);
      break;
    case FC_ToggleElementTags:
      boundary(2);
      break;
    case FC_MaximizeWindow:
      if (doc) maximize(*doc);
      break;
    case FC_RestoreWindow:
      if (doc) restore(*doc);
      break;
    case FC_SelectAll:
      if (doc) fdk::model::selectAll(*doc);
      break;
    case FC_ScreenRefresh:
      if (doc) F_ApiRedisplay(doc->handle());
      break;
    case FC_EditAttributes:
      if (doc) fdk::model::showAttributeDialog(*doc, fdk::model::selectedElementOf(*doc));
      break;
    default:
      break;
  }
  return FE_Success;
}

}  // namespace

extern "C" {

F_PropValsT F_ApiGetOpenDefaultParams(void) {
  F_PropValsT list = defaultList(
      {FS_OpenParam2,  FS_OpenParam3,  FS_MakeVisible, FS_OpenParam7,  FS_OpenParam14, FS_OpenParam15,
       FS_OpenParam17, FS_OpenParam18, FS_OpenParam19, FS_OpenParam20, FS_OpenParam22, FS_OpenParam23,
       FS_OpenParam24, FS_OpenParam25, FS_OpenParam28, FS_OpenParam29, FS_OpenParam30, FS_OpenParam35,
       FS_OpenParam36, FS_OpenParam40, FS_OpenParam41, FS_OpenParam42, FS_OpenParam43},
      {});
  if (IntT i = F_ApiGetPropIndex(&list, FS_MakeVisible); i >= 0) list.val[i].propVal.u.ival = 1;
  return list;
}

F_PropValsT F_ApiGetSaveDefaultParams(void) {
  F_PropValsT list =
      defaultList({FS_FileType, FS_SaveParam2, FS_SaveParam3, FS_SaveParam4, FS_SaveMode, FS_SaveParam6,
                   FS_SaveParam12, FS_SaveParam17, FS_SaveParam19, FS_SaveParam21},
                  {FS_FilterHint, FS_StructuredSaveApplication});
  if (IntT i = F_ApiGetPropIndex(&list, FS_SaveMode); i >= 0) list.val[i].propVal.u.ival = FV_ModeSave;
  return list;
}

F_PropValsT F_ApiGetUpdateBookDefaultParams(void) {
  return defaultList(
      {FS_UpdateBookParam1, FS_UpdateBookParam2, FS_UpdateBookParam3, FS_UpdateBookLastSetting,
       FS_UpdateBookParam5, FS_UpdateBookParam6, FS_UpdateBookGeneratedFiles, FS_UpdateBookNumbering,
       FS_UpdateBookOleLinks, FS_UpdateBookTextInsets, FS_UpdateBookXRefs, FS_UpdateBookMasterPages},
      {});
}

}  // extern "C"

namespace {

// F_ApiOpen of `name` whole, a NUL in it too (which makes it malformed).
F_ObjHandleT openNamed(const std::string &name, const F_PropValsT *params, F_PropValsT *returned) {
  clearReturned(returned);
  state().lastOpenParams = fdk::model::integerParams(params);
  // Record why the file did not open, after its path, and fail with `code`.
  auto failed = [&](const std::string &shownPath, const std::string &why, int code) {
    transcript().record("open-failed", shownPath + ": " + why);
    state().lastOpenFailure = why;
    return fail<F_ObjHandleT>(code, 0);
  };
  state().lastOpenFailure.clear();
  std::string why;
  auto path = fdk::files::parse(name, nullptr, &why);
  if (!path)
    return failed(fdk::host::escapeControls(name),
                  "not a valid path" + (why.empty() ? std::string() : ": " + why), FE_BadParameter);
  bool visible = intParam(params, FS_MakeVisible, 1) != 0;
  if (F_ObjHandleT open = openWithPath(*path)) return open;
  if (int refused = fdk::files::takeOpenFailure(*path))
    return failed(path->text(), "refused (code " + std::to_string(refused) + ")", refused);
  std::string error;
  int code = fdk::files::isFile(*path) ? FE_BadFileType : FE_NotFound;
  F_ObjHandleT h = fdk::model::readFileObject(*path, error, code);
  if (!h) {
    // The reader's faults start with the file's path.
    std::string prefix = path->text() + ": ";
    return failed(path->text(), error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error, code);
  }
  FileObject *f = fdk::model::findFileObject(h);
  (f->kind() == FO_Doc ? state().openDocs : state().openBooks).push_back(h);
  show(*f, visible);
  transcript().record("open", f->path + (visible ? "" : " (hidden)"));
  return h;
}

// F_ApiSave under `saveAsName` whole ("" for the file's own path), a NUL in it
// too (which makes it malformed).
F_ObjHandleT saveNamed(F_ObjHandleT docId, const std::string &saveAsName, const F_PropValsT *params,
                       F_PropValsT *returned) {
  clearReturned(returned);
  recordSaveParams(params);
  state().lastSaveName = saveAsName;
  FileObject *f = fdk::model::findFileObject(docId);
  if (!f) return saveFailed(returned, FE_BadDocId, "not an open document or book");
  std::string name = !saveAsName.empty() ? saveAsName : f->path;
  std::string why;
  auto path = fdk::files::parse(name, nullptr, &why);
  if (!why.empty()) {
    transcript().record("save-failed", name + ": " + why);
    return saveFailed(returned, FE_BadParameter, why);
  }
  if (name.empty() || !path) {
    transcript().record("save-failed", f->title + ": no valid file name to save under");
    return saveFailed(returned, FE_BadParameter, "no valid file name to save under");
  }
  IntT type = intParam(params, FS_FileType, FV_SaveFmtBinary);
  std::string application = stringParam(params, FS_StructuredSaveApplication);
  std::string error;
  bool ok = false;
  auto *doc = f->kind() == FO_Doc ? static_cast<Document *>(f) : nullptr;
  // A save over the file the document or book came from that something else
  // changed since goes ahead, as FrameMaker's does, but says so.
  const bool ownFormat = type == FV_SaveFmtBinary || type == FV_SaveFmtInterchange;
  const bool changedOnDisk = ownFormat && f->onDisk &&
                             F_StrICmp(f->path.c_str(), path->text().c_str()) == 0 &&
                             fdk::files::stampOf(*path) != f->onDisk;
  // Without an application named for the save, a document saves under its own.
  if (doc && application.empty()) application = doc->application;
  if (!doc) {
    ok = type == FV_SaveFmtBinary && fdk::model::writeBook(*static_cast<Book *>(f), *path, error);
    if (type != FV_SaveFmtBinary) error = path->text() + ": a book saves only as a book file";
  } else if (doc->structureView) {
    error = "the Structure View window cannot be saved";
  } else {
    switch (type) {
      case FV_SaveFmtBinary:
      case FV_SaveFmtInterchange:
        fdk::model::ensureLayout(*doc);  // pages the text runs onto are saved too
        ok = fdk::model::writeDocument(*doc, *path, error);
        break;
      case FV_SaveFmtXml:
      case FV_SaveFmtSgml:
        ok = fdk::model::writeXml(*doc, *path, application, error);
        break;
      case FV_SaveFmtText:
      case FV_SaveFmtFilter:
      case FV_SaveFmtPdf:
        fdk::model::ensureLayout(*doc);
        ok = fdk::model::writeText(*doc, *path, error);
        break;
      default:
        error = path->text() + ": unknown file type " + std::to_string(type);
        break;
    }
  }
  if (!ok) {
    transcript().record("save-failed", error);
    // The caller shows the reason beside the file's name, so the path goes.
    const std::string prefix = path->text() + ": ";
    if (error.compare(0, prefix.size(), prefix) == 0) error.erase(0, prefix.size());
    return saveFailed(returned, FE_SystemError, error);
  }
  std::string detail = f->path + " -> " + path->text() + " type " + std::to_string(type);
  if (type == FV_SaveFmtFilter) detail += " filter \"" + stringParam(params, FS_FilterHint) + "\"";
  if (!application.empty() && (type == FV_SaveFmtXml || type == FV_SaveFmtSgml))
    detail += " application " + application;
  if (changedOnDisk) detail += " (the file had changed on disk since it was opened or last saved)";
  transcript().record("save", detail);
  if (ownFormat) {
    if (F_StrICmp(f->path.c_str(), path->text().c_str()) != 0) {
      f->path = path->text();
      f->title = path->name();
    }
    f->changed = false;
  }
  // What is on disk now is the host's own doing, an export over the file too.
  if (F_StrICmp(f->path.c_str(), path->text().c_str()) == 0) f->onDisk = fdk::files::stampOf(*path);
  return docId;
}

}  // namespace

extern "C" {

F_ObjHandleT F_ApiOpen(ConStringT fileName, const F_PropValsT *params, F_PropValsT *returned) {
  return openNamed(fileName ? fileName : "", params, returned);
}

F_ObjHandleT F_ApiSave(F_ObjHandleT docId, ConStringT saveAsName, const F_PropValsT *params,
                       F_PropValsT *returned) {
  return saveNamed(docId, saveAsName ? saveAsName : "", params, returned);
}

IntT F_ApiClose(F_ObjHandleT objId, IntT flags) {
  if (fdk::model::closeDialog(objId)) return FE_Success;
  FileObject *f = fdk::model::findFileObject(objId);
  if (!f) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  if (f->changed && !(flags & FF_CLOSE_MODIFIED)) return fail<IntT>(FE_DocModified, FE_DocModified);
  if (state().refusedCloses.count(objId)) return fail<IntT>(FE_Canceled, FE_Canceled);
  transcript().record("close",
                      (f->path.empty() ? f->title : f->path) + (f->changed ? " (changes dropped)" : ""));
  fdk::model::deleteFileObject(objId);
  return FE_Success;
}

IntT F_ApiFcodes(IntT len, const IntT *codes) {
  if (len < 0 || (len > 0 && !codes)) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  for (IntT i = 0; i < len; ++i)
    if (IntT err = runFcode(codes[i])) return err;
  return FE_Success;
}

IntT F_ApiRedisplay(F_ObjHandleT docId) {
  auto *doc = state().store.findAs<Document>(docId, FO_Doc);
  if (!doc) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  transcript().record("redisplay", doc->path.empty() ? doc->title : doc->path);
  return FE_Success;
}

IntT F_ApiUpdateBook(F_ObjHandleT bookId, const F_PropValsT *params, F_PropValsT *returned) {
  clearReturned(returned);
  auto *book = state().store.findAs<Book>(bookId, FO_Book);
  if (!book) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  std::string set;
  for (UIntT i = 0; params && params->val && i < params->len; ++i)
    if (params->val[i].propVal.valType != FT_String && params->val[i].propVal.u.ival)
      set += (set.empty() ? "" : " ") + std::to_string(params->val[i].propIdent.num);
  transcript().record("update-book",
                      book->path + " [" + set + "]: " + fdk::model::componentsAsUpdated(*book));
  fdk::model::updateBook(*book, intParam(params, FS_UpdateBookGeneratedFiles, 0) != 0,
                         intParam(params, FS_UpdateBookNumbering, 0) != 0);
  return FE_Success;
}

IntT F_ApiSimpleImportElementDefs(F_ObjHandleT toDocId, F_ObjHandleT fromDocId, IntT flags) {
  FileObject *to = fdk::model::findFileObject(toDocId), *from = fdk::model::findFileObject(fromDocId);
  if (!to || !from) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  for (F_ObjHandleT h : std::vector<F_ObjHandleT>(from->elementDefs)) {
    auto *src = state().store.findAs<fdk::model::ElementDef>(h, FO_ElementDef);
    if (!src) continue;
    auto *dst = state().store.findAs<fdk::model::ElementDef>(fdk::model::newElementDef(*to, src->name),
                                                             FO_ElementDef);
    if (!dst) {  // the handles ran out: what was imported stays
      if (to != from) to->changed = true;
      return fail<IntT>(FE_NoMemory, FE_NoMemory);
    }
    if (dst != src) {
      dst->elementType = src->elementType;
      dst->attributes = src->attributes;
    }
  }
  if (to != from) to->changed = true;
  transcript().record("import-element-definitions",
                      from->path + " -> " + to->path + " flags " + std::to_string(flags));
  return FE_Success;
}

IntT F_ApiSimpleImportFormats(F_ObjHandleT toDocId, F_ObjHandleT fromDocId, IntT flags) {
  FileObject *to = fdk::model::findFileObject(toDocId), *from = fdk::model::findFileObject(fromDocId);
  if (!to || !from) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  for (const auto &[kind, list] : std::map<int, std::vector<F_ObjHandleT>>(from->formats)) {
    for (F_ObjHandleT h : list) {
      auto *src = state().store.find(h);
      if (!src) continue;
      auto *dst = state().store.find(fdk::model::newFormat(*to, kind, src->name));
      if (!dst) {  // the handles ran out: what was imported stays
        if (to != from) to->changed = true;
        return fail<IntT>(FE_NoMemory, FE_NoMemory);
      }
      if (dst == src) continue;
      for (const auto &[num, desc] : state().props.storedProperties(static_cast<uint8_t>(kind)))
        if (const auto *v = src->slot(desc->slot)) dst->setSlot(desc->slot, *v);
    }
  }
  if (to != from) to->changed = true;
  transcript().record("import-formats", from->path + " -> " + to->path + " flags " + std::to_string(flags));
  return FE_Success;
}

IntT fdk_DocumentUpdate(F_ObjHandleT docId, IntT flags) {
  auto *doc = state().store.findAs<Document>(docId, FO_Doc);
  if (!doc) return fail<IntT>(FE_BadDocId, FE_BadDocId);
  transcript().record("update-document", doc->path + " flags " + std::to_string(flags));
  // A cross-reference is updated when its target file changed since the last
  // update; file names are compared as Windows compares them, without regard to
  // case, so a change of case alone names the same file and updates nothing.
  const auto *fileProp = state().props.find(FO_XRef, FP_XRefFile);
  for (F_ObjHandleT h : doc->xrefs) {
    auto *x = state().store.findAs<fdk::model::XRef>(h, FO_XRef);
    const fdk::model::Value *file = x ? x->slot(fileProp->slot) : nullptr;
    const std::string *path = file ? std::get_if<std::string>(file) : nullptr;
    if (!path || path->empty() || F_StrIEqual(path->c_str(), x->updatedFile.c_str())) continue;
    x->updatedFile = *path;
    transcript().record("update-xref", doc->path + ": " + *path);
  }
  return FE_Success;
}

}  // extern "C"

namespace fdk::host {

namespace {

void describeElement(std::string &out, F_ObjHandleT h, int depth) {
  auto *e = state().store.findAs<fdk::model::Element>(h, FO_Element);
  if (!e) return;
  out += std::string(static_cast<size_t>(depth) * 2, ' ');
  if (!e->def) {
    out += "\"" + escape(e->text.str()) + "\"\n";
    return;
  }
  out += escape(fdk::model::elementTag(*e));
  for (const auto &a : e->attributes) {
    std::string joined;
    for (const auto &v : a.values) joined += (joined.empty() ? "" : " ") + v;
    out += " " + escape(a.name) + "=\"" + escape(joined) + "\"";
  }
  out += "\n";
  for (F_ObjHandleT child : e->children) describeElement(out, child, depth + 1);
}

}  // namespace

std::vector<std::pair<int, int>> lastOpenParams() { return state().lastOpenParams; }
std::vector<std::pair<int, std::string>> lastSaveParams() { return state().lastSaveParams; }
std::vector<std::pair<int, int>> lastImportParams() { return state().lastImportParams; }
std::string lastSaveName() { return state().lastSaveName; }

F_ObjHandleT openFileObject(std::string_view path) {
  auto p = fdk::files::parse(path);
  return p ? openWithPath(*p) : 0;
}

namespace {
// Whether the plug-in cancelled the latest open, save or close of the user.
bool cancelledByClient = false;
}  // namespace

bool userCancelled() { return cancelledByClient; }

F_ObjHandleT userOpen(std::string_view path, bool hidden, std::string *fault) {
  std::string text(path);
  cancelledByClient = false;
  // The path goes to the open whole: a C call would read it only up to a NUL
  // (C:\X\d.fm<NUL>x as d.fm), which makes it malformed; the plug-in is told of
  // no path cut short.
  const bool cut = text.find('\0') != std::string::npos;
  // A document or book open already comes to the front, as FrameMaker brings
  // its window forward; no file is read, so no open is told (opened off
  // screen, it stays as it is).
  if (F_ObjHandleT already = cut ? 0 : openFileObject(text)) {
    if (!hidden) show(*fdk::model::findFileObject(already), true);
    return already;
  }
  if (auto answer = cut ? std::nullopt : notify(FA_Note_PreOpenDoc, 0, text, 0);
      answer && *answer == FR_CancelOperation) {
    transcript().record("open-cancelled", text);
    cancelledByClient = true;
    return 0;
  }
  F_PropValsT params = F_ApiGetOpenDefaultParams();
  params.val[F_ApiGetPropIndex(&params, FS_MakeVisible)].propVal.u.ival = hidden ? 0 : 1;
  F_ObjHandleT doc = openNamed(text, &params, nullptr);
  F_ApiDeallocatePropVals(&params);
  if (!doc && fault) *fault = state().lastOpenFailure;
  // An XML file is imported: FrameMaker reports that in place of the open.
  bool xml = text.size() >= 4 && F_StrICmp(text.substr(text.size() - 4).c_str(), ".xml") == 0;
  if (doc && FO_KindOf(doc) == FO_Doc) notify(xml ? FA_Note_PostOpenXML : FA_Note_PostOpenDoc, doc, text, 0);
  return doc;
}

bool userSave(F_ObjHandleT doc, std::string_view path, std::optional<int> fileType, std::string *fault) {
  FileObject *f = fdk::model::findFileObject(doc);
  cancelledByClient = false;
  if (!f) {
    if (fault) *fault = "not an open document or book";
    return false;
  }
  // Saving as XML has its own pre-notification, in place of the document's.
  int note = fileType == FV_SaveFmtXml ? FA_Note_PreSaveXML : FA_Note_PreSaveDoc;
  if (auto answer = notify(note, doc, f->path, 0); answer && *answer == FR_CancelOperation) {
    transcript().record("save-cancelled", f->path);
    cancelledByClient = true;
    return false;
  }
  std::string target(path);
  F_PropValsT params = F_ApiGetSaveDefaultParams();
  if (fileType) params.val[F_ApiGetPropIndex(&params, FS_FileType)].propVal.u.ival = *fileType;
  F_PropValsT returned{};
  F_ObjHandleT saved = saveNamed(doc, target, &params, &returned);  // whole, as userOpen opens
  F_ApiDeallocatePropVals(&params);
  if (!saved && fault) {
    IntT i = F_ApiGetPropIndex(&returned, FS_SaveFailReason);
    *fault = i >= 0 && returned.val[i].propVal.u.sval ? returned.val[i].propVal.u.sval : "";
  }
  F_ApiDeallocatePropVals(&returned);
  return saved != 0;
}

bool refuseClose(F_ObjHandleT docOrBook) {
  if (!fdk::model::findFileObject(docOrBook)) return false;
  state().refusedCloses.insert(docOrBook);
  return true;
}

bool activateBoth(F_ObjHandleT doc, F_ObjHandleT book) {
  auto *d = state().store.findAs<Document>(doc, FO_Doc);
  auto *b = state().store.findAs<Book>(book, FO_Book);
  if (!d || !b || !d->onScreen || !b->onScreen) return false;
  state().activeDoc = doc;
  state().activeBook = book;
  return true;
}

bool userClose(F_ObjHandleT doc) {
  FileObject *f = fdk::model::findFileObject(doc);
  cancelledByClient = false;
  if (!f) return false;
  std::string name = f->path;
  if (auto answer = notify(FA_Note_PreQuitDoc, doc, name, 0); answer && *answer == FR_CancelOperation) {
    transcript().record("close-cancelled", name);
    cancelledByClient = true;
    return false;
  }
  if (F_ApiClose(doc, FF_CLOSE_MODIFIED) != FE_Success) return false;
  notify(FA_Note_PostQuitDoc, doc, name, 0);
  return true;
}

std::string elementTree(F_ObjHandleT h) {
  std::string out;
  if (auto *doc = state().store.findAs<Document>(h, FO_Doc)) {
    if (auto *flow = state().store.findAs<fdk::model::Flow>(doc->mainFlow, FO_Flow))
      describeElement(out, flow->root, 0);
  } else if (auto *book = state().store.findAs<Book>(h, FO_Book)) {
    describeElement(out, book->root, 0);
  }
  return out;
}

void noteDisplayWrites(bool on) { state().noteDisplayWrites = on; }
void noteTextSelections(bool on) { state().noteTextSelections = on; }

namespace {

// Describe an element as the Structure View shows it: "+" collapsed (its
// children hidden) or "-" expanded, its attributes as its display says (1
// none, 2 those with a value and the required ones, 3 all), untagged text
// quoted; then, when expanded, its children one level deeper.
void describeInView(std::string &out, F_ObjHandleT doc, F_ObjHandleT h, int depth) {
  auto *e = state().store.findAs<fdk::model::Element>(h, FO_Element);
  if (!e) return;
  out += std::string(static_cast<size_t>(depth) * 2, ' ');
  if (!e->def) {
    out += "\"" + escape(e->text.str()) + "\"\n";
    return;
  }
  bool collapsed = F_ApiGetInt(doc, h, FP_ElementIsCollapsed) != 0;
  IntT display = F_ApiGetInt(doc, h, FP_AttrDisplay);
  out += (collapsed ? "+ " : "- ") + escape(fdk::model::elementTag(*e));
  const auto *def = state().store.findAs<fdk::model::ElementDef>(e->def, FO_ElementDef);
  auto valuesOf = [&](const std::string &name) -> const std::vector<std::string> * {
    for (const auto &a : e->attributes)
      if (a.name == name) return &a.values;
    return nullptr;
  };
  auto show = [&](const std::string &name, const std::vector<std::string> *values) {
    std::string joined;
    for (const auto &v : values ? *values : std::vector<std::string>{})
      joined += (joined.empty() ? "" : " ") + v;
    out += " " + escape(name) + "=\"" + escape(joined) + "\"";
  };
  if (display != FV_AttrDisplayNone) {
    for (const auto &d : def ? def->attributes : std::vector<fdk::model::AttrDef>{}) {
      const auto *values = valuesOf(d.name);
      bool populated = values && !values->empty();
      if (display == FV_AttrDisplayAll || populated || d.required) show(d.name, values);
    }
    for (const auto &a : e->attributes) {
      bool defined = def && std::any_of(def->attributes.begin(), def->attributes.end(),
                                        [&](const fdk::model::AttrDef &d) { return d.name == a.name; });
      if (!defined && (display == FV_AttrDisplayAll || !a.values.empty())) show(a.name, &a.values);
    }
  }
  out += "\n";
  if (!collapsed)
    for (F_ObjHandleT child : e->children) describeInView(out, doc, child, depth + 1);
}

}  // namespace

std::string structureView(F_ObjHandleT h) {
  std::string out;
  if (auto *doc = state().store.findAs<Document>(h, FO_Doc))
    if (auto *flow = state().store.findAs<fdk::model::Flow>(doc->mainFlow, FO_Flow))
      describeInView(out, h, flow->root, 0);
  return out;
}

}  // namespace fdk::host
