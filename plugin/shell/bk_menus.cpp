/*
 * The plug-in's menus: its main menu and expand/collapse sub-menus, placed in
 * FrameMaker's menu bars and four of its context menus, with the commands of
 * bk_commands.cpp. Built once per start-up.
 */
#include "bk_commands.h"

#include <initializer_list>
#include <string>

#include "bk_settings.h"
#include "bk_window.h"

namespace {

/* A menu item: a command, or a separator by number (sep1 ... sep9). Commands
 * convert to items, so item lists name them directly. */
struct Item {
  Item(bk_CommandT c) : command(c), separator(0) {}
  bk_CommandT command;
  IntT separator;  // 1 to 9 for a separator (`command` is then unused), else 0
};

/* Return the item of the separator "hbbk_separator" + n. */
Item sep(IntT n) {
  Item item(BK_CMD_TEST);
  item.separator = n;
  return item;
}

/* Return the separator object of that number, created at its first use. */
F_ObjHandleT separator(IntT n) {
  std::string name = "hbbk_separator" + std::to_string(n);
  return F_ApiNewNamedObject(0, FO_MenuItemSeparator, name.c_str());
}

/* Return the command defined for that number at this start-up, or 0. */
F_ObjHandleT command(bk_CommandT c) { return CommandId(c); }

/* Return one of FrameMaker's menus by name, or 0. */
F_ObjHandleT menuNamed(ConStringT name) { return F_ApiGetNamedObject(0, FO_Menu, name); }

/* Append the items to the menu in order; commands not defined are left out. */
void append(F_ObjHandleT menu, std::initializer_list<Item> items) {
  for (const Item &i : items) {
    F_ObjHandleT h = i.separator ? separator(i.separator) : command(i.command);
    if (h) F_ApiAddCommandToMenu(menu, h);
  }
}

/* Put `item` right after `previous` in the menu (0: at the top). */
void moveAfter(F_ObjHandleT menu, F_ObjHandleT item, F_ObjHandleT previous) {
  if (item) F_ApiSetId(menu, item, FP_PrevMenuItemInMenu, previous);
}

/* Give the commands of the main menu an enabling condition. */
void enableWhen(F_ObjHandleT menu, std::initializer_list<bk_CommandT> commands, IntT condition) {
  for (bk_CommandT n : commands)
    if (F_ObjHandleT c = command(n)) F_ApiSetInt(menu, c, FP_EnabledWhen, condition);
}

/* Fill a text context menu, beginning with Save As XML, Save As FM and a
 * separator. */
void textContextMenu(ConStringT name, F_ObjHandleT expandCollapse) {
  F_ObjHandleT menu = menuNamed(name);
  if (!menu) return;
  append(menu, {sep(1), BK_CMD_EXPAND_ELEMENTS, BK_CMD_EXPAND_TO_ELEMENT, BK_CMD_COLLAPSE_ELEMENTS});
  F_ApiAddMenuToMenu(menu, expandCollapse);
  append(menu, {sep(2), BK_CMD_COPY_ATTRIBUTES, BK_CMD_COPY_MARKUP, BK_CMD_PASTE_MARKUP, BK_CMD_SAVE_AS_XML,
                BK_CMD_SAVE_AS_FM, sep(3)});
  moveAfter(menu, command(BK_CMD_SAVE_AS_XML), 0);
  moveAfter(menu, command(BK_CMD_SAVE_AS_FM), command(BK_CMD_SAVE_AS_XML));
  moveAfter(menu, separator(3), command(BK_CMD_SAVE_AS_FM));
}

}  // namespace

