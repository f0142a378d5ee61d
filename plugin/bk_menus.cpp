/*
 * The plug-in's menus: its main menu and expand/collapse sub-menus, placed in
 * FrameMaker's menu bars and four of its context menus, with the commands of
 * bk_commands.cpp. Built once per start-up.
 */
#include "bk_commands.h"

#include <initializer_list>
#include <string>

#include "bk_main.h"
#include "bk_settings.h"

namespace {

/* A menu item: a command by number, or a separator by number (sep1 ... sep9). */
struct Item {
  // Nonzero only for a command item; append tests separator first, so an Item with both fields set
  // becomes a separator.
  IntT command;
  IntT separator;
};

// Each helper leaves the other field 0, which append reads as "not this kind".
Item cmd(IntT n) { return {n, 0}; }
Item sep(IntT n) { return {0, n}; }

// The name depends only on n, so sep(1) in different menus asks for the same named separator, and
// moveAfter can reach it later by calling separator(n) again.
F_ObjHandleT separator(IntT n) {
  std::string name = "hbbk_separator" + std::to_string(n);
  return F_ApiNewNamedObject(0, FO_MenuItemSeparator, name.c_str());
}

F_ObjHandleT command(IntT number) { return CommandId(number); }

F_ObjHandleT menuNamed(ConStringT name) { return F_ApiGetNamedObject(0, FO_Menu, name); }

// Any item whose handle comes back 0 is skipped, so an undefined command leaves no gap in the
// menu.
void append(F_ObjHandleT menu, std::initializer_list<Item> items) {
  for (const Item &i : items) {
    F_ObjHandleT h = i.separator ? separator(i.separator) : command(i.command);
    if (h) F_ApiAddCommandToMenu(menu, h);
  }
}

/* Put `item` right after `previous` in the menu (0: at the top). */
void moveAfter(F_ObjHandleT menu, F_ObjHandleT item, F_ObjHandleT previous) {
  // A 0 item changes nothing; a 0 previous puts the item at the top.
  if (item) F_ApiSetId(menu, item, FP_PrevMenuItemInMenu, previous);
}

/* The items of a text context menu, beginning with Save As XML, Save As FM and a
 * separator. */
void textContextMenu(ConStringT name, F_ObjHandleT expandCollapse) {
  F_ObjHandleT menu = menuNamed(name);
  if (!menu) return;
  // The expand/collapse submenu is added right after command 7, between the two runs of items.
  append(menu, {sep(1), cmd(6), cmd(28), cmd(7)});
  F_ApiAddMenuToMenu(menu, expandCollapse);
  append(menu, {sep(2), cmd(44), cmd(45), cmd(46), cmd(33), cmd(34), sep(3)});
  // The order of the moves matters: 33 goes to the top first, then 34 and separator 3 each follow
  // the one just placed, giving 33, 34, separator 3, then the items appended before.
  moveAfter(menu, command(33), 0);
  moveAfter(menu, command(34), command(33));
  moveAfter(menu, separator(3), command(34));
}

}  // namespace

void BuildMenus(void) {
  F_ObjHandleT main = F_ApiDefineMenu("HB_BrambleKit", "HB Bramble Kit");
  F_ObjHandleT expandCollapse = F_ApiDefineMenu("hbbk_ExpandCollapseMenu", "HB BK - More Expand/Collapse");
  F_ObjHandleT bookExpandCollapse = F_ApiDefineMenu("hbbk_ExpandCollapseMenu_Book", "HB BK - Expand/Collapse");
  // Both submenus get the same nine items, one separator between commands 27 and 29.
  for (F_ObjHandleT m : {expandCollapse, bookExpandCollapse})
    append(m, {cmd(23), cmd(24), cmd(25), cmd(26), cmd(27), sep(1), cmd(29), cmd(30), cmd(31)});

  // With 2 the main menu goes to the top of the Element menu, followed by separator 1; every other
  // value puts it in the main menu bar.
  if (gMenuLocation == 2) {
    F_ObjHandleT element = menuNamed("ElementMenu");
    F_ApiAddMenuToMenu(element, main);
    append(element, {sep(1)});
    moveAfter(element, main, 0);
    moveAfter(element, separator(1), main);
  } else {
    F_ApiAddMenuToMenu(menuNamed("!MakerMainMenu"), main);
  }

  append(main, {cmd(1), cmd(43), cmd(55), cmd(56), sep(1), cmd(57), cmd(35), cmd(36), cmd(38), cmd(48), cmd(41),
                cmd(47), sep(2), cmd(13), sep(3), cmd(50), sep(4), cmd(8), cmd(9)});
  // Command 12, separator 5 and commands 2 to 4 go into the menu only when the host's major
  // version is below 9.
  if (F_ApiGetInt(0, 0, FP_VersionMajor) < 9) append(main, {cmd(12), sep(5), cmd(2), cmd(3), cmd(4)});
  append(main, {sep(6), cmd(5), cmd(11), cmd(59), cmd(60), sep(7), cmd(22), cmd(58), sep(8), cmd(19), cmd(20), cmd(18),
                cmd(17), cmd(42), sep(9), cmd(14), cmd(61), sep(7), cmd(15), cmd(313), cmd(323), cmd(333)});
  // Commands 8 and 9 are enabled only in a structured document; 2 to 4 in any document.
  for (IntT n : {8, 9})
    if (F_ObjHandleT c = command(n)) F_ApiSetInt(main, c, FP_EnabledWhen, FV_EnabledWhenStructured);
  for (IntT n : {2, 3, 4})
    if (F_ObjHandleT c = command(n)) F_ApiSetInt(main, c, FP_EnabledWhen, FV_EnabledWhenDocument);
  // With 1 the same main menu also goes into the book's menu bar.
  if (gMenuLocation == 1) F_ApiAddMenuToMenu(menuNamed("!BookMainMenu"), main);

  if (F_ObjHandleT structure = menuNamed("!StructureContextMenu")) {
    append(structure, {sep(1)});
    // With 1 only commands 6 and 7 stay out; the expand/collapse submenu is still added.
    if (gOmitExpandCollapse != 1) append(structure, {cmd(6), cmd(7)});
    F_ApiAddMenuToMenu(structure, expandCollapse);
    append(structure, {sep(2), cmd(44), cmd(45), cmd(46)});
  }
  textContextMenu("!TableTextContextMenu", expandCollapse);
  textContextMenu("!StructuredTextContextMenu", expandCollapse);
  if (F_ObjHandleT bookMenu = menuNamed("!BookContextMenu")) {
    append(bookMenu, {cmd(33), sep(1)});
    // Command 33 and separator 1 move to the top; separator 2 and the book submenu stay at the
    // end.
    moveAfter(bookMenu, command(33), 0);
    moveAfter(bookMenu, separator(1), command(33));
    append(bookMenu, {sep(2)});
    F_ApiAddMenuToMenu(bookMenu, bookExpandCollapse);
  }
}
