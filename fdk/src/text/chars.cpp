// Properties of characters: the calls that read and set them (F_ApiGetTextPropVal,
// F_ApiSetTextPropVal, F_ApiSetTextProps), with the property-list calls
// F_ApiGetProps and F_ApiSetProps through which formats are applied, and new
// anchored objects. The runs a text keeps of them, and the properties it keeps,
// are the document model's (documents/charruns.cpp).
#include <algorithm>
#include <cstring>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>
#include <fdk/fdk_text.h>

#include "docs.h"
#include "state.h"
#include "text.h"

using fdk::model::CharRuns;
using fdk::model::Document;
using fdk::model::fail;
using fdk::model::Object;
using fdk::model::Paragraph;
using fdk::model::PropDesc;
using fdk::model::setErrno;
using fdk::model::state;
using fdk::model::Value;

namespace {

using namespace fdk::model;

// The value of a text property in text that sets none.
Value unsetValue(int type) {
  if (type == FT_String) return Value{std::string()};
  if (type == FT_Ints) return Value{std::vector<int32_t>{}};
  return Value{int32_t{0}};
}

Document *document(F_ObjHandleT docId) { return state().store.findAs<Document>(docId, FO_Doc); }

Paragraph *paragraphOf(const Document &d, F_ObjHandleT h) {
  auto *p = state().store.findAs<Paragraph>(h, FO_Pgf);
  return p && p->owner == d.handle() ? p : nullptr;
}

// The runs that hold the character at `offset` of a paragraph, and its offset
// in them: the paragraph's own, or those of the untagged text element there.
CharRuns *runsAt(Paragraph &p, int32_t offset, int32_t &local) {
  if (!p.block) return local = offset, &p.chars;
  for (const TextRun &run : p.runs) {
    if (offset >= run.start && offset < run.start + run.length) {
      auto *e = state().store.findAs<Element>(run.element, FO_Element);
      if (!e) return nullptr;
      local = offset - run.start;
      return &e->chars;
    }
  }
  return nullptr;
}

// The value a text property has at a location: that of the character after
// it, or at a paragraph's end that of its last character.
Value valueAt(Paragraph &p, int32_t offset, const TextProp &prop) {
  int32_t at = std::min(std::max(offset, 0), p.length - 1), local = 0;
  CharRuns *runs = at >= 0 ? runsAt(p, at, local) : nullptr;
  if (!runs) return unsetValue(prop.type);
  const CharProps &props = charPropsAt(*runs, local);
  auto it = props.find(prop.num);
  return it == props.end() ? unsetValue(prop.type) : it->second;
}

// Set a text property over [from, to) of one paragraph.
void setInParagraph(Paragraph &p, int32_t from, int32_t to, const TextProp &prop, const Value &value) {
  from = std::clamp(from, 0, p.length);
  to = std::clamp(to, from, p.length);
  if (!p.block) return setCharProp(p.chars, from, to, prop.num, value);
  for (const TextRun &run : p.runs) {
    int32_t a = std::max(from, run.start), b = std::min(to, run.start + run.length);
    auto *e = state().store.findAs<Element>(run.element, FO_Element);
    if (e && a < b) setCharProp(e->chars, a - run.start, b - run.start, prop.num, value);
  }
}

// The paragraphs a range covers: from its beginning's to its end's, along the
// text object that holds them. Empty when the end does not follow.
std::vector<Paragraph *> paragraphsOf(Document &d, const F_TextRangeT &r) {
  std::vector<Paragraph *> out;
  Paragraph *p = paragraphOf(d, r.beg.objId);
  while (p) {
    out.push_back(p);
    if (p->handle() == r.end.objId) return out;
    p = paragraphOf(d, F_ApiGetId(d.handle(), p->handle(), FP_NextPgfInFlow));
  }
  return {};
}

// A value of a property list entry as the model keeps it; nullopt when its
// type is not `type`.
std::optional<Value> fromTyped(const F_TypedValT &v, int type) {
  bool integer = type == FT_Integer || type == FT_Id || type == FT_Metric;
  if (integer && (v.valType == FT_Integer || v.valType == FT_Id || v.valType == FT_Metric))
    return Value{static_cast<int32_t>(v.u.ival)};
  if (type == FT_String && v.valType == FT_String) return Value{std::string(v.u.sval ? v.u.sval : "")};
  if (type == FT_Strings && v.valType == FT_Strings) return Value{fromStrings(&v.u.ssval)};
  if (type == FT_Ints && v.valType == FT_Ints) {
    std::vector<int32_t> items;
    if (v.u.isval.val) items.assign(v.u.isval.val, v.u.isval.val + v.u.isval.len);
    return Value{std::move(items)};
  }
  return std::nullopt;
}

// Fill a typed value with a fresh copy of a model value; false when memory ran out.
bool toTyped(const Value &value, int type, F_TypedValT &out) {
  out.valType = type;
  if (const auto *i = std::get_if<int32_t>(&value)) {
    out.u.ival = *i;
  } else if (const auto *s = std::get_if<std::string>(&value)) {
    out.u.sval = F_StrCopyString(s->c_str());
    if (!out.u.sval) return false;
  } else if (const auto *list = std::get_if<std::vector<std::string>>(&value)) {
    out.u.ssval = toStrings(*list);
    if (!list->empty() && !out.u.ssval.val) return false;
  } else if (const auto *ints = std::get_if<std::vector<int32_t>>(&value)) {
    out.u.isval = F_IntsT{0, nullptr};
    if (!ints->empty()) {
      out.u.isval.val = static_cast<IntT *>(F_Alloc(static_cast<UIntT>(sizeof(IntT) * ints->size()), 0));
      if (!out.u.isval.val) return false;
      std::memcpy(out.u.isval.val, ints->data(), sizeof(IntT) * ints->size());
      out.u.isval.len = static_cast<UIntT>(ints->size());
    }
  }
  return true;
}

// Set one text property over a range; 0 or an FE_ code.
int setTextProp(Document &d, const F_TextRangeT &r, const F_PropValT &pv) {
  const TextProp *prop = textProp(pv.propIdent.num);
  if (!prop) return FE_BadPropNum;
  std::optional<Value> value = fromTyped(pv.propVal, prop->type);
  if (!value) return FE_BadPropType;
  ensureLayout(d);
  std::vector<Paragraph *> pgfs = paragraphsOf(d, r);
  if (pgfs.empty()) return FE_BadParameter;
  for (Paragraph *p : pgfs) {
    int32_t from = p->handle() == r.beg.objId ? r.beg.offset : 0;
    int32_t to = p->handle() == r.end.objId ? std::min(r.end.offset, p->length) : p->length;
    setInParagraph(*p, from, to, *prop, *value);
  }
  d.changed = true;
  return FE_Success;
}

// The document and range of a text property call, or nullptr (FA_errno set).
Document *rangeDocument(F_ObjHandleT docId, const F_TextRangeT *r) {
  Document *d = document(docId);
  if (!d) return fail<Document *>(FE_BadDocId, nullptr);
  if (!r) return fail<Document *>(FE_BadParameter, nullptr);
  ensureLayout(*d);  // paragraphs of elements deleted since are gone
  if (!paragraphOf(*d, r->beg.objId) || !paragraphOf(*d, r->end.objId))
    return fail<Document *>(FE_BadObjId, nullptr);
  return d;
}

}  // namespace

