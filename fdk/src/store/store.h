// The object store of the host model: every object the host hands out a handle
// for, and the property table that says which properties each kind of object has.
// A lookup is an index into a table of entries by serial, and a property read is
// an index into the kind's table, so both take constant time, with no hashing
// and no allocation. An element's definition and its place in its tree live in
// its entry, beside the kind check, so a walk over the tree reads the entries
// alone. Serials are fresh until the 2^24 of a session run out; from then on
// the serials of objects long gone come back, oldest freed first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <fdk/fdk_consts.h>
#include <fdk/fdk_types.h>

namespace fdk::model {

// A property value as the model keeps it. Ints, ids and metrics share int32.
using Value = std::variant<int32_t, std::string, std::vector<std::string>, std::vector<int32_t>>;

class Object;

// What an object kind says about one of its properties. A stored property keeps
// its value in the object (slot); a computed one has a getter and maybe a setter.
struct PropDesc {
  int type = FT_Integer;  // FT_...
  bool readOnly = false;
  Value initial{int32_t{0}};
  int slot = -1;  // >= 0 for stored properties
  // For computed properties. The docId is the caller's first argument.
  std::function<Value(Object &, F_ObjHandleT docId)> get;
  // The same getter for an integer property that needs no docId, as a plain
  // function: the integer getters call it without making a Value (the element
  // tree's reads are the XPath engine's inner loop).
  int32_t (*getInt)(const Object &) = nullptr;
  // Likewise for a string property whose text the object keeps: the string
  // getter copies it straight into the caller's string.
  const std::string *(*getText)(const Object &) = nullptr;
  // Likewise for an integer property the store keeps beside the handle (the
  // element tree's links): read by the handle alone, the object untouched.
  int32_t (*getById)(F_ObjHandleT) = nullptr;
  // Returns 0 or an FE_ code.
  std::function<int(Object &, F_ObjHandleT docId, const Value &)> set;
};

// The properties of every object kind, by (kind, number).
class PropTable {
 public:
  static constexpr int kMaxProp = 4096;
  // Declare a stored property of `kind`; returns its descriptor for tweaking.
  PropDesc &stored(uint8_t kind, int num, int type, Value initial = int32_t{0});
  // Declare a computed property of `kind`.
  PropDesc &computed(uint8_t kind, int num, int type, std::function<Value(Object &, F_ObjHandleT)> get,
                     std::function<int(Object &, F_ObjHandleT, const Value &)> set = nullptr);
  // Declare a computed integer (or id) property read by a plain function.
  PropDesc &computedInt(uint8_t kind, int num, int type, int32_t (*get)(const Object &),
                        std::function<int(Object &, F_ObjHandleT, const Value &)> set = nullptr);
  // Declare a computed integer (or id) property read by the handle alone.
  PropDesc &computedById(uint8_t kind, int num, int type, int32_t (*get)(F_ObjHandleT),
                         std::function<int(Object &, F_ObjHandleT, const Value &)> set = nullptr);
  // Declare a computed string property whose text the object keeps.
  PropDesc &computedText(uint8_t kind, int num, const std::string *(*get)(const Object &));
  // The descriptor, or nullptr when the kind has no such property.
  const PropDesc *find(uint8_t kind, int num) const {
    if (num < 0 || num >= kMaxProp) return nullptr;
    const auto &row = rows_[kind];
    return static_cast<size_t>(num) < row.size() ? row[num].get() : nullptr;
  }
  int slotCount(uint8_t kind) const { return slots_[kind]; }
  // Every property of a kind, by number.
  std::vector<std::pair<int, const PropDesc *>> properties(uint8_t kind) const {
    std::vector<std::pair<int, const PropDesc *>> out;
    for (size_t num = 0; num < rows_[kind].size(); ++num)
      if (rows_[kind][num]) out.emplace_back(static_cast<int>(num), rows_[kind][num].get());
    return out;
  }
  // The stored properties of a kind, by number.
  std::vector<std::pair<int, const PropDesc *>> storedProperties(uint8_t kind) const {
    std::vector<std::pair<int, const PropDesc *>> out;
    for (size_t num = 0; num < rows_[kind].size(); ++num)
      if (rows_[kind][num] && rows_[kind][num]->slot >= 0)
        out.emplace_back(static_cast<int>(num), rows_[kind][num].get());
    return out;
  }

 private:
  PropDesc &declare(uint8_t kind, int num);
  std::vector<std::unique_ptr<PropDesc>> rows_[256];
  int slots_[256] = {};
};

// One object of the host model. Subclasses add what their kind needs.
class Object {
 public:
  Object(F_ObjHandleT handle, uint8_t kind) : handle_(handle), kind_(kind) {}
  virtual ~Object() = default;
  Object(const Object &) = delete;
  Object &operator=(const Object &) = delete;

