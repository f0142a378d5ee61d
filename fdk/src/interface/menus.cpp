// Commands, menus and separators: definition, placement, the menu-item
// properties and FrameMaker's own menus. An object stands in a menu at most once:
// appending it again moves it to the end.
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>

#include "state.h"

using fdk::host::escape;
using fdk::host::transcript;
using fdk::model::Command;
using fdk::model::fail;
using fdk::model::Menu;
using fdk::model::MenuItem;
using fdk::model::Object;
using fdk::model::state;
using fdk::model::Value;

namespace {

// Turns a possibly null C string into a std::string, with null giving an empty one, so callers
// treat a null tag or label the same as an empty one.
std::string str(ConStringT s) { return s ? s : ""; }

// Returns the object only when its kind is menu, command or separator; a handle of any other kind
// gives nullptr, just as a handle the store no longer knows does.
MenuItem *findItem(F_ObjHandleT h) {
  Object *o = state().store.find(h);
  if (!o) return nullptr;
  int k = o->kind();
  return (k == FO_Menu || k == FO_Command || k == FO_MenuItemSeparator) ? static_cast<MenuItem *>(o)
                                                                        : nullptr;
}

Menu *findMenu(F_ObjHandleT h) { return state().store.findAs<Menu>(h, FO_Menu); }

// A new command, menu or separator named `name`; nullptr with FA_errno
// FE_NoMemory when the handles have run out.
template <class T>
T *newNamedItem(int kind, const std::string &name) {
  auto &s = state();
  T *item = s.store.create<T>(static_cast<uint8_t>(kind));
  if (!item) return fail<T *>(FE_NoMemory, nullptr);
  item->name = name;
  s.named[{kind, name}] = item->handle();
  // Nothing here takes handles out of menuItemOrder, so every reader of it skips handles the store
  // no longer finds.
  s.menuItemOrder.push_back(item->handle());
  return item;
}

// Put `item` at the end of `menu` (moving it there when it already stands in it).
IntT appendToMenu(F_ObjHandleT toMenuId, F_ObjHandleT itemId) {
  Menu *menu = findMenu(toMenuId);
  if (!menu) return fail<IntT>(FE_NotMenu, FE_NotMenu);
  MenuItem *item = findItem(itemId);
  if (!item) return fail<IntT>(FE_NotCommand, FE_NotCommand);
  // Only direct self-containment is refused; a loop through other menus, such as A in B and B in
  // A, is not checked here, and describe stops at it instead.
  if (itemId == toMenuId) return fail<IntT>(FE_BadParameter, FE_BadParameter);
  // Erasing first keeps each item in a menu at most once: with items [5,7,9], appending 7 gives
  // [5,9,7].
  std::erase(menu->items, itemId);
  menu->items.push_back(itemId);
  transcript().record("menu-add", menu->name + " <- " + item->name);
  return FE_Success;
}

// A tag that is already defined reuses its command and handle and overwrites the number, label,
// shortcut and views, so defining twice never makes a second command.
F_ObjHandleT defineCommand(IntT cmd, F_ObjHandleT toMenuId, ConStringT tag, ConStringT label,
                           ConStringT shortcut, const F_StringsT *views) {
  std::string name = str(tag);
  if (name.empty()) return fail<F_ObjHandleT>(FE_BadName, 0);
  // The menu is checked before anything changes, so a bad menu leaves an existing command as it
  // was.
  if (toMenuId && !findMenu(toMenuId)) return fail<F_ObjHandleT>(FE_NotMenu, 0);
  auto &s = state();
  Command *command = nullptr;
  auto it = s.named.find({FO_Command, name});
  // When the named handle is stale, findAs gives nullptr and a new command takes over the name.
  if (it != s.named.end()) command = s.store.findAs<Command>(it->second, FO_Command);
  if (!command) command = newNamedItem<Command>(FO_Command, name);
  // newNamedItem has already set FA_errno to FE_NoMemory.
  if (!command) return 0;
  command->number = cmd;
  command->label = str(label);
  command->shortcut = str(shortcut);
  command->views.clear();
  // A null list or null array gives no views, and a null entry becomes an empty view name.
  for (UIntT i = 0; views && views->val && i < views->len; ++i) command->views.push_back(str(views->val[i]));
  // For cmd 12, tag Go, label Run, shortcut !gr and views a and b, the line reads 12 Go "Run"
  // shortcut !gr views a|b, with escape applied to each text.
  std::string line = std::to_string(cmd) + " " + name + " \"" + escape(command->label) + "\"";
  if (!command->shortcut.empty()) line += " shortcut " + escape(command->shortcut);
  for (size_t i = 0; i < command->views.size(); ++i)
    line += (i ? "|" : " views ") + escape(command->views[i]);
  transcript().record("command-define", line);
  // The menu was validated above, and a command never has the menu's handle, so this append cannot
  // fail.
  if (toMenuId) appendToMenu(toMenuId, command->handle());
  return command->handle();
}

F_ObjHandleT defineMenu(ConStringT tag, ConStringT label) {
  std::string name = str(tag);
  if (name.empty()) return fail<F_ObjHandleT>(FE_BadName, 0);
  auto &s = state();
  Menu *menu = nullptr;
  auto it = s.named.find({FO_Menu, name});
  // A stale or missing entry leaves menu null, and a new menu is created under the name.
  if (it != s.named.end()) menu = findMenu(it->second);
  if (!menu) menu = newNamedItem<Menu>(FO_Menu, name);
  if (!menu) return 0;
  menu->label = str(label);
  transcript().record("menu-define", name + " \"" + escape(menu->label) + "\"");
  return menu->handle();
}

// The item before `item` in `menu` (0 when first); FE_BadParameter when the
// item is not in that menu.
Value prevInMenu(Object &obj, F_ObjHandleT menuId) {
  Menu *menu = findMenu(menuId);
  if (!menu) return fail(FE_NotMenu, Value{int32_t{0}});
  auto pos = std::find(menu->items.begin(), menu->items.end(), obj.handle());
  if (pos == menu->items.end()) return fail(FE_BadParameter, Value{int32_t{0}});
  // With items [4,8,6], item 6 gives 8 and item 4 gives 0.
  return Value{static_cast<int32_t>(pos == menu->items.begin() ? 0 : *(pos - 1))};
}

// Move `item` in `menu` directly after `prev` (to the top for 0).
int moveInMenu(Object &obj, F_ObjHandleT menuId, const Value &v) {
  Menu *menu = findMenu(menuId);
  if (!menu) return FE_NotMenu;
  // The value is read as an int32 handle; 0 means the top.
  auto prev = static_cast<F_ObjHandleT>(std::get<int32_t>(v));
  auto &items = menu->items;
  // Every check comes before the erase, so a rejected move leaves the menu unchanged.
  if (std::find(items.begin(), items.end(), obj.handle()) == items.end()) return FE_BadParameter;
  if (prev == obj.handle()) return FE_BadParameter;
  if (prev && std::find(items.begin(), items.end(), prev) == items.end()) return FE_BadParameter;
  std::erase(items, obj.handle());
  // prev differs from the item, so it is still present after the erase. With [4,8,6], moving 4
  // after 6 gives [8,6,4], and moving 6 with prev 0 gives [6,4,8].
  auto at = prev ? std::find(items.begin(), items.end(), prev) + 1 : items.begin();
  items.insert(at, obj.handle());
  return 0;
}

Value nextInSession(Object &obj, F_ObjHandleT) {
  const auto &order = state().menuItemOrder;
  auto pos = std::find(order.begin(), order.end(), obj.handle());
  // An unknown item gives 0, because the search starts at the end; stale handles after it are
  // skipped.
  for (auto it = pos == order.end() ? pos : pos + 1; it != order.end(); ++it)
    if (state().store.find(*it)) return Value{static_cast<int32_t>(*it)};
  return Value{int32_t{0}};
}

// Prints one line per item, indented two spaces per level, and recurses into menus. path holds the
// menus on the current chain, so a menu reached again through a loop is printed but not expanded;
// erasing it on return lets the same menu expand again in another branch.
void describe(std::ostringstream &out, F_ObjHandleT h, int depth, std::set<F_ObjHandleT> &path) {
  MenuItem *item = findItem(h);
  if (!item) return;
  out << std::string(static_cast<size_t>(depth) * 2, ' ');
  switch (item->kind()) {
    case FO_Menu:
      out << "menu " << item->name << " \"" << escape(item->label) << "\"";
      break;
    case FO_Command: {
      auto *c = static_cast<Command *>(item);
      out << "command " << c->number << " " << c->name << " \"" << escape(c->label) << "\"";
      if (!c->shortcut.empty()) out << " shortcut " << escape(c->shortcut);
      break;
    }
    default:
      out << "separator " << item->name;
      break;
  }
  // An enabledWhen of 0 is left out of the line.
  if (item->enabledWhen) out << " enabled-when " << item->enabledWhen;
  out << "\n";
  if (item->kind() != FO_Menu || !path.insert(h).second) return;
  for (F_ObjHandleT child : static_cast<Menu *>(item)->items) describe(out, child, depth + 1, path);
  path.erase(h);
}

}  // namespace

