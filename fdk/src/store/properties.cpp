// Property access by (object, number): the F_ApiGet.../F_ApiSet... calls, object
// validity, named objects and deletion. Ints, ids and metrics are all integers and
// read through any of the integer getters; strings and lists only through theirs.
#include <cstring>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>

#include "docs.h"
#include "state.h"
#include "text.h"

using fdk::model::fail;
using fdk::model::Object;
using fdk::model::PropDesc;
using fdk::model::state;
using fdk::model::Value;

IntT FA_errno = 0;

namespace fdk::model {

F_StringsT toStrings(const std::vector<std::string> &texts) {
  F_StringsT out{0, nullptr};
  if (texts.empty()) return out;
  out.val = static_cast<StringT *>(F_Alloc(static_cast<UIntT>(sizeof(StringT) * texts.size()), 0));
  if (!out.val) return fail(FE_NoMemory, out);
  for (const auto &text : texts) {
    out.val[out.len] = F_StrCopyString(text.c_str());
    if (!out.val[out.len]) {
      F_ApiDeallocateStrings(&out);
      return fail(FE_NoMemory, out);
    }
    ++out.len;
  }
  return out;
}

std::vector<std::string> fromStrings(const F_StringsT *list) {
  std::vector<std::string> out;
  for (UIntT i = 0; list && list->val && i < list->len; ++i)
    out.emplace_back(list->val[i] ? list->val[i] : "");
  return out;
}

}  // namespace fdk::model

namespace {

bool isIntegerType(int type) { return type == FT_Integer || type == FT_Id || type == FT_Metric; }

// Find the descriptor of a property of a live object; sets FA_errno when either
// is missing. The kind is read from the handle, which carries it, so the object
// itself is first touched by the property's getter; a handle a test gave on
// (reuseHandle) reads as the live one's.
const PropDesc *lookup(F_ObjHandleT objId, IntT propNum, Object **out) {
  objId = state().store.named(objId);
  Object *obj = fdk::model::resolve(objId);
  if (!obj) return fail<const PropDesc *>(FE_BadObjId, nullptr);
  // Laying out the text makes and deletes paragraphs, tables and text frames:
  // it runs before such an object is read, so a getter never holds one it deletes.
  if (uint8_t kind = static_cast<uint8_t>(FO_KindOf(objId)); kind == FO_Pgf || kind == FO_Tbl ||
                                                             kind == FO_Row || kind == FO_Cell ||
                                                             kind == FO_TextFrame || kind == FO_Footnote) {
    if (fdk::model::Document *d = fdk::model::documentOf(objId)) fdk::model::ensureLayoutOf(*d, objId);
    if (!(obj = fdk::model::resolve(objId))) return fail<const PropDesc *>(FE_BadObjId, nullptr);
  }
  const PropDesc *d = state().props.find(objId ? FO_KindOf(objId) : obj->kind(), propNum);
  if (!d) return fail<const PropDesc *>(FE_BadPropNum, nullptr);
  *out = obj;
  return d;
}

// Read a property of a found object; its type must pass `accept`, else
// nullopt (FA_errno set).
template <class Accept>
std::optional<Value> readFound(F_ObjHandleT docId, Object &obj, const PropDesc &d, Accept accept) {
  if (!accept(d.type)) return fail<std::optional<Value>>(FE_BadPropType, std::nullopt);
  if (d.get) return d.get(obj, docId);
  const Value *v = obj.slot(d.slot);
  return v ? *v : d.initial;
}

// Read a property whose type passes `accept`; nullopt (FA_errno set) otherwise.
template <class Accept>
std::optional<Value> read(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, Accept accept) {
  Object *obj = nullptr;
  const PropDesc *d = lookup(objId, propNum, &obj);
  if (!d) return std::nullopt;
  return readFound(docId, *obj, *d, accept);
}

template <class Accept>
void write(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, Accept accept, Value value) {
  Object *obj = nullptr;
  const PropDesc *d = lookup(objId, propNum, &obj);
  if (!d) return;
  if (!accept(d->type)) return fdk::model::setErrno(FE_BadPropType);
  if (d->readOnly) return fdk::model::setErrno(FE_ReadOnly);
  if (d->set) {
    int rc = d->set(*obj, docId, value);
    if (rc) FA_errno = rc;
    return;
  }
  obj->setSlot(d->slot, std::move(value));
}

IntT readInt(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  // An element's tree and definition are read by the handle alone: one look at
  // the state, the descriptor by the handle's kind, and the entry. Anything
  // else, and a handle of no live object, takes the full way below.
  if (FO_KindOf(objId) == FO_Element) {
    fdk::model::State &s = state();
    const PropDesc *d = s.props.find(FO_Element, propNum);
    if (d && d->getById && s.store.find(objId)) return d->getById(objId);
  }
  Object *obj = nullptr;
  const PropDesc *d = lookup(objId, propNum, &obj);
  if (!d) return 0;
  if (d->getById) return d->getById(objId);  // kept beside the handle: the object untouched
  if (d->getInt) return d->getInt(*obj);     // an integer by its declaration: no Value made
  auto v = readFound(docId, *obj, *d, isIntegerType);
  return v ? std::get<int32_t>(*v) : 0;
}

void writeInt(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, int32_t value) {
  write(docId, objId, propNum, isIntegerType, Value{value});
}

}  // namespace

