/*
 * Translating menus, commands and dialogs (see hb_translate.h): the plug-in's
 * menu items found by the prefix of their names and relabelled through the
 * command and menu table, a translated menu definition, an open dialog's texts
 * replaced in place, and the lists of a dialog's texts that translation tables
 * are built from. Finding and listing work whether translation is on or off;
 * while it is off nothing is relabelled.
 */
#include <string>

#include "hb_dialogs.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_translate.h"

/* What a debug build adds to the plug-in's menu label. */
#define DEBUG_LABEL_SUFFIX " (!DEBUG!)"

/* Return `text`, or "" for NULL. */
static const char *orEmpty(ConStringT text) { return text ? text : ""; }

/* Remove every "&" (a menu or button mnemonic) from the variable's text. */
static void stripAmpersands(StringT *var) { hb_StrReplaceAll(var, "&", "", 1); }

/* ---------------------------------------------------------------- menus and commands */

/*
 * Return a new list of the menu items the host knows, in its order, that are
 * commands whose name starts with the prefix and "_Cmd_" (with `commands` set)
 * or menus whose name starts with the prefix and "_Menu_" (with `menus` set),
 * compared case-folded. The caller releases it with hb_UIntsFree.
 */
F_UIntsT hb_FindPrefixedMenuItems(ConStringT prefix, IntT commands, IntT menus) {
  F_UIntsT items{0, nullptr};
  hb_UIntsInit(&items, 0, 0);
  std::string commandStart = orEmpty(prefix) + std::string("_Cmd_");
  std::string menuStart = orEmpty(prefix) + std::string("_Menu_");
  for (F_ObjHandleT item = F_ApiGetId(0, 0, FP_FirstMenuItemInSession); item;
       item = F_ApiGetId(0, item, FP_NextMenuItemInSession)) {
    IntT kind = FO_KindOf(item);
    const std::string *start = kind == FO_Command && commands ? &commandStart
                               : kind == FO_Menu && menus     ? &menuStart
                                                              : nullptr;
    if (!start) continue;
    StringT name = F_ApiGetString(0, item, FP_Name);
    if (hb_StrStartsWith(name, start->c_str(), 0)) hb_UIntsPush(&items, item);
    hb_StrFree(&name);
  }
  return items;
}

/*
 * Return a new list of the labels of the items hb_FindPrefixedMenuItems
 * finds, "&" removed with `stripAmpersands`; each label once, empty ones left
 * out. The caller releases it with hb_StringsFree.
 */
F_StringsT hb_ListPrefixedMenuLabels(ConStringT prefix, IntT commands, IntT menus, IntT stripAmps) {
  F_StringsT labels{0, nullptr};
  hb_StringsInit(&labels, 0, 0);
  F_UIntsT items = hb_FindPrefixedMenuItems(prefix, commands, menus);
  for (UIntT i = 0; i < items.len; ++i) {
    StringT label = F_ApiGetString(0, items.val[i], FP_Label);
    if (stripAmps) stripAmpersands(&label);
    if (!hb_StrIsEmpty(label) && hb_StringsIndexOf(&labels, label, 1) < 0) hb_StringsAppend(&labels, label);
    hb_StrFree(&label);
  }
  hb_UIntsFree(&items);
  return labels;
}

/*
 * Relabel the items hb_FindPrefixedMenuItems finds: each label, "&" removed,
 * is translated through the command and menu table (with `reverse` back to
 * English), and an item whose translation (without "&") differs from it gets
 * the translation as its label. The labels that are the prefix itself (the
 * plug-in's menu, also in a debug build) stay.
 */
void hb_TranslateMenuLabels(ConStringT prefix, IntT commands, IntT menus, IntT reverse) {
  std::string table = orEmpty(prefix) + std::string(HB_MENU_TABLE_SUFFIX_ALT);
  std::string debugLabel = orEmpty(prefix) + std::string(DEBUG_LABEL_SUFFIX);
  F_UIntsT items = hb_FindPrefixedMenuItems(prefix, commands, menus);
  for (UIntT i = 0; i < items.len; ++i) {
    StringT label = F_ApiGetString(0, items.val[i], FP_Label);
    stripAmpersands(&label);
    if (!hb_StrEqual(label, orEmpty(prefix)) && !hb_StrEqual(label, debugLabel.c_str())) {
      StringT translated = hb_Translate(table.c_str(), label, reverse, 0);
      StringT bare = hb_StrNew(translated);
      stripAmpersands(&bare);
      if (!hb_StrEqual(bare, label)) F_ApiSetString(0, items.val[i], FP_Label, translated);
      hb_StrFree(&bare);
      hb_StrFree(&translated);
    }
    hb_StrFree(&label);
  }
  hb_UIntsFree(&items);
}

