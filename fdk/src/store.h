// The object store of the host model: every object the host hands out a handle
// for, and the property table that says which properties each kind of object has.
// Handles are never reused; a lookup is an index into a vector, and a property
// read is an index into the kind's table, so both take constant time, with no
// hashing and no allocation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
    return static_cast<size_t>(index) < slots_.size() && slotSet_[index] ? &slots_[index] : nullptr;
  }
  void setSlot(int index, Value v);

  // The name under which the object is a named object ("" for none).
  std::string name;

 private:
  F_ObjHandleT handle_;
  uint8_t kind_;
  std::vector<Value> slots_;
  std::vector<bool> slotSet_;
};

// All objects of a host run, by handle.
class Store {
 public:
  static constexpr uint32_t kFirstSerial = 500;
  static constexpr uint32_t kMaxSerial = 0x00FFFFFF;

  // Create an object of `kind` (constructed as T) under a new handle. Returns
  // nullptr when the handles have run out; callers fail their API call then
  // (FE_NoMemory) rather than let anything cross the C API.
  template <class T, class... Args>
  T *create(uint8_t kind, Args &&...args) {
    F_ObjHandleT h = nextHandle(kind);
    if (!h) return nullptr;
    auto obj = std::make_unique<T>(h, kind, std::forward<Args>(args)...);
    T *made = obj.get();
    objects_.push_back({std::move(obj), h});
    return made;
  }

  // The live object with this handle, or nullptr (stale, deleted or unknown).
  // The handle is checked beside the pointer, so a lookup reads one entry and
  // never touches an object.
  Object *find(F_ObjHandleT handle) const {
    uint32_t serial = handle & kMaxSerial;
    size_t index = size_t{serial} - base_;  // wraps round for serials below base_
    if (serial < base_ || index >= objects_.size() || objects_[index].handle != handle) return nullptr;
    return objects_[index].object.get();
  }
  // As find, but only an object of `kind`.
  Object *find(F_ObjHandleT handle, uint8_t kind) const {
    return FO_KindOf(handle) == kind ? find(handle) : nullptr;
  }
  template <class T>
  T *findAs(F_ObjHandleT handle, uint8_t kind) const {
    return static_cast<T *>(find(handle, kind));
  }

  // Delete an object; its handle is never handed out again.
  void destroy(F_ObjHandleT handle);
  // Delete every object. Handles go on counting, so old ones stay stale; a
  // limit set with limitHandles is lifted.
  void clear();
  size_t liveCount() const;
  // Let `n` more handles be handed out, then none (a test of running out); a
  // negative n lifts the limit.
  void limitHandles(long n) { handlesLeft_ = n; }

 private:
  // A new handle of `kind`, or 0 when none is left.
  F_ObjHandleT nextHandle(uint8_t kind);
  struct Entry {
    std::unique_ptr<Object> object;  // nullptr once destroyed
    F_ObjHandleT handle = 0;         // 0 once destroyed
  };
  std::vector<Entry> objects_;    // index = serial - base_
  uint32_t base_ = kFirstSerial;  // serial of objects_[0]
  long handlesLeft_ = -1;         // negative: no limit
};

}  // namespace fdk::model