namespace fdk::model {

// Read a text property at a location into `out`; false when `num` is none.
bool readTextProp(Document &, Paragraph &p, int32_t offset, int num, F_PropValT &out) {
  const TextProp *prop = textProp(num);
  if (!prop) return false;
  if (!toTyped(valueAt(p, offset, *prop), prop->type, out.propVal)) {
    out.propVal.valType = FT_Integer;
    setErrno(FE_NoMemory);
  }
  return true;
}

namespace {

// A new marker in structured text: a marker element of the document's first
// marker definition at the location, and its marker. Refused (FE_BadParameter)
// when the document defines no marker element.
F_ObjHandleT newMarkerElement(Document &d, const F_TextLocT &loc) {
  for (F_ObjHandleT h : d.elementDefs) {
    auto *def = state().store.findAs<ElementDef>(h, FO_ElementDef);
    if (!def || def->elementType != FV_ElemMarker) continue;
    F_ElementLocT at = toElementLoc(d, loc);
    F_ObjHandleT element = F_ApiNewElement(d.handle(), h, &at);
    return element ? F_ApiGetId(d.handle(), element, FP_Object) : 0;
  }
  return fail<F_ObjHandleT>(FE_BadParameter, 0);
}

}  // namespace

}  // namespace fdk::model

extern "C" {

F_ObjHandleT F_ApiNewAnchoredObject(F_ObjHandleT docId, IntT objType, const F_TextLocT *textLoc) {
  Document *d = document(docId);
  if (!d) return fail<F_ObjHandleT>(FE_BadDocId, 0);
  if (!textLoc || (objType != FO_Marker && objType != FO_Var && objType != FO_TiClient))
    return fail<F_ObjHandleT>(FE_BadParameter, 0);
  ensureLayout(*d);
  Paragraph *p = paragraphOf(*d, textLoc->objId);
  if (!p) return fail<F_ObjHandleT>(FE_BadObjId, 0);
  // A variable in structured text is a variable element's, and a text inset
  // stands only in unstructured text here; the call makes neither.
  if (p->block)
    return objType == FO_Marker ? newMarkerElement(*d, *textLoc) : fail<F_ObjHandleT>(FE_BadParameter, 0);
  Anchored *m = objType == FO_Marker ? static_cast<Anchored *>(newOwned<Marker>(*d, FO_Marker))
                : objType == FO_Var  ? static_cast<Anchored *>(newOwned<Var>(*d, FO_Var))
                                     : static_cast<Anchored *>(newOwned<TextInset>(*d, FO_TiClient));
  if (!m) return 0;
  m->pgf = p->handle();
  m->offset = std::clamp(textLoc->offset, 0, charLength(p->text));
  p->markers.push_back(m->handle());
  d->changed = true;
  return m->handle();
}

void F_ApiSetTextPropVal(F_ObjHandleT docId, const F_TextRangeT *textRange, const F_PropValT *setVal) {
  Document *d = rangeDocument(docId, textRange);
  if (!d) return;
  if (!setVal) return setErrno(FE_BadParameter);
  if (int rc = setTextProp(*d, *textRange, *setVal)) setErrno(rc);
}

void F_ApiSetTextProps(F_ObjHandleT docId, const F_TextRangeT *textRange, const F_PropValsT *setVal) {
  Document *d = rangeDocument(docId, textRange);
  if (!d) return;
  if (!setVal) return setErrno(FE_BadParameter);
  // A format's whole list is applied: what is no property of text is passed over.
  for (UIntT i = 0; setVal->val && i < setVal->len; ++i) {
    if (!textProp(setVal->val[i].propIdent.num)) continue;
    if (int rc = setTextProp(*d, *textRange, setVal->val[i])) setErrno(rc);
  }
}

F_PropValsT F_ApiGetProps(F_ObjHandleT docId, F_ObjHandleT objId) {
  F_PropValsT out{0, nullptr};
  Object *obj = resolve(objId);
  if (!obj || !objId) return fail(FE_BadObjId, out);
  auto props = state().props.properties(obj->kind());
  if (props.empty()) return out;
  out.val = static_cast<F_PropValT *>(F_Alloc(static_cast<UIntT>(sizeof(F_PropValT) * props.size()), 0));
  if (!out.val) return fail(FE_NoMemory, out);
  IntT keep = FA_errno;
  for (const auto &[num, desc] : props) {
    if (desc->type != FT_Integer && desc->type != FT_Id && desc->type != FT_Metric &&
        desc->type != FT_String && desc->type != FT_Strings && desc->type != FT_Ints)
      continue;
    Value v = desc->get               ? desc->get(*obj, docId)
              : obj->slot(desc->slot) ? *obj->slot(desc->slot)
                                      : desc->initial;
    F_PropValT &item = out.val[out.len];
    item = F_PropValT{};
    item.propIdent.num = num;
    ++out.len;
    if (!toTyped(v, desc->type, item.propVal)) {
      item.propVal.valType = FT_Integer;
      F_ApiDeallocatePropVals(&out);
      return fail(FE_NoMemory, F_PropValsT{0, nullptr});
    }
  }
  FA_errno = keep;  // reading every property is no failure of its own
  return out;
}

void F_ApiSetProps(F_ObjHandleT docId, F_ObjHandleT objId, const F_PropValsT *setVal) {
  Object *obj = resolve(objId);
  if (!obj || !objId) return setErrno(FE_BadObjId);
  if (!setVal) return setErrno(FE_BadParameter);
  for (UIntT i = 0; setVal->val && i < setVal->len; ++i) {
    const F_PropValT &pv = setVal->val[i];
    // A list read from another object (a format) carries what this one lacks or
    // only computes: that is passed over, the rest is set.
    const PropDesc *d = state().props.find(obj->kind(), pv.propIdent.num);
    if (!d || d->readOnly) continue;
    std::optional<Value> value = fromTyped(pv.propVal, d->type);
    if (!value) {
      setErrno(FE_BadPropType);
      continue;
    }
    if (d->set) {
      if (int rc = d->set(*obj, docId, *value)) setErrno(rc);
    } else {
      obj->setSlot(d->slot, std::move(*value));
    }
  }
  if (auto *owned = dynamic_cast<fdk::model::Owned *>(obj))
    if (auto *f = fdk::model::findFileObject(owned->owner)) f->changed = true;
}

}  // extern "C"