namespace fdk::model {

// Each of the three item kinds gets the same five properties; Name has a getter only.
void registerMenuProperties(PropTable &t) {
  for (uint8_t kind : {uint8_t{FO_Menu}, uint8_t{FO_Command}, uint8_t{FO_MenuItemSeparator}}) {
    t.computed(kind, FP_Name, FT_String, [](Object &o, F_ObjHandleT) { return Value{o.name}; });
    t.computed(
        kind, FP_Label, FT_String,
        [](Object &o, F_ObjHandleT) { return Value{static_cast<MenuItem &>(o).label}; },
        [](Object &o, F_ObjHandleT, const Value &v) {
          static_cast<MenuItem &>(o).label = std::get<std::string>(v);
          return 0;
        });
    t.computed(
        kind, FP_EnabledWhen, FT_Integer,
        [](Object &o, F_ObjHandleT) { return Value{int32_t{static_cast<MenuItem &>(o).enabledWhen}}; },
        [](Object &o, F_ObjHandleT, const Value &v) {
          static_cast<MenuItem &>(o).enabledWhen = std::get<int32_t>(v);
          return 0;
        });
    // The property's extra handle argument is the menu to look in: reading gives the item before,
    // and writing moves the item after the given one.
    t.computed(kind, FP_PrevMenuItemInMenu, FT_Id, prevInMenu, moveInMenu);
    t.computed(kind, FP_NextMenuItemInSession, FT_Id, nextInSession);
  }
  // The session's chain of commands, in the order the host got to know them.
  auto nextCommand = [](F_ObjHandleT after) {
    const auto &order = state().menuItemOrder;
    auto it = after ? std::find(order.begin(), order.end(), after) : order.begin();
    if (after && it != order.end()) ++it;
    for (; it != order.end(); ++it)
      if (state().store.findAs<Command>(*it, FO_Command)) return Value{static_cast<int32_t>(*it)};
    return Value{int32_t{0}};
  };
  t.computed(FO_Session, FP_FirstCommandInSession, FT_Id,
             [nextCommand](Object &, F_ObjHandleT) { return nextCommand(0); });
  t.computed(FO_Command, FP_NextCommandInSession, FT_Id,
             [nextCommand](Object &o, F_ObjHandleT) { return nextCommand(o.handle()); });
  // Fcode is a field of its own, apart from the command number set by defineCommand.
  t.computed(
      FO_Command, FP_Fcode, FT_Integer,
      [](Object &o, F_ObjHandleT) { return Value{static_cast<Command &>(o).fcode}; },
      [](Object &o, F_ObjHandleT, const Value &v) {
        static_cast<Command &>(o).fcode = std::get<int32_t>(v);
        return 0;
      });
  // Gives the first live item of any kind, whereas FirstCommandInSession skips to the first
  // command.
  t.computed(FO_Session, FP_FirstMenuItemInSession, FT_Id, [](Object &, F_ObjHandleT) {
    for (F_ObjHandleT h : state().menuItemOrder)
      if (state().store.find(h)) return Value{static_cast<int32_t>(h)};
    return Value{int32_t{0}};
  });
}

// Only menus are marked builtIn; the host commands are not.
void createBuiltInMenus(State &s) {
  auto menu = [&](const char *name, const char *label) {
    Menu *m = newNamedItem<Menu>(FO_Menu, name);
    if (m) {
      m->label = label;
      m->builtIn = true;
    }
    return m;
  };
  auto hostCommand = [&](const char *name, const char *label) -> F_ObjHandleT {
    Command *c = newNamedItem<Command>(FO_Command, name);
    if (!c) return 0;
    c->label = label;
    return c->handle();
  };
  Menu *main = menu("!MakerMainMenu", "FrameMaker");
  Menu *book = menu("!BookMainMenu", "FrameMaker Book");
  Menu *viewOnly = menu("!ViewOnlyMainMenu", "FrameMaker View Only");
  Menu *viewOnlyBook = menu("!ViewOnlyBookMainMenu", "FrameMaker Book View Only");
  Menu *file = menu("FileMenu", "&File");
  Menu *edit = menu("EditMenu", "&Edit");
  Menu *element = menu("ElementMenu", "Elemen&t");
  // A run whose handles are used up starts without FrameMaker's menus.
  if (!main || !book || !viewOnly || !viewOnlyBook || !file || !edit || !element) return;
  element->items = {hostCommand("InsertElement", "&Insert Element..."),
                    hostCommand("WrapElement", "&Wrap Element..."),
                    hostCommand("ChangeElement", "&Change Element...")};
  // hostCommand gives 0 when handles run out, and these zeros are removed so the menu holds only
  // real items.
  std::erase(element->items, F_ObjHandleT{0});
  // The same File, Edit and Element menus stand in several main menus; appendToMenu keeps items
  // unique only within one menu.
  main->items = {file->handle(), edit->handle(), element->handle()};
  book->items = {file->handle(), edit->handle(), element->handle()};
  viewOnly->items = {file->handle()};
  viewOnlyBook->items = {file->handle()};
  // The context menus start empty and in no menu, so menuTree prints them as top-level menus.
  menu("!StructureContextMenu", "Structure View");
  menu("!TableTextContextMenu", "Table Text");
  menu("!StructuredTextContextMenu", "Structured Text");
  menu("!BookContextMenu", "Book");
}

}  // namespace fdk::model

