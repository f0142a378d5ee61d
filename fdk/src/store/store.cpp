// The object store and the property table of the host model.
#include "store.h"

#include <stdexcept>

namespace fdk::model {

// Each (kind, number) gets exactly one descriptor: a number outside 0..kMaxProp-1 or a second
// declaration throws, and growing the row to num + 1 leaves the skipped numbers null, so find
// answers nullptr for them.
PropDesc &PropTable::declare(uint8_t kind, int num) {
  if (num < 0 || num >= kMaxProp) throw std::logic_error("property number out of range");
  auto &row = rows_[kind];
  if (row.size() <= static_cast<size_t>(num)) row.resize(num + 1);
  if (row[num]) throw std::logic_error("property declared twice");
  row[num] = std::make_unique<PropDesc>();
  return *row[num];
}

// Slots are numbered per kind in declaration order, so the first stored property of a kind gets
// slot 0, the next 1, and slotCount ends up as the number of stored properties.
PropDesc &PropTable::stored(uint8_t kind, int num, int type, Value initial) {
  PropDesc &d = declare(kind, num);
  d.type = type;
  d.initial = std::move(initial);
  d.slot = slots_[kind]++;
  return d;
}

// The plain getter is also wrapped into a Value-making get, so readers that ignore getInt still
// work; only integer types may take this path.
PropDesc &PropTable::computedInt(uint8_t kind, int num, int type, int32_t (*get)(const Object &),
                                 std::function<int(Object &, F_ObjHandleT, const Value &)> set) {
  if (type != FT_Integer && type != FT_Id && type != FT_Metric)
    throw std::logic_error("an integer getter for a property that is no integer");
  PropDesc &d = computed(
      kind, num, type, [get](Object &o, F_ObjHandleT) { return Value{get(o)}; }, std::move(set));
  d.getInt = get;
  return d;
}

// No setter is passed, so such a property is always read-only; the Value copy happens only on the
// generic get path.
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
  // A computed property is writable exactly when a setter was given.
  d.readOnly = !d.set;
  return d;
}

void Object::setSlot(int index, Value v) {
  // The slot vector is made on the first write; resizing leaves the skipped slots empty, so
  // writing slot 3 first gives four slots of which only slot 3 holds a value.
  if (!slots_) slots_ = std::make_unique<std::vector<std::optional<Value>>>();
  if (static_cast<size_t>(index) >= slots_->size()) slots_->resize(index + 1);
  (*slots_)[index] = std::move(v);
}

PropDesc &PropTable::computedById(uint8_t kind, int num, int type, int32_t (*get)(F_ObjHandleT),
                                  std::function<int(Object &, F_ObjHandleT, const Value &)> set) {
  if (type != FT_Integer && type != FT_Id && type != FT_Metric)
    throw std::logic_error("an integer getter for a property that is no integer");
  // The generic get passes the object's handle, so callers without getById still read the same
  // value.
  PropDesc &d = computed(
      kind, num, type, [get](Object &o, F_ObjHandleT) { return Value{get(o.handle())}; }, std::move(set));
  d.getById = get;
  return d;
}

F_ObjHandleT Store::nextHandle(uint8_t kind) {
  // A limit of 0 hands out no handle; a negative limit never reaches 0 because only positive
  // counts go down.
  if (handlesLeft_ == 0) return 0;
  uint32_t serial = 0;
  // Fresh serials are used first; after that, freed ranges come back oldest first, each range
  // [first, second) used from its start.
  if (nextFresh_ <= lastFresh_) {
    serial = nextFresh_++;
  } else if (!freed_.empty()) {
    // The fresh serials have run out: the one freed longest ago comes back.
    serial = freed_.front().first++;
    if (freed_.front().first == freed_.front().second) freed_.pop_front();
  } else {
    return 0;
  }
  if (handlesLeft_ > 0) --handlesLeft_;
  // The kind goes in the top byte and the serial in the low 24 bits: kind 3 with serial 500 gives
  // 0x030001F4.
  return (static_cast<F_ObjHandleT>(kind) << 24) | serial;
}

