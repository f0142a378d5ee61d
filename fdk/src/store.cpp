// The object store and the property table of the host model.
#include "store.h"

#include <stdexcept>

namespace fdk::model {

// Rejects a number outside 0 to kMaxProp-1 or one already declared for the kind. Each kind's row
// grows on demand, and the descriptor is held by pointer, so the returned reference stays valid
// when a later declaration resizes the row.
PropDesc &PropTable::declare(uint8_t kind, int num) {
  if (num < 0 || num >= kMaxProp) throw std::logic_error("property number out of range");
  auto &row = rows_[kind];
  if (row.size() <= static_cast<size_t>(num)) row.resize(num + 1);
  if (row[num]) throw std::logic_error("property declared twice");
  row[num] = std::make_unique<PropDesc>();
  return *row[num];
}

PropDesc &PropTable::stored(uint8_t kind, int num, int type, Value initial) {
  PropDesc &d = declare(kind, num);
  d.type = type;
  d.initial = std::move(initial);
  // Slots are numbered per kind in declaration order: a kind's first stored property gets slot 0,
  // its second slot 1.
  d.slot = slots_[kind]++;
  return d;
}

PropDesc &PropTable::computedInt(uint8_t kind, int num, int type, int32_t (*get)(const Object &),
                                 std::function<int(Object &, F_ObjHandleT, const Value &)> set) {
  // Only Integer, Id and Metric properties take an integer getter.
  if (type != FT_Integer && type != FT_Id && type != FT_Metric)
    throw std::logic_error("an integer getter for a property that is no integer");
  PropDesc &d = computed(
      kind, num, type, [get](Object &o, F_ObjHandleT) { return Value{get(o)}; }, std::move(set));
  d.getInt = get;
  return d;
}

PropDesc &PropTable::computedText(uint8_t kind, int num, const std::string *(*get)(const Object &)) {
  PropDesc &d = computed(kind, num, FT_String, [get](Object &o, F_ObjHandleT) { return Value{*get(o)}; });
  d.getText = get;
  return d;
}

PropDesc &PropTable::computed(uint8_t kind, int num, int type,
                              std::function<Value(Object &, F_ObjHandleT)> get,
                              std::function<int(Object &, F_ObjHandleT, const Value &)> set) {
  PropDesc &d = declare(kind, num);
  d.type = type;
  d.get = std::move(get);
  d.set = std::move(set);
  // A property declared without a setter is read-only.
  d.readOnly = !d.set;
  return d;
}

// slotSet_ grows with slots_, so a slot past the old end reads as not set until it is written.
void Object::setSlot(int index, Value v) {
  if (static_cast<size_t>(index) >= slots_.size()) {
    slots_.resize(index + 1);
    slotSet_.resize(index + 1, false);
  }
  slots_[index] = std::move(v);
  slotSet_[index] = true;
}

// The kind goes above bit 24 and the serial below it; kind 3 with serial 5 gives 0x03000005. The
// serial is base_ plus the entry count, so two calls with no entry added in between return the
// same handle. handlesLeft_ below 0 means no limit, and 0 yields handle 0.
F_ObjHandleT Store::nextHandle(uint8_t kind) {
  uint64_t serial = uint64_t{base_} + objects_.size();
  if (serial > kMaxSerial || handlesLeft_ == 0) return 0;
  if (handlesLeft_ > 0) --handlesLeft_;
  return (static_cast<F_ObjHandleT>(kind) << 24) | static_cast<uint32_t>(serial);
}

// The entry is emptied in place rather than erased, so every later handle still maps to its own
// index.
void Store::destroy(F_ObjHandleT handle) {
  if (!find(handle)) return;
  size_t index = (handle & kMaxSerial) - base_;
  objects_[index] = Entry{};
}

// Advancing base_ past every serial already issued keeps old handles from naming new objects.
void Store::clear() {
  base_ += static_cast<uint32_t>(objects_.size());
  objects_.clear();
  handlesLeft_ = -1;
}

// Destroyed entries stay in objects_, so only entries that still hold an object are counted.
size_t Store::liveCount() const {
  size_t n = 0;
  for (const auto &o : objects_) n += o.object ? 1 : 0;
  return n;
}

}  // namespace fdk::model