void BuildMenus(void) {
  F_ObjHandleT main = F_ApiDefineMenu("HB_BrambleKit", "HB Bramble Kit");
  F_ObjHandleT expandCollapse = F_ApiDefineMenu("hbbk_ExpandCollapseMenu", "HB BK - More Expand/Collapse");
  F_ObjHandleT bookExpandCollapse =
      F_ApiDefineMenu("hbbk_ExpandCollapseMenu_Book", "HB BK - Expand/Collapse");
  for (F_ObjHandleT m : {expandCollapse, bookExpandCollapse})
    append(m, {BK_CMD_EXPAND_WHOLE_TREE, BK_CMD_COLLAPSE_WHOLE_TREE, BK_CMD_EXPOSE_ONE_SUBLEVEL,
               BK_CMD_EXPOSE_TWO_SUBLEVELS, BK_CMD_EXPOSE_THREE_SUBLEVELS, sep(1), BK_CMD_EXPAND_ATTRIBUTES,
               BK_CMD_SHOW_POPULATED_ATTRIBUTES, BK_CMD_COLLAPSE_ATTRIBUTES});

  if (gMenuLocation == 2) {
    F_ObjHandleT element = menuNamed("ElementMenu");
    F_ApiAddMenuToMenu(element, main);
    append(element, {sep(1)});
    moveAfter(element, main, 0);
    moveAfter(element, separator(1), main);
  } else {
    F_ApiAddMenuToMenu(menuNamed("!MakerMainMenu"), main);
  }

  append(main,
         {BK_CMD_TEST, BK_CMD_REFRESH_BOOK_FROM_XML, BK_CMD_FIX_FIRST_COMMAND_PAGES,
          BK_CMD_PROCESS_COMMAND_MANUAL, sep(1), BK_CMD_FIX_TABLE_BOTTOM_RULINGS, BK_CMD_CALL_CLIENT,
          BK_CMD_REPORT_IDS, BK_CMD_LOWER_CASE_GRAPHIC_PATHS, BK_CMD_TIF_TO_PNG, BK_CMD_LOWER_CASE_XREF_PATHS,
          BK_CMD_FIND_REPLACER, sep(2), BK_CMD_PROCESS_BOOK, sep(3), BK_CMD_MODELESS_ATTRIBUTE_EDITOR, sep(4),
          BK_CMD_TOGGLE_ELEMENT_BRACKETS, BK_CMD_REFRESH_EDD});
  if (F_ApiGetInt(0, 0, FP_VersionMajor) < BK_WINDOW_COMMANDS_BEFORE_HOST)
    append(main, {BK_CMD_BOOK_TO_FRONT, sep(5), BK_CMD_RECONFIGURE_WINDOW, BK_CMD_RECONFIGURE_ALL_WINDOWS,
                  BK_CMD_CAPTURE_WINDOW_SETTINGS});
  // sep(7) is appended a second time, before the test commands; which place it keeps is the host's.
  append(main, {sep(6),
                BK_CMD_GENERAL_SETTINGS,
                BK_CMD_ATTRIBUTE_SETTINGS,
                BK_CMD_OPEN_SETTINGS_FILE,
                BK_CMD_REREAD_SETTINGS_FILE,
                sep(7),
                BK_CMD_FIX_TABLE_TITLES,
                BK_CMD_SPLIT_PARAGRAPHS,
                sep(8),
                BK_CMD_DELETE_ALL_PARAGRAPH_FORMATS,
                BK_CMD_DELETE_ALL_CHARACTER_FORMATS,
                BK_CMD_DELETE_UNUSED_MASTER_PAGES,
                BK_CMD_DELETE_MASTER_PAGES_BY_NAME,
                BK_CMD_CLEAN_OUT_VARIABLES,
                sep(9),
                BK_CMD_ABOUT,
                BK_CMD_VERSION_WARNING,
                sep(7),
                BK_CMD_TEST_2,
                BK_CMD_EXTRACT_PARM_AND_DESC,
                BK_CMD_EXTRACT_PARM_DESC_AND_VALUES,
                BK_CMD_LISTIZE});
  enableWhen(main, {BK_CMD_TOGGLE_ELEMENT_BRACKETS, BK_CMD_REFRESH_EDD}, FV_EnabledWhenStructured);
  enableWhen(main,
             {BK_CMD_RECONFIGURE_WINDOW, BK_CMD_RECONFIGURE_ALL_WINDOWS, BK_CMD_CAPTURE_WINDOW_SETTINGS},
             FV_EnabledWhenDocument);
  if (gMenuLocation == 1) F_ApiAddMenuToMenu(menuNamed("!BookMainMenu"), main);

  if (F_ObjHandleT structure = menuNamed("!StructureContextMenu")) {
    append(structure, {sep(1)});
    if (gOmitExpandCollapse != 1) append(structure, {BK_CMD_EXPAND_ELEMENTS, BK_CMD_COLLAPSE_ELEMENTS});
    F_ApiAddMenuToMenu(structure, expandCollapse);
    append(structure, {sep(2), BK_CMD_COPY_ATTRIBUTES, BK_CMD_COPY_MARKUP, BK_CMD_PASTE_MARKUP});
  }
  textContextMenu("!TableTextContextMenu", expandCollapse);
  textContextMenu("!StructuredTextContextMenu", expandCollapse);
  if (F_ObjHandleT bookMenu = menuNamed("!BookContextMenu")) {
    append(bookMenu, {BK_CMD_SAVE_AS_XML, sep(1)});
    moveAfter(bookMenu, command(BK_CMD_SAVE_AS_XML), 0);
    moveAfter(bookMenu, separator(1), command(BK_CMD_SAVE_AS_XML));
    append(bookMenu, {sep(2)});
    F_ApiAddMenuToMenu(bookMenu, bookExpandCollapse);
  }
}