extern "C" {

IntT F_ApiGetInt(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  return readInt(docId, objId, propNum);
}
void F_ApiSetInt(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, IntT value) {
  writeInt(docId, objId, propNum, value);
}
F_ObjHandleT F_ApiGetId(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  return static_cast<F_ObjHandleT>(readInt(docId, objId, propNum));
}
void F_ApiSetId(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, F_ObjHandleT value) {
  writeInt(docId, objId, propNum, static_cast<int32_t>(value));
}
MetricT F_ApiGetMetric(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  return readInt(docId, objId, propNum);
}
void F_ApiSetMetric(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, MetricT value) {
  writeInt(docId, objId, propNum, value);
}

StringT F_ApiGetString(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  Object *obj = nullptr;
  const PropDesc *d = lookup(objId, propNum, &obj);
  if (!d) return F_StrCopyString("");
  if (d->getText) return F_StrCopyString(d->getText(*obj)->c_str());  // no copy on the way
  auto v = readFound(docId, *obj, *d, [](int t) { return t == FT_String; });
  return F_StrCopyString(v ? std::get<std::string>(*v).c_str() : "");
}
void F_ApiSetString(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, ConStringT value) {
  write(
      docId, objId, propNum, [](int t) { return t == FT_String; }, Value{std::string(value ? value : "")});
}

F_StringsT F_ApiGetStrings(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  auto v = read(docId, objId, propNum, [](int t) { return t == FT_Strings; });
  if (!v) return F_StringsT{0, nullptr};
  return fdk::model::toStrings(std::get<std::vector<std::string>>(*v));
}
void F_ApiSetStrings(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, const F_StringsT *value) {
  write(
      docId, objId, propNum, [](int t) { return t == FT_Strings; }, Value{fdk::model::fromStrings(value)});
}

F_IntsT F_ApiGetInts(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  auto v = read(docId, objId, propNum, [](int t) { return t == FT_Ints; });
  F_IntsT out{0, nullptr};
  if (!v) return out;
  const auto &items = std::get<std::vector<int32_t>>(*v);
  if (items.empty()) return out;
  out.val = static_cast<IntT *>(F_Alloc(sizeof(IntT) * items.size(), 0));
  if (!out.val) return fail(FE_NoMemory, out);
  std::memcpy(out.val, items.data(), sizeof(IntT) * items.size());
  out.len = static_cast<UIntT>(items.size());
  return out;
}
void F_ApiSetInts(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, const F_IntsT *value) {
  std::vector<int32_t> items;
  if (value && value->val) items.assign(value->val, value->val + value->len);
  write(
      docId, objId, propNum, [](int t) { return t == FT_Ints; }, Value{std::move(items)});
}

BoolT F_ApiObjectValid(F_ObjHandleT /*docId*/, F_ObjHandleT objId) {
  return objId != 0 && state().store.find(objId) != nullptr;
}

F_ObjHandleT F_ApiGetNamedObject(F_ObjHandleT docId, IntT objType, ConStringT name) {
  if (docId != 0) {
    int error = 0;
    F_ObjHandleT h = fdk::model::findNamed(docId, objType, name ? name : "", &error);
    return h ? h : fail<F_ObjHandleT>(error, 0);
  }
  auto &named = state().named;
  auto it = named.find({objType, name ? name : ""});
  if (it == named.end() || !state().store.find(it->second)) return fail<F_ObjHandleT>(FE_NotFound, 0);
  return it->second;
}

F_ObjHandleT F_ApiNewNamedObject(F_ObjHandleT docId, IntT objType, ConStringT name) {
  if (docId != 0) {
    int error = 0;
    F_ObjHandleT h = fdk::model::newNamed(docId, objType, name ? name : "", &error);
    return h ? h : fail<F_ObjHandleT>(error, 0);
  }
  if (!name || !*name) return fail<F_ObjHandleT>(FE_BadName, 0);
  if (F_ObjHandleT existing = fdk::host::namedObject(objType, name)) return existing;
  if (objType != FO_MenuItemSeparator && objType != FO_Menu) return fail<F_ObjHandleT>(FE_BadParameter, 0);
  auto &s = state();
  fdk::model::MenuItem *item;
  if (objType == FO_Menu) {
    item = s.store.create<fdk::model::Menu>(FO_Menu);
  } else {
    item = s.store.create<fdk::model::MenuItem>(FO_MenuItemSeparator);
  }
  if (!item) return fail<F_ObjHandleT>(FE_NoMemory, 0);  // the handles ran out
  item->name = name;
  s.named[{objType, name}] = item->handle();
  s.menuItemOrder.push_back(item->handle());
  return item->handle();
}

IntT F_ApiDelete(F_ObjHandleT /*docId*/, F_ObjHandleT objId) {
  auto &s = state();
  Object *obj = s.store.find(objId);
  if (!obj) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  if (int refused = s.elementDeleteFailure; refused && obj->kind() == FO_Element)
    return fail<IntT>(refused, refused);
  if (obj->kind() == FO_Menu && static_cast<fdk::model::Menu *>(obj)->builtIn)
    return fail<IntT>(FE_BadObjId, FE_BadObjId);
  // Documents and books close through F_ApiClose; what they own is deleted here.
  if (obj->kind() == FO_Doc || obj->kind() == FO_Book) return fail<IntT>(FE_BadObjId, FE_BadObjId);
  if (fdk::model::deleteOwned(objId)) return FE_Success;
  for (auto it = s.named.begin(); it != s.named.end();) {
    it = it->second == objId ? s.named.erase(it) : std::next(it);
  }
  if (obj->kind() == FO_Menu || obj->kind() == FO_Command || obj->kind() == FO_MenuItemSeparator) {
    for (F_ObjHandleT h : s.menuItemOrder) {
      if (auto *menu = s.store.findAs<fdk::model::Menu>(h, FO_Menu)) std::erase(menu->items, objId);
    }
    std::erase(s.menuItemOrder, objId);
  }
  s.store.destroy(objId);
  return FE_Success;
}

}  // extern "C"