namespace fdk::host {

// The first pass collects every item placed in any live menu. The second prints the built-in menus
// that are in no menu, as roots with their contents. The third lists every other unplaced item
// under one heading at depth 1, so a placed built-in menu such as FileMenu appears only nested.
std::string menuTree() {
  auto &s = state();
  std::ostringstream out;
  std::set<F_ObjHandleT> path;
  std::set<F_ObjHandleT> placed;
  for (F_ObjHandleT h : s.menuItemOrder)
    if (auto *m = findMenu(h)) placed.insert(m->items.begin(), m->items.end());
  for (F_ObjHandleT h : s.menuItemOrder) {
    Menu *m = findMenu(h);
    if (m && m->builtIn && !placed.count(h)) describe(out, h, 0, path);
  }
  bool heading = false;
  for (F_ObjHandleT h : s.menuItemOrder) {
    MenuItem *item = findItem(h);
    if (!item || placed.count(h) || (item->kind() == FO_Menu && static_cast<Menu *>(item)->builtIn)) continue;
    if (!heading) out << "(in no menu)\n";
    heading = true;
    describe(out, h, 1, path);
  }
  return out.str();
}

F_ObjHandleT namedObject(int kind, std::string_view name) {
  auto &named = state().named;
  auto it = named.find({kind, std::string(name)});
  // Gives 0 both for an unknown name and for a name whose object the store no longer has.
  return it != named.end() && state().store.find(it->second) ? it->second : 0;
}

std::vector<F_ObjHandleT> menuItems(F_ObjHandleT menu) {
  Menu *m = findMenu(menu);
  // The vector is returned by value, and an unknown menu gives an empty list.
  return m ? m->items : std::vector<F_ObjHandleT>{};
}

bool runCommandNumberKnown(int number) {
  auto &s = state();
  for (F_ObjHandleT h : s.menuItemOrder) {
    auto *c = s.store.findAs<Command>(h, FO_Command);
    // Number 0 never counts as known, even when a command was defined with it.
    if (c && c->number == number && number != 0) return true;
  }
  return false;
}

int commandNumberOfTag(std::string_view tag) {
  F_ObjHandleT h = namedObject(FO_Command, tag);
  auto *c = h ? state().store.findAs<Command>(h, FO_Command) : nullptr;
  // Gives 0 for an unknown tag, the same as for a command whose number is 0.
  return c ? c->number : 0;
}

}  // namespace fdk::host