/*
 * Define a menu (F_ApiDefineMenu) whose label is looked up in the command and
 * menu table; while translation is off the label is the one given. Returns
 * the menu, or 0 (FA_errno holds the host's reason).
 */
F_ObjHandleT hb_DefineTranslatedMenu(ConStringT tag, ConStringT label) {
  std::string table = orEmpty(hb_gTranslationPrefix) + std::string(HB_MENU_TABLE_SUFFIX);
  StringT translated = hb_Translate(table.c_str(), label, 0, 0);
  F_ObjHandleT menu = F_ApiDefineMenu(tag, translated);
  hb_StrFree(&translated);
  return menu;
}

/* ---------------------------------------------------------------- dialogs */

/* Return true for the item kinds whose label is their text: buttons, check
 * boxes, radio buttons, fixed texts and three-state boxes. */
static bool hasLabelText(IntT kind) {
  return kind == FO_DlgButton || kind == FO_DlgCheckBox || kind == FO_DlgRadioButton || kind == FO_DlgLabel ||
         kind == FO_DlgTriBox;
}

/* Return the handle of a dialog's item. */
static F_ObjHandleT itemOf(F_ObjHandleT dialog, IntT item) { return F_ApiDialogItemId(dialog, item); }

/* Return the dialog's number of items. */
static IntT itemCount(F_ObjHandleT dialog) { return F_ApiGetInt(0, dialog, FP_DlgItemCount); }

/* A cached table seen from one direction: texts are looked up in `from` and
 * answered from `to`, case-folded. */
struct Lookup {
  const F_StringsT *from;
  const F_StringsT *to;

  /* Return the answer for `text`, or NULL when the text is not in the table. */
  ConStringT answer(ConStringT text) const {
    IntT at = hb_StringsIndexOf(from, text, 0);
    return at >= 0 && static_cast<UIntT>(at) < to->len ? to->val[at] : nullptr;
  }
  /* Replace each entry of the list that is in the table by its answer;
   * returns how many were replaced. */
  IntT replaceAll(F_StringsT *list) const {
    IntT count = 0;
    for (UIntT i = 0; i < list->len; ++i) {
      if (ConStringT found = answer(list->val[i])) {
        hb_StrSet(&list->val[i], found);
        ++count;
      }
    }
    return count;
  }
};

/*
 * Translate one item of a dialog in place through the lookup as its kind asks
 * (lists with `doLabelLists`, lists after their heading with
 * `doListsButFirst`, text boxes with `doTexts`, labels always); returns the
 * number of texts replaced.
 */
static IntT translateItem(F_ObjHandleT dialog, IntT item, const Lookup &lookup, IntT doLabelLists,
                          IntT doListsButFirst, IntT doTexts) {
  F_ObjHandleT id = itemOf(dialog, item);
  IntT kind = FO_KindOf(id);
  IntT count = 0;
  if (kind == FO_DlgScrollList && doLabelLists) {
    F_StringsT labels = hb_DlgGetLabels(dialog, item, "");
    count = lookup.replaceAll(&labels);
    if (count) hb_DlgSetLabels(dialog, item, &labels);
    hb_StringsFree(&labels);
  } else if (kind == FO_DlgTitledList && doListsButFirst) {
    F_StringsT labels = hb_DlgGetLabelsButFirst(dialog, item, "");
    count = lookup.replaceAll(&labels);
    if (count) hb_DlgSetLabelsFromList(dialog, item, &labels, " ", "");
    hb_StringsFree(&labels);
  } else if (kind == FO_DlgTextBox && doTexts) {
    StringT text = F_ApiGetString(dialog, id, FP_DlgText);
    if (ConStringT found = lookup.answer(text)) {
      F_ApiSetString(dialog, id, FP_DlgText, found);
      count = 1;
    }
    hb_StrFree(&text);
  } else if (hasLabelText(kind)) {
    StringT label = F_ApiGetString(dialog, id, FP_Label);
    stripAmpersands(&label);
    if (ConStringT found = lookup.answer(label)) {
      F_ApiSetString(dialog, id, FP_Label, found);
      count = 1;
    }
    hb_StrFree(&label);
  }
  return count;
}

/*
 * Translate an open dialog in place through a translation table (with
 * `reverse` back to English, which needs a table that has translated a
 * dialog): its title when it is `titleText` and `doTitle` is set, then every
 * item as its kind asks (see translateItem); lookups are case-folded and "&"
 * is removed from labels before theirs. Without `reverse` the table is loaded
 * when it is not cached or `reload` is set. Returns the number of texts
 * replaced: 0 while translation is off, in the built-in language (unless
 * reversing), for the table that never translates, and when the table is not
 * there.
 */