  F_ObjHandleT handle() const { return handle_; }
  uint8_t kind() const { return kind_; }

  // Stored property values by slot; a slot never written holds the initial value.
  const Value *slot(int index) const {
    return slots_ && static_cast<size_t>(index) < slots_->size() && (*slots_)[index] ? &*(*slots_)[index]
                                                                                     : nullptr;
  }
  void setSlot(int index, Value v);

  // The name under which the object is a named object ("" for none).
  std::string name;

 private:
  F_ObjHandleT handle_;
  uint8_t kind_;
  // Most objects set no stored property: the slots are made on the first write.
  std::unique_ptr<std::vector<std::optional<Value>>> slots_;
};

// An element's definition and its place in its tree, kept in its entry. The
// children of an element form a list: `first` is its first child and `next` a
// child's next sibling; `prev` is a child's previous sibling, and the first
// child's is the last child, so both ends are a step away. An element that
// stands in no list has prev 0 (its parent may be set: it is about to be linked).
struct TreeLinks {
  F_ObjHandleT def = 0, parent = 0, first = 0, next = 0, prev = 0;
};

// All objects of a host run, by handle.
class Store {
 public:
  static constexpr uint32_t kFirstSerial = 500;
  static constexpr uint32_t kMaxSerial = 0x00FFFFFF;

  Store() = default;
  Store(Store &&) = default;
  Store &operator=(Store &&) = default;

  // Create an object of `kind` (constructed as T) under a new handle. Returns
  // nullptr when the handles have run out; callers fail their API call then
  // (FE_NoMemory) rather than let anything cross the C API.
  template <class T, class... Args>
  T *create(uint8_t kind, Args &&...args) {
    F_ObjHandleT h = nextHandle(kind);
    if (!h) return nullptr;
    auto obj = std::make_unique<T>(h, kind, std::forward<Args>(args)...);
    T *made = obj.get();
    place(h, std::move(obj));
    return made;
  }

  // The live object with this handle, or nullptr (stale, deleted or unknown).
  // The kind is checked in the entry, beside the pointer, so a lookup reads one
  // entry and never touches an object. A handle a test gave to another object
  // (reuseHandle) finds that object.
  Object *find(F_ObjHandleT handle) const {
    const Entry *e = entry(handle);
    if (e) return e->object.get();
    return aliases_.empty() ? nullptr : findReused(handle);
  }
  // As find, but only an object of `kind`.
  Object *find(F_ObjHandleT handle, uint8_t kind) const {
    if (FO_KindOf(handle) == kind)
      if (const Entry *e = entry(handle)) return e->object.get();
    if (aliases_.empty()) return nullptr;
    F_ObjHandleT live = reusedAs(handle);
    return live && FO_KindOf(live) == kind ? find(live) : nullptr;
  }
  // The handle whose object `handle` names: itself, or the live object a test
  // gave it to (reuseHandle). Reads of a property take the kind from it.
  F_ObjHandleT named(F_ObjHandleT handle) const {
    if (aliases_.empty() || entry(handle)) return handle;
    F_ObjHandleT live = reusedAs(handle);
    return live ? live : handle;
  }
  template <class T>
  T *findAs(F_ObjHandleT handle, uint8_t kind) const {
    return static_cast<T *>(find(handle, kind));
  }

  // ---- The element tree, read and changed in the entries. A read of a handle
  // that names no live object gives 0.
  F_ObjHandleT defOf(F_ObjHandleT h) const { return read(h).def; }
  F_ObjHandleT parentOf(F_ObjHandleT h) const { return read(h).parent; }
  F_ObjHandleT firstChildOf(F_ObjHandleT h) const { return read(h).first; }
  F_ObjHandleT nextSiblingOf(F_ObjHandleT h) const { return read(h).next; }
  F_ObjHandleT prevSiblingOf(F_ObjHandleT h) const {
    const Entry *e = entry(h);
    return e && !e->firstChild ? e->tree.prev : 0;
  }
  F_ObjHandleT lastChildOf(F_ObjHandleT h) const {
    F_ObjHandleT first = firstChildOf(h);
    return first ? read(first).prev : 0;
  }
  void setDef(F_ObjHandleT h, F_ObjHandleT def);
  // Set an element's parent; it leaves the list it stands in, unless that is
  // the new parent's.
  void setParent(F_ObjHandleT h, F_ObjHandleT parent);
  // Put `child` among `parent`'s children before `before` (0, or no child of
  // `parent`: at the end), out of any list it stood in.
  void link(F_ObjHandleT parent, F_ObjHandleT child, F_ObjHandleT before);
  // Take a child out of its parent's list; its parent becomes 0.
  void unlink(F_ObjHandleT child);
  // The number of `parent`'s children, and the child at `index` (0 past the
  // end). The last place found is kept, so reading one list in order, forward
  // or backward, costs a step per read.
  size_t childCount(F_ObjHandleT parent) const;
  F_ObjHandleT childAt(F_ObjHandleT parent, size_t index) const;