extern "C" {

F_ObjHandleT F_ApiDefineCommand(IntT cmd, ConStringT tag, ConStringT label, ConStringT shortcut) {
  return defineCommand(cmd, 0, tag, label, shortcut, nullptr);
}

F_ObjHandleT F_ApiDefineAndAddCommand(IntT cmd, F_ObjHandleT toMenuId, ConStringT tag, ConStringT label,
                                      ConStringT shortcut) {
  // A zero menu has to fail here, because defineCommand reads 0 as no menu.
  if (!toMenuId) return fail<F_ObjHandleT>(FE_NotMenu, 0);
  return defineCommand(cmd, toMenuId, tag, label, shortcut, nullptr);
}

F_ObjHandleT fdk_DefineViewCommand(IntT cmd, ConStringT tag, ConStringT label, ConStringT shortcut,
                                   const F_StringsT *viewNames) {
  return defineCommand(cmd, 0, tag, label, shortcut, viewNames);
}

F_ObjHandleT fdk_DefineViewCommandEx(IntT cmd, F_ObjHandleT toMenuId, ConStringT tag, ConStringT label,
                                     ConStringT shortcut, const F_StringsT *viewNames) {
  // As in F_ApiDefineAndAddCommand, a zero menu is an error rather than no menu.
  if (!toMenuId) return fail<F_ObjHandleT>(FE_NotMenu, 0);
  return defineCommand(cmd, toMenuId, tag, label, shortcut, viewNames);
}

F_ObjHandleT F_ApiDefineMenu(ConStringT tag, ConStringT label) { return defineMenu(tag, label); }

F_ObjHandleT F_ApiDefineAndAddMenu(F_ObjHandleT toMenuId, ConStringT tag, ConStringT label) {
  // The target is checked before defining, so a bad target creates or changes no menu.
  if (!findMenu(toMenuId)) return fail<F_ObjHandleT>(FE_NotMenu, 0);
  F_ObjHandleT menu = defineMenu(tag, label);
  if (menu) appendToMenu(toMenuId, menu);
  return menu;
}

IntT F_ApiAddMenuToMenu(F_ObjHandleT toMenuId, F_ObjHandleT menuId) {
  // Only menus are accepted here, while F_ApiAddCommandToMenu takes commands, menus and separators
  // alike.
  if (!findMenu(menuId)) return fail<IntT>(FE_NotMenu, FE_NotMenu);
  return appendToMenu(toMenuId, menuId);
}

IntT F_ApiAddCommandToMenu(F_ObjHandleT toMenuId, F_ObjHandleT itemId) {
  return appendToMenu(toMenuId, itemId);
}

}  // extern "C"