IntT hb_TranslateDialog(F_ObjHandleT dialog, ConStringT titleText, ConStringT table, IntT reload,
                        IntT reverse, IntT doTitle, IntT doLabelLists, IntT doListsButFirst, IntT doTexts) {
  if (!hb_gTranslationOn || FO_KindOf(dialog) != FO_DialogResource) return 0;
  if (hb_StrIEqual(hb_gLanguage, HB_BUILT_IN_LANGUAGE) && !reverse) return 0;
  // Its load answers index 0, which is another table's.
  if (hb_StrIEqual(table, HB_NO_TRANSLATION_TABLE)) return 0;
  IntT index = hb_FindLoadedTranslationTable(table);
  if (!reverse && (index < 0 || reload)) index = hb_LoadTranslationTable(0, "", 0, table, "", 0);
  if (index < 0) return 0;
  F_AttributeDefT *cached = &hb_gTranslationTables.val[index];
  if (reverse && !cached->required) return 0;
  Lookup lookup{reverse ? &cached->defValues : &cached->choices,
                reverse ? &cached->choices : &cached->defValues};
  IntT count = 0;
  if (doTitle) {
    if (ConStringT found = lookup.answer(titleText)) {
      F_ApiSetString(0, dialog, FP_Label, found);
      ++count;
    }
  }
  IntT items = itemCount(dialog);
  for (IntT item = 0; item < items; ++item)
    count += translateItem(dialog, item, lookup, doLabelLists, doListsButFirst, doTexts);
  cached->required = 1;
  return count;
}

/* Append a copy of `text` to the list unless it is empty or there already. */
static void appendNew(F_StringsT *list, ConStringT text) {
  if (!hb_StrIsEmpty(text) && hb_StringsIndexOf(list, text, 1) < 0) hb_StringsAppend(list, text);
}

/* Append the entries of a list, from `start` on, with appendNew. */
static void appendAll(F_StringsT *list, const F_StringsT *entries, UIntT start) {
  for (UIntT i = start; i < entries->len; ++i) appendNew(list, entries->val[i]);
}

/*
 * Return a new list of the texts a dialog shows, to build its translation
 * table from: the title with `doTitle`, then per item what hb_TranslateDialog
 * translates (list labels with `doLabelLists`, list labels after the heading
 * with `doListsButFirst`, text-box texts with `doTexts`, and the labels of
 * buttons, boxes and fixed texts, "&" removed with `stripAmps`). Each text
 * once; empty texts left out. An empty list for anything but a dialog. The
 * caller releases it with hb_StringsFree.
 */
F_StringsT hb_DlgListTexts(F_ObjHandleT dialog, IntT doTitle, IntT doLabelLists, IntT doListsButFirst,
                           IntT doTexts, IntT stripAmps) {
  F_StringsT texts{0, nullptr};
  hb_StringsInit(&texts, 0, 0);
  if (FO_KindOf(dialog) != FO_DialogResource) return texts;
  if (doTitle) {
    StringT title = F_ApiGetString(0, dialog, FP_Label);
    appendNew(&texts, title);
    hb_StrFree(&title);
  }
  IntT items = itemCount(dialog);
  for (IntT item = 0; item < items; ++item) {
    F_ObjHandleT id = itemOf(dialog, item);
    IntT kind = FO_KindOf(id);
    if ((kind == FO_DlgScrollList && doLabelLists) || (kind == FO_DlgTitledList && doListsButFirst)) {
      F_StringsT labels = F_ApiGetStrings(dialog, id, FP_DlgLabels);
      appendAll(&texts, &labels, kind == FO_DlgTitledList ? 1 : 0);
      hb_StringsFree(&labels);
    } else if (kind == FO_DlgTextBox && doTexts) {
      StringT text = F_ApiGetString(dialog, id, FP_DlgText);
      appendNew(&texts, text);
      hb_StrFree(&text);
    } else if (hasLabelText(kind)) {
      StringT label = F_ApiGetString(dialog, id, FP_Label);
      if (stripAmps) stripAmpersands(&label);
      appendNew(&texts, label);
      hb_StrFree(&label);
    }
  }
  return texts;
}

/*
 * Remove every "~" from the labels of the dialog's check boxes, radio
 * buttons, fixed texts and three-state boxes. Nothing for anything but a
 * dialog.
 */
void hb_DlgRemoveTildes(F_ObjHandleT dialog) {
  if (FO_KindOf(dialog) != FO_DialogResource) return;
  IntT items = itemCount(dialog);
  for (IntT item = 0; item < items; ++item) {
    F_ObjHandleT id = itemOf(dialog, item);
    IntT kind = FO_KindOf(id);
    if (kind != FO_DlgCheckBox && kind != FO_DlgRadioButton && kind != FO_DlgLabel && kind != FO_DlgTriBox)
      continue;
    StringT label = F_ApiGetString(dialog, id, FP_Label);
    if (hb_StrReplaceAll(&label, "~", "", 1) >= 0) F_ApiSetString(dialog, id, FP_Label, label);
    hb_StrFree(&label);
  }
}