  // Delete an object; its serial comes back only once the fresh ones have run
  // out, after every serial freed before it. An element leaves its parent's
  // list, and its children stand in none.
  void destroy(F_ObjHandleT handle);
  // Delete every object; their serials join the freed ones, lowest first. The
  // fresh serials go on counting, so old handles stay stale; a limit set with
  // limitHandles is lifted.
  void clear();
  size_t liveCount() const;
  // Let `n` more handles be handed out, then none (a test of running out); a
  // negative n lifts the limit.
  void limitHandles(long n) { handlesLeft_ = n; }
  // Let the fresh serials end at `last` (a test of their reuse, which would
  // otherwise take 2^24 objects); kMaxSerial restores the full range.
  void limitFreshSerials(uint32_t last) { lastFresh_ = last < kMaxSerial ? last : kMaxSerial; }
  // Let `gone`, a handle no live object has, name the live object `live` (a
  // test of a client that keeps handles, as a host that numbers objects without
  // their kind hands a closed document's numbers on); false when `gone` is live
  // or `live` is not. An element's tree is read by its own handle only.
  bool reuseHandle(F_ObjHandleT gone, F_ObjHandleT live);

 private:
  struct Entry {
    std::unique_ptr<Object> object;  // nullptr when no live object has this serial
    TreeLinks tree;
    uint8_t kind = 0;
    bool firstChild = false;  // the first of its parent's children
  };
  static constexpr uint32_t kPageBits = 12, kPageSize = 1u << kPageBits;
  struct Page {
    Entry entries[kPageSize];
    uint32_t live = 0;
  };

  const Entry *entry(F_ObjHandleT handle) const {
    uint32_t serial = handle & kMaxSerial;
    const Page *page = pages_[serial >> kPageBits].get();
    if (!page) return nullptr;
    const Entry &e = page->entries[serial & (kPageSize - 1)];
    return e.object && e.kind == (handle >> 24) ? &e : nullptr;
  }
  Entry *entry(F_ObjHandleT handle) {
    return const_cast<Entry *>(static_cast<const Store *>(this)->entry(handle));
  }
  const TreeLinks &read(F_ObjHandleT h) const {
    static const TreeLinks none;
    const Entry *e = entry(h);
    return e ? e->tree : none;
  }
  // A new handle of `kind`, or 0 when none is left.
  F_ObjHandleT nextHandle(uint8_t kind);
  void place(F_ObjHandleT handle, std::unique_ptr<Object> object);
  void unlinkEntry(Entry &e);
  // A change of `parent`'s list by `delta` children: the kept place is dropped.
  void listChanged(F_ObjHandleT parent, int delta);

  // The live handle reuseHandle gave `handle` to (0: none), and its object.
  F_ObjHandleT reusedAs(F_ObjHandleT handle) const {
    auto it = aliases_.find(handle);
    return it == aliases_.end() ? 0 : it->second;
  }
  Object *findReused(F_ObjHandleT handle) const {
    F_ObjHandleT live = reusedAs(handle);
    return live ? find(live) : nullptr;
  }

  std::unique_ptr<Page> pages_[(kMaxSerial + 1) >> kPageBits];  // by serial >> kPageBits
  std::unique_ptr<Page> spare_;  // an emptied page, kept for the next one needed
  // reuseHandle's names: the handle given on, and the live one it names.
  std::unordered_map<F_ObjHandleT, F_ObjHandleT> aliases_;
  uint32_t nextFresh_ = kFirstSerial;
  uint32_t lastFresh_ = kMaxSerial;
  std::deque<std::pair<uint32_t, uint32_t>> freed_;  // runs [first, end) of freed serials, oldest first
  long handlesLeft_ = -1;                            // negative: no limit
  // The last place childCount or childAt found in a list, for the lists read
  // last (an edit that fills a list while it fills its children's reads
  // several in turn).
  static constexpr size_t kUnknown = ~size_t{0};
  struct Place {
    F_ObjHandleT parent = 0;
    size_t count = kUnknown, index = kUnknown;
    F_ObjHandleT child = 0;
  };
  static constexpr size_t kPlaces = 8;
  // The kept place of `parent`'s list (a fresh one when none is kept), or nullptr.
  Place &placeOf(F_ObjHandleT parent) const;
  Place *keptPlace(F_ObjHandleT parent) const;
  mutable Place places_[kPlaces];
  mutable size_t nextPlace_ = 0;
};

}  // namespace fdk::model