void Store::place(F_ObjHandleT handle, std::unique_ptr<Object> object) {
  uint32_t serial = handle & kMaxSerial;
  auto &page = pages_[serial >> kPageBits];
  // The page is serial >> kPageBits and the entry is serial & (kPageSize - 1); an emptied page
  // kept as spare is used before allocating a new one.
  if (!page) page = spare_ ? std::move(spare_) : std::make_unique<Page>();
  Entry &e = page->entries[serial & (kPageSize - 1)];
  // The entry is reset first so no tree links of an earlier occupant survive.
  e = Entry{};
  e.object = std::move(object);
  e.kind = static_cast<uint8_t>(handle >> 24);
  ++page->live;
}

void Store::destroy(F_ObjHandleT handle) {
  Entry *e = entry(handle);
  if (!e) return;
  // Its children stand in no list: their parent is gone.
  for (F_ObjHandleT c = e->tree.first; c;) {
    Entry &child = *entry(c);
    F_ObjHandleT next = child.tree.next;
    child.tree.parent = child.tree.next = child.tree.prev = 0;
    child.firstChild = false;
    c = next;
  }
  // A cached child position kept for this object as a parent would otherwise point into the list
  // just dissolved.
  if (Place *kept = keptPlace(handle)) *kept = Place{};
  e->tree.first = 0;
  unlinkEntry(*e);
  // The object goes before the entry is cleared: nothing it owns looks it up.
  std::unique_ptr<Object> gone = std::move(e->object);
  *e = Entry{};
  gone.reset();
  // Consecutive destroys merge into one range: destroying serial 600 then 601 leaves the single
  // range [600, 602).
  uint32_t serial = handle & kMaxSerial;
  if (!freed_.empty() && freed_.back().second == serial)
    ++freed_.back().second;
  else
    freed_.emplace_back(serial, serial + 1);
  auto &page = pages_[serial >> kPageBits];
  // The first emptied page is kept as spare; further empty pages are released.
  if (--page->live == 0) {
    if (!spare_)
      spare_ = std::move(page);
    else
      page.reset();
  }
}

void Store::clear() {
  for (auto &page : pages_) {
    if (!page) continue;
    // The page check is repeated because destroy may move or release the page once its last object
    // goes.
    for (uint32_t i = 0; i < kPageSize && page; ++i) {
      const Entry &e = page->entries[i];
      if (!e.object) continue;
      // The serial is rebuilt from the page's position and the entry's index, and the stored kind
      // restores the top byte.
      uint32_t serial = static_cast<uint32_t>(&page - pages_) << kPageBits | i;
      destroy(static_cast<F_ObjHandleT>(e.kind) << 24 | serial);
    }
  }
  for (Place &kept : places_) kept = Place{};
  aliases_.clear();
  // A new session has every handle and every fresh serial again (the limits are
  // a test's).
  handlesLeft_ = -1;
  lastFresh_ = kMaxSerial;
}

bool Store::reuseHandle(F_ObjHandleT gone, F_ObjHandleT live) {
  // An alias is made only when `gone` names no live entry and `live` does.
  if (entry(gone) || !entry(live)) return false;
  aliases_[gone] = live;
  return true;
}

size_t Store::liveCount() const {
  size_t n = 0;
  for (const auto &page : pages_) n += page ? page->live : 0;
  return n;
}

// ---- The element tree.

void Store::setDef(F_ObjHandleT h, F_ObjHandleT def) {
  if (Entry *e = entry(h)) e->tree.def = def;
}

void Store::setParent(F_ObjHandleT h, F_ObjHandleT parent) {
  Entry *e = entry(h);
  // The entry leaves its old sibling list but joins no new one; link does that.
  if (!e || e->tree.parent == parent) return;
  unlinkEntry(*e);
  e->tree.parent = parent;
}

Store::Place *Store::keptPlace(F_ObjHandleT parent) const {
  for (Place &kept : places_)
    if (kept.parent == parent) return &kept;
  return nullptr;
}

// When no cached position exists for the parent, the slots are reused in turn, so the oldest
// cached one is replaced.
Store::Place &Store::placeOf(F_ObjHandleT parent) const {
  if (Place *kept = keptPlace(parent)) return *kept;
  Place &fresh = places_[nextPlace_];
  nextPlace_ = (nextPlace_ + 1) % kPlaces;
  fresh = Place{parent};
  return fresh;
}

