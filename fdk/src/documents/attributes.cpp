// The attribute calls over the document model: an element's attribute values,
// listed in the order of its definition's attribute definitions, and the
// attribute definitions themselves.
#include <algorithm>
#include <cstring>

#include <fdk/fdk_api.h>
#include <fdk/fdk_docs.h>
#include <fdk/fdk_kit.h>

#include "docs.h"
#include "state.h"

using fdk::model::AttrDef;
using fdk::model::AttrValue;
using fdk::model::Element;
using fdk::model::ElementDef;
using fdk::model::fail;
using fdk::model::fromStrings;
using fdk::model::state;
using fdk::model::toStrings;

namespace {

// Returns the first entry the element carries under that name, or nullptr when it carries none, in
// which case the caller leaves that entry's values zeroed.
const AttrValue *valueOf(const Element &e, const std::string &name) {
  for (const auto &a : e.attributes)
    if (a.name == name) return &a;
  return nullptr;
}

// Flags the file object that owns the element as changed, and does nothing when no file object is
// found for the owner.
void markChanged(const Element &e) {
  if (auto *f = fdk::model::findFileObject(e.owner)) f->changed = true;
}

}  // namespace

extern "C" {

// The list holds one entry per declared definition, in definition order, whether or not the
// element carries a value, followed by each undeclared attribute the element carries, listed once.
// For example, with declared {id, lang} and carried {lang, x, x}, the list is id (no values),
// lang, x.
F_AttributesT F_ApiGetAttributes(F_ObjHandleT /*docId*/, F_ObjHandleT elemId) {
  F_AttributesT out{0, nullptr};
  auto *e = state().store.findAs<Element>(elemId, FO_Element);
  if (!e) return fail(FE_BadObjId, out);
  // An element without a definition still needs a list to refer to, so it gets this empty one and
  // only its carried attributes are listed.
  static const std::vector<AttrDef> none;
  auto *def = state().store.findAs<ElementDef>(e->def, FO_ElementDef);
  const std::vector<AttrDef> &declared = def ? def->attributes : none;
  // Whether the element's i-th attribute is listed already: declared, or
  // carried twice. The list is made in place, with nothing allocated but it.
  auto listed = [&](size_t i) {
    const std::string &name = e->attributes[i].name;
    for (const AttrDef &d : declared)
      if (d.name == name) return true;
    for (size_t j = 0; j < i; ++j)
      if (e->attributes[j].name == name) return true;
    return false;
  };
  // The entries are counted before anything is allocated so that one block holds them all. The
  // same listed() test drives both this count and the second loop of add calls, so add never
  // writes past count.
  size_t count = declared.size();
  for (size_t i = 0; i < e->attributes.size(); ++i) count += listed(i) ? 0 : 1;
  // When there are no declared and no carried attributes, the call returns {0, nullptr} without
  // allocating.
  if (!count) return out;
  out.val = static_cast<F_AttributeT *>(F_Alloc(static_cast<UIntT>(sizeof(F_AttributeT) * count), 0));
  if (!out.val) return fail(FE_NoMemory, out);
  auto add = [&](const std::string &name) {
    F_AttributeT &a = out.val[out.len++];
    // Zeroing the entry keeps its values empty for a declared attribute the element does not
    // carry.
    std::memset(&a, 0, sizeof a);
    a.name = F_StrCopyString(name.c_str());
    if (const AttrValue *v = valueOf(*e, name)) a.values = toStrings(v->values);
  };
  for (const AttrDef &d : declared) add(d.name);
  for (size_t i = 0; i < e->attributes.size(); ++i)
    if (!listed(i)) add(e->attributes[i].name);
  return out;
}

// Each named entry replaces that attribute's values, and an entry with no values removes the
// attribute. Entries without a name are skipped, and attributes not named in the list are left as
// they are. A later duplicate in the list wins because each entry is looked up afresh.
void F_ApiSetAttributes(F_ObjHandleT /*docId*/, F_ObjHandleT elemId, const F_AttributesT *attributes) {
  auto *e = state().store.findAs<Element>(elemId, FO_Element);
  if (!e) return fdk::model::setErrno(FE_BadObjId);
  // A null list, or a nonzero length with no array, is refused before anything changes.
  if (!attributes || (attributes->len && !attributes->val)) return fdk::model::setErrno(FE_BadParameter);
  for (UIntT i = 0; i < attributes->len; ++i) {
    const F_AttributeT &a = attributes->val[i];
    std::string name = a.name ? a.name : "";
    if (name.empty()) continue;
    auto it = std::find_if(e->attributes.begin(), e->attributes.end(),
                           [&](const AttrValue &v) { return v.name == name; });
    std::vector<std::string> values = fromStrings(&a.values);
    if (values.empty()) {
      if (it != e->attributes.end()) e->attributes.erase(it);
    } else if (it != e->attributes.end()) {
      it->values = std::move(values);
    } else {
      e->attributes.push_back({name, std::move(values)});
    }
  }
  // The owner is marked changed even when the list was empty or changed nothing.
  markChanged(*e);
}

// Copies each definition out. An empty range bound comes out as nullptr rather than an empty
// string.
F_AttributeDefsT F_ApiGetAttributeDefs(F_ObjHandleT /*docId*/, F_ObjHandleT elemDefId) {
  F_AttributeDefsT out{0, nullptr};
  auto *def = state().store.findAs<ElementDef>(elemDefId, FO_ElementDef);
  if (!def) return fail(FE_BadObjId, out);
  if (def->attributes.empty()) return out;
  out.val = static_cast<F_AttributeDefT *>(
      F_Alloc(static_cast<UIntT>(sizeof(F_AttributeDefT) * def->attributes.size()), 0));
  if (!out.val) return fail(FE_NoMemory, out);
  for (const AttrDef &d : def->attributes) {
    F_AttributeDefT &a = out.val[out.len++];
    std::memset(&a, 0, sizeof a);
    a.name = F_StrCopyString(d.name.c_str());
    a.required = d.required ? True : False;
    a.readOnly = d.readOnly;
    a.attrType = d.type;
    a.choices = toStrings(d.choices);
    a.defValues = toStrings(d.defaults);
    a.rangeMin = d.rangeMin.empty() ? nullptr : F_StrCopyString(d.rangeMin.c_str());
    a.rangeMax = d.rangeMax.empty() ? nullptr : F_StrCopyString(d.rangeMax.c_str());
  }
  return out;
}

// Builds the whole new list first and returns on the first bad entry, so a refused call leaves the
// old definitions in place. Valid entries have attrType 0 to 9, readOnly 0 to 3, and a non-empty
// name.
void F_ApiSetAttributeDefs(F_ObjHandleT /*docId*/, F_ObjHandleT elemDefId, const F_AttributeDefsT *defs) {
  auto *def = state().store.findAs<ElementDef>(elemDefId, FO_ElementDef);
  if (!def) return fdk::model::setErrno(FE_BadObjId);
  if (!defs || (defs->len && !defs->val)) return fdk::model::setErrno(FE_BadParameter);
  std::vector<AttrDef> fresh;
  for (UIntT i = 0; i < defs->len; ++i) {
    const F_AttributeDefT &d = defs->val[i];
    if (d.attrType < 0 || d.attrType > 9 || d.readOnly < 0 || d.readOnly > 3 || !d.name || !*d.name)
      return fdk::model::setErrno(FE_BadParameter);
    fresh.push_back({d.name, d.attrType, d.required != 0, d.readOnly, fromStrings(&d.choices),
                     fromStrings(&d.defValues), d.rangeMin ? d.rangeMin : "", d.rangeMax ? d.rangeMax : ""});
  }
  def->attributes = std::move(fresh);
  if (auto *f = fdk::model::findFileObject(def->owner)) f->changed = true;
}

// Lists each of the document's element definitions that is still in the store, skipping stale
// handles, and marks each one FV_CatalogValid.
F_ElementCatalogEntriesT F_ApiGetElementCatalog(F_ObjHandleT docId) {
  F_ElementCatalogEntriesT out{0, nullptr};
  auto *d = state().store.findAs<fdk::model::Document>(docId, FO_Doc);
  if (!d) return fail(FE_BadDocId, out);
  // The host enforces no content model: every definition is valid everywhere.
  std::vector<F_ObjHandleT> defs;
  for (F_ObjHandleT h : d->elementDefs)
    if (state().store.find(h)) defs.push_back(h);
  if (defs.empty()) return out;
  out.val = static_cast<F_ElementCatalogEntryT *>(
      F_Alloc(static_cast<UIntT>(sizeof(F_ElementCatalogEntryT) * defs.size()), 0));
  if (!out.val) return fail(FE_NoMemory, out);
  for (F_ObjHandleT h : defs) out.val[out.len++] = {h, FV_CatalogValid};
  return out;
}

// After freeing, the catalog is reset to empty so that it no longer points at the freed block.
void F_ApiDeallocateElementCatalogEntries(F_ElementCatalogEntriesT *catalog) {
  if (!catalog) return;
  F_Free(catalog->val);
  *catalog = F_ElementCatalogEntriesT{0, nullptr};
}

}  // extern "C"
