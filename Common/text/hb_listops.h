/*
 * Making, growing and rebuilding FDK lists: the mechanics every list routine of
 * the library shares, written once for all list kinds. Internal to the list sources;
 * callers use the routines of hb_lists.h.
 */
#ifndef HB_LISTOPS_H
#define HB_LISTOPS_H

#include <cstring>
#include <type_traits>
#include <vector>

#include <fdk/fdk.h>

namespace hb_list {

template <class List>
using ItemOf = std::remove_pointer_t<decltype(List::val)>;

/*
 * Release the list's array when `release` is set (with `deallocate`, the kit's
 * deallocator), then give it a new zero-filled array of `room` items (at least
 * one slot) and the count `count`. When memory runs out the list is left with
 * count 0 and no array.
 */
template <class List, class Release>
void init(List *list, IntT count, IntT room, bool release, Release deallocate) {
  using Item = ItemOf<List>;
  if (!list) return;
  if (release) deallocate(list);
  if (count < 0) count = 0;
  if (room < count) room = count;
  size_t bytes = sizeof(Item) * static_cast<size_t>(room ? room : 1);
  list->len = 0;
  list->val = static_cast<Item *>(F_Alloc(static_cast<UIntT>(bytes), 0));
  if (!list->val) return;
  std::memset(static_cast<void *>(list->val), 0, bytes);
  list->len = static_cast<UIntT>(count);
}

/*
 * Enlarge the list's array by one zero-filled slot at the end and count it.
 * Returns false and leaves the list as it was when memory runs out.
 */
template <class List>
bool growByOne(List *list) {
  using Item = ItemOf<List>;
  auto *grown =
      static_cast<Item *>(F_Realloc(list->val, static_cast<UIntT>(sizeof(Item) * (list->len + 1)), 0));
  if (!grown) return false;
  std::memset(static_cast<void *>(&grown[list->len]), 0, sizeof(Item));
  list->val = grown;
  ++list->len;
  return true;
}

/*
 * Replace the list by a deep copy (`copy`, one of the kit's copiers) of `items`,
 * which borrow from the list or from the caller, and release the old list with
 * `release`. The list always has an array afterwards. Returns false and keeps
 * the old list when memory runs out.
 */
template <class List, class Copy, class Release>
bool replaceWith(List *list, std::vector<ItemOf<List>> &items, Copy copy, Release release) {
  List view{static_cast<UIntT>(items.size()), items.data()};
  List fresh = copy(&view);
  if (!fresh.val) return false;
  release(list);
  *list = fresh;
  return true;
}

/*
 * Rebuild the list from the items for which `keep(index)` is true, as
 * replaceWith does. A list with no array is rebuilt empty.
 */
template <class List, class Keep, class Copy, class Release>
bool rebuildKeeping(List *list, Keep keep, Copy copy, Release release) {
  std::vector<ItemOf<List>> kept;
  UIntT n = list->val ? list->len : 0;
  for (UIntT i = 0; i < n; ++i) {
    if (keep(i)) kept.push_back(list->val[i]);
  }
  return replaceWith(list, kept, copy, release);
}

}  // namespace hb_list

#endif /* HB_LISTOPS_H */