void Store::listChanged(F_ObjHandleT parent, int delta) {
  Place *kept = keptPlace(parent);
  if (!kept) return;
  // The count is size_t, so a delta of -1 wraps to subtract one; the cursor is dropped because
  // indices after the change have shifted.
  if (kept->count != kUnknown) kept->count += static_cast<size_t>(delta);
  kept->index = kUnknown;
  kept->child = 0;
}

void Store::unlinkEntry(Entry &e) {
  F_ObjHandleT parent = e.tree.parent;
  e.tree.parent = 0;
  // In a sibling list the first child's prev is the last child and the last child's next is 0, so
  // a prev of 0 means the entry is in no list.
  if (!e.tree.prev) return;  // in no list
  Entry *p = entry(parent);
  F_ObjHandleT next = e.tree.next, prev = e.tree.prev;
  // The next sibling becomes the head and takes over the link to the last child; an only child
  // leaves the parent with no first child.
  if (e.firstChild) {
    if (next) {
      Entry &n = *entry(next);
      n.firstChild = true;
      n.tree.prev = prev;  // the last child
    }
    if (p) p->tree.first = next;
  } else {
    entry(prev)->tree.next = next;
    if (next)
      entry(next)->tree.prev = prev;
    else if (p && p->tree.first)
      entry(p->tree.first)->tree.prev = prev;  // the new last child
  }
  e.tree.next = e.tree.prev = 0;
  e.firstChild = false;
  listChanged(parent, -1);
}

void Store::link(F_ObjHandleT parent, F_ObjHandleT child, F_ObjHandleT before) {
  Entry *p = entry(parent), *c = entry(child);
  if (!p || !c || parent == child) return;
  unlinkEntry(*c);
  c->tree.parent = parent;
  Entry *b = before ? entry(before) : nullptr;
  // A `before` that is not a linked child of `parent` is ignored and the child is appended.
  if (b && (b->tree.parent != parent || !b->tree.prev)) b = nullptr;  // not a child of `parent`
  if (!p->tree.first) {
    p->tree.first = child;
    c->firstChild = true;
    // An only child is both first and last, so its prev is itself.
    c->tree.prev = child;
  } else if (!b) {
    Entry &first = *entry(p->tree.first);
    F_ObjHandleT last = first.tree.prev;
    entry(last)->tree.next = child;
    c->tree.prev = last;
    first.tree.prev = child;
  } else if (b->firstChild) {
    c->tree.next = before;
    c->tree.prev = b->tree.prev;
    c->firstChild = true;
    b->firstChild = false;
    b->tree.prev = child;
    p->tree.first = child;
  } else {
    entry(b->tree.prev)->tree.next = child;
    c->tree.prev = b->tree.prev;
    c->tree.next = before;
    b->tree.prev = child;
  }
  listChanged(parent, 1);
}

void Store::unlink(F_ObjHandleT child) {
  if (Entry *e = entry(child)) unlinkEntry(*e);
}

size_t Store::childCount(F_ObjHandleT parent) const {
  if (!entry(parent)) return 0;
  Place &place = placeOf(parent);
  if (place.count == kUnknown) {
    place.count = 0;
    // The count is walked once and then kept current by listChanged.
    for (F_ObjHandleT c = firstChildOf(parent); c; c = nextSiblingOf(c)) ++place.count;
  }
  return place.count;
}

F_ObjHandleT Store::childAt(F_ObjHandleT parent, size_t index) const {
  if (!entry(parent)) return 0;
  Place &place = placeOf(parent);
  if (place.count != kUnknown && index >= place.count) return 0;
  // Start from whichever known place is nearest: the first child, the kept
  // place or the last child.
  size_t at = 0;
  F_ObjHandleT c = firstChildOf(parent);
  auto distance = [&](size_t from) { return from > index ? from - index : index - from; };
  // With 100 children and the cursor at 40, index 42 walks two steps from the cursor, while index
  // 98 walks one step back from the last child.
  if (place.child && distance(place.index) < distance(at)) at = place.index, c = place.child;
  if (place.count != kUnknown && place.count > 0 && distance(place.count - 1) < distance(at))
    at = place.count - 1, c = lastChildOf(parent);
  while (c && at < index) c = nextSiblingOf(c), ++at;
  while (c && at > index) c = prevSiblingOf(c), --at;
  if (c) {
    // The position reached becomes the cursor, so walking indices in order costs one step each.
    place.index = index;
    place.child = c;
  }
  return c;
}

}  // namespace fdk::model
