/*
 * Commands and menus (see hb_commands.h).
 */
#include "hb_commands.h"

#include <string>

#include "hb_docs.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_values.h"

namespace {

/* The label suffix and the shortcut the host gets for a shortcut in the host's
 * notation: an Esc sequence keeps every key, Alt, Ctrl and Shift the first. */
struct Shortcut {
  std::string suffix;
  std::string passed;
};

Shortcut readShortcut(ConStringT shortcut) {
  std::string text = shortcut ? shortcut : "";
  Shortcut out;
  if (text.empty()) return out;
  StringT keys = nullptr;
  if (hb_StrStartsWith(text.c_str(), HB_SHORTCUT_ESC_PREFIX, 1)) {
    out.suffix = " (Esc ";
    out.passed = text;
    keys = hb_StrSubstringUtf8(text.c_str(), 2, hb_StrCharLen(text.c_str()));
  } else if (text[0] == '~' || text[0] == '^' || text[0] == '+') {
    out.suffix = text[0] == '~' ? " (Alt+" : text[0] == '^' ? " (Ctrl+" : " (Shift+";
    StringT firstTwo = hb_StrSubstringUtf8(text.c_str(), 0, 2);
    out.passed = firstTwo;
    hb_StrFree(&firstTwo);
    keys = hb_StrSubstringUtf8(text.c_str(), 1, 2);
  } else {
    return out;  // not the host's notation: no shortcut at all
  }
  // The keys one character apiece, a blank between two. A prefix without keys
  // is no shortcut.
  IntT count = hb_StrCharLen(keys);
  if (count == 0) {
    hb_StrFree(&keys);
    return Shortcut{};
  }
  for (IntT i = 0; i < count; ++i) {
    StringT key = hb_StrSubstringUtf8(keys, i, i + 1);
    out.suffix += std::string(i ? " " : "") + key;
    hb_StrFree(&key);
  }
  out.suffix += ")";
  hb_StrFree(&keys);
  return out;
}

/* Add the menu to the maker's menu `tag` in `bar`, making that menu when
 * missing; skipped when it can be neither found nor made. */
void addToMakerMenu(F_ObjHandleT menu, ConStringT tag, ConStringT bar) {
  F_ObjHandleT makerMenu = F_ApiGetNamedObject(0, FO_Menu, tag);
  if (!makerMenu) {
    F_ObjHandleT barMenu = F_ApiGetNamedObject(0, FO_Menu, bar);
    if (barMenu) makerMenu = F_ApiDefineAndAddMenu(barMenu, tag, "Harbrook");
  }
  if (makerMenu) F_ApiAddMenuToMenu(makerMenu, menu);
}

}  // namespace

/*
 * Define a command (and add it to `menu` when that is not 0) with the label,
 * to which the shortcut is added as a readable suffix, and the shortcut in the
 * host's notation (Esc sequences whole, Alt, Ctrl and Shift with their first
 * key; any other text gives no shortcut). The command is offered in the
 * WYSIWYG and Author views. Returns the host's result.
 */
F_ObjHandleT hb_DefineCommand(IntT command, F_ObjHandleT menu, StringT tag, ConStringT label,
                              ConStringT shortcut) {
  Shortcut keys = readShortcut(shortcut);
  std::string fullLabel = std::string(label ? label : "") + keys.suffix;
#if HB_BUILD_HOST_VERSION <= 10
  return menu ? F_ApiDefineAndAddCommand(command, menu, tag, fullLabel.c_str(), keys.passed.c_str())
              : F_ApiDefineCommand(command, tag, fullLabel.c_str(), keys.passed.c_str());
#else
  F_StringsT views;
  hb_StringsInit(&views, 0, 0);
  hb_StringsAppend(&views, "WYSIWYG View");
  hb_StringsAppend(&views, "Author View");
  F_ObjHandleT result =
      menu ? fdk_DefineViewCommandEx(command, menu, tag, fullLabel.c_str(), keys.passed.c_str(), &views)
           : fdk_DefineViewCommand(command, tag, fullLabel.c_str(), keys.passed.c_str(), &views);
  hb_StringsFree(&views);
  return result;
#endif
}

/* Run one host function code; returns the host's result. */
IntT hb_RunFcode(IntT code) { return F_ApiFcodes(1, &code); }

#if HB_BUILD_HOST_VERSION >= 14
/*
 * Set the document's element-boundary display to `mode` (0 none, 1 brackets,
 * 2 tags) by toggling the display shown. Returns 0 for an invalid document, the
 * display when it already is the mode, else the host's result.
 */
IntT hb_SetBoundaryDisplay(F_ObjHandleT doc, IntT mode) {
  if (!F_ApiObjectValid(0, doc)) return 0;
  IntT shown = F_ApiGetInt(0, doc, FP_ElementBoundaryDisplay);
  if (shown == mode) return shown;
  IntT code = mode == 1 || (mode == 0 && shown == 1) ? FC_ToggleElementBrackets : FC_ToggleElementTags;
  return hb_RunFcode(code);
}
#endif

/*
 * Switch the element-boundary display of a new report document off: through
 * hb_SetBoundaryDisplay in the builds that have it, else by setting the
 * document's own display.
 */
void hb_HideElementBoundaries(F_ObjHandleT doc) {
#if HB_BUILD_HOST_VERSION >= 14
  hb_SetBoundaryDisplay(doc, 0);
#else
  F_ApiSetInt(0, doc, FP_ElementBoundaryDisplay, 0);
#endif
}

/*
 * Close and open again the Structure View window; when it is not open, open it
 * only with `reopenIfClosed`. Returns the window afterwards, or 0.
 */
F_ObjHandleT hb_ReopenStructureView(IntT reopenIfClosed) {
  F_ObjHandleT view = hb_FindStructureView();
  if (view) {
    F_ApiClose(view, FF_CLOSE_MODIFIED);
  } else if (!reopenIfClosed) {
    return 0;
  }
  hb_RunFcode(FC_StructureView);
  return hb_FindStructureView();
}

/*
 * Add the menu to the maker's "Harbrook" menus of FrameMaker's document menu
 * bars (with `docMenus`) and book menu bars (with `bookMenus`), making them
 * when missing.
 */
void hb_AddToMakerMenus(F_ObjHandleT menu, IntT docMenus, IntT bookMenus) {
  if (docMenus) {
    addToMakerMenu(menu, "!HarbrookDocMenu", "!MakerMainMenu");
    addToMakerMenu(menu, "!HarbrookDocViewOnlyMenu", "!ViewOnlyMainMenu");
  }
  if (bookMenus) {
    addToMakerMenu(menu, "!HarbrookBookMenu", "!BookMainMenu");
    addToMakerMenu(menu, "!HarbrookBookViewOnlyMenu", "!ViewOnlyBookMainMenu");
  }
}
