/*
 * The modeless attribute editor: a window beside the document that shows the
 * attributes of the selected elements of the active document (or book), with
 * the values they hold and the values on offer, and writes a value moved
 * between its lists to every selected element at once. The notifications and
 * its own clicks refresh it; between them it may lag behind the document. It
 * never writes an element that is not selected in the document it shows, and
 * it holds no dialog variable that points at a closed dialog.
 */
#include "bk_modeless.h"

#include <string>

#include "bk_attrrules.h"
#include "bk_dialogs.h"
#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_settings.h"
#include "hb_strings.h"
#include "hb_translate.h"

IntT gModelessSize = 1;
StringT gModelessAttrName = nullptr;
F_ObjHandleT gModelessDoc = 0;
F_ObjHandleT gModelessElem = 0;
F_AttributesT gModelessAttrs = {0, nullptr};
F_AttributesT gModelessSessionValues = {0, nullptr};

namespace {

const char kCriticalDialogError[] =
    "A critical error occurred opening the dialog box. Please contact Harbrook.";
const char kOptionsNotSaved[] =
    "The settings document could not be opened... your settings were not saved. Please contact Harbrook "
    "for assistance.";
/* The group of the settings document that holds the options. */
const char kSettingsGroup[] = "SettingsGroupC";

/* The options in the order of the options dialog's check boxes and of Setting17 to Setting25. */
IntT *const kOptions[] = {&gModelessSingleClick,  &gModelessSortAttrs,      &gModelessSortValues,
                          &gModelessSplitValues,  &gModelessJoinValues,     &gModelessAllowDuplicates,
                          &gModelessAutoCollapse, &gModelessRestoreChoices, &gModelessPreferredFirst};
constexpr IntT FIRST_OPTION_SETTING = 17;
constexpr IntT PREFERRED_SETTING = 26;

/* Tell whether the editor is shown. A dialog that is gone is forgotten. */
bool editorShown() { return hb_DlgOpenState(&gModelessEditorDlg, ME_NAMES - 1, 1) == 3; }

/* Return the name of setting n ("Setting<n>"). */
std::string settingName(IntT n) { return "Setting" + std::to_string(n); }

/* Return the index in gModelessAttrs of the attribute chosen in the list, or -1. */
IntT chosenAttr() {
  IntT i = hb_DlgGetState(gModelessEditorDlg, ME_NAMES);
  return i >= 0 && static_cast<UIntT>(i) < gModelessAttrs.len ? i : -1;
}

/* Tell whether the element's definition makes the attribute a Choice attribute,
 * and with `choices` store a new list of its choices there (the caller frees it
 * with hb_StringsFree). */
bool choiceAttribute(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT name, F_StringsT *choices) {
  F_AttributeDefT def{};
  if (!doc || !elem || !hb_GetAttributeDef(doc, elem, name, &def)) return false;
  bool choice = def.attrType == FV_AttrChoice;
  if (choice && choices) *choices = F_ApiCopyStrings(&def.choices);
  F_ApiDeallocateAttributeDef(&def);
  return choice;
}

/* Return a new list of the values offered for an attribute of an element by the
 * first active rule and, for a Choice attribute, by the EDD. The caller frees it
 * with hb_StringsFree. */
F_StringsT offeredValues(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT name) {
  F_StringsT offered{0, nullptr};
  hb_StringsInit(&offered, 0, 0);
  if (elem) GetAttrSettingValues(doc, elem, name, &offered, ATTR_RULE_CHOICES);
  F_StringsT edd{0, nullptr};
  if (choiceAttribute(doc, elem, name, &edd)) hb_StringsAppendList(&offered, &edd, 1, 1);
  hb_StringsFree(&edd);
  return offered;
}

/* Give an attribute list to the names list, choosing the LAST name equal to the
 * remembered one (none chosen when it is not there). */
void showNames() {
  F_StringsT names{0, nullptr};
  IntT chosen = -1;
  for (UIntT i = 0; i < gModelessAttrs.len; ++i) {
    hb_StringsAppend(&names, gModelessAttrs.val[i].name);
    if (gModelessAttrName && F_StrEqual(gModelessAttrs.val[i].name, gModelessAttrName))
      chosen = static_cast<IntT>(i);
  }
  hb_DlgSetLabels(gModelessEditorDlg, ME_NAMES, &names);
  hb_DlgSetState(gModelessEditorDlg, ME_NAMES, chosen);
  hb_StringsFree(&names);
}

/* Empty the editor's lists and forget the document: nothing is open to show. */
void showNothing() {
  hb_AttributesFree(&gModelessAttrs);
  gModelessDoc = gModelessElem = 0;
  F_StringsT none{0, nullptr};
  for (IntT item : {ME_NAMES, ME_AVAILABLE, ME_CURRENT}) {
    hb_DlgSetLabels(gModelessEditorDlg, item, &none);
    hb_DlgSetState(gModelessEditorDlg, item, -1);
  }
  hb_DlgDisable(gModelessEditorDlg, ME_SET);
}

/* Change one attribute's values on one element as the moved value says (adding
 * or removing it) and write that attribute alone. An element without the
 * attribute is left alone. */
void moveOnElement(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT name, ConStringT value, bool removing) {
  F_AttributesT attrs = F_ApiGetAttributes(doc, elem);
  IntT at = hb_AttributesFind(&attrs, name, 1);
  if (at >= 0) {
    F_StringsT &values = attrs.val[at].values;
    if (gModelessSplitValues) hb_StringsSplitWords(&values);
    if (removing) {
      hb_StringsRemoveValue(&values, value, 0, 1);
      AttrEditorRememberValue(doc, elem, name, value);  // it stays on offer
    } else if (gModelessAllowDuplicates || hb_StringsIndexOf(&values, value, 1) < 0) {
      if (choiceAttribute(doc, elem, name, nullptr)) hb_StringsInit(&values, 0, 1);  // one value only
      hb_StringsAppend(&values, value);
    }
    if (gModelessSortValues) hb_StringsSort(&values, 0, 0);
    if (gModelessJoinValues) hb_StringsJoin(&values, " ");
    hb_StringsRemoveBlank(&values, 1);
    F_AttributesT one{1, &attrs.val[at]};
    F_ApiSetAttributes(doc, elem, &one);
    if (gModelessAutoCollapse) F_ApiSetInt(doc, elem, FP_AttrDisplay, FV_AttrDisplayPopulatedRequired);
  }
  F_ApiDeallocateAttributes(&attrs);
}

}  // namespace

/*
 * Forget what the editor remembers: its place and size, the attribute last
 * chosen, the attributes shown and the values the user added. Every start of
 * the plug-in begins from here.
 */
void AttrEditorResetState(void) {
  gModelessX = gModelessY = -1000;
  gModelessSize = 1;
  hb_StrFree(&gModelessAttrName);
  hb_AttributesFree(&gModelessAttrs);
  hb_AttributesFree(&gModelessSessionValues);
}

/*
 * Open the editor (the normal or the bigger one, as gModelessSize says) and show
 * it modelessly, at x, y when both are at least BK_MODELESS_NO_PLACE, else
 * where the host puts it. An editor that is shown already is brought to the
 * front instead, so there is never a second one. The lists stay empty until
 * the first refresh. A resource that cannot be opened shows the critical-error
 * message and sets hb_gAbort.
 */
void AttrEditorOpen(IntT x, IntT y) {
  if (editorShown()) {
    F_ApiSetInt(0, gModelessEditorDlg, FP_IsInFront, 1);
    return;
  }
  gModelessEditorDlg = hb_DlgCloseIfOpen(gModelessEditorDlg);  // one that is held but gone from screen
  gModelessEditorDlg = F_ApiOpenResource(
      FO_DialogResource, gModelessSize == 1 ? BK_MODELESS_RESOURCE : BK_MODELESS_BIGGER_RESOURCE);
  if (!gModelessEditorDlg) {
    PluginAlert(kCriticalDialogError);
    hb_gAbort = 1;
    return;
  }
  hb_DlgSetLabel(gModelessEditorDlg, ME_ADD, ">", HB_NO_TRANSLATION_TABLE);
  F_ApiModelessDialog(BK_DLG_MODELESS_EDITOR, gModelessEditorDlg);
  gModelessDoc = gModelessElem = 0;
  if (x >= BK_MODELESS_NO_PLACE && y >= BK_MODELESS_NO_PLACE) {
    F_ApiSetInt(0, gModelessEditorDlg, FP_WindowX, x);
    F_ApiSetInt(0, gModelessEditorDlg, FP_WindowY, y);
  }
}

/*
 * Refill the editor from the selected elements of the active document, else of
 * the active book: their attributes merged (read-only ones left out), blank
 * values dropped, sorted and reordered as the options say, the remembered
 * attribute chosen again. With no document or book open the lists are emptied
 * and the editor forgets the document it showed. Does nothing while the editor
 * is not shown.
 */
void AttrEditorRefresh(void) {
  if (!editorShown()) return;
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) doc = F_ApiGetId(0, 0, FP_ActiveBook);
  if (!doc) {
    showNothing();
    return;
  }
  hb_AttributesFree(&gModelessAttrs);
  F_UIntsT selected = hb_GetSelectedElements(doc, 1, 1);
  for (UIntT i = 0; i < selected.len; ++i) {
    F_AttributesT attrs = F_ApiGetAttributes(doc, selected.val[i]);
    if (gModelessSplitValues) hb_AttributesSplitValues(&attrs);
    hb_AttributesMerge(&gModelessAttrs, &attrs, 1, doc, selected.val[i]);
    F_ApiDeallocateAttributes(&attrs);
  }
  hb_AttributesRemoveBlankValues(&gModelessAttrs);
  hb_AttributesSort(&gModelessAttrs, gModelessSortAttrs, gModelessSortValues);
  if (gModelessPreferredFirst && gPreferredAttrs.len) hb_AttributesReorder(&gModelessAttrs, &gPreferredAttrs);
  showNames();
  gModelessDoc = doc;
  gModelessElem = selected.len ? selected.val[0] : 0;
  if (selected.len >= 2)
    hb_DlgEnable(gModelessEditorDlg, ME_SET);
  else
    hb_DlgDisable(gModelessEditorDlg, ME_SET);
  for (IntT item : {ME_ADD, ME_REMOVE}) {
    if (gModelessSingleClick)
      hb_DlgDisable(gModelessEditorDlg, item);
    else
      hb_DlgEnable(gModelessEditorDlg, item);
  }
  hb_UIntsFree(&selected);
  AttrEditorRefreshValues();
}

/*
 * Fill the value lists for the chosen attribute (the first when none is): its
 * current values, and the values on offer (the first active rule's choices, the
 * EDD's for a Choice attribute, then those the user added), each once, sorted
 * when the option says so, with "(add...)" last.
 */
void AttrEditorRefreshValues(void) {
  if (!gModelessEditorDlg) return;
  if (chosenAttr() < 0 && gModelessAttrs.len) hb_DlgSetState(gModelessEditorDlg, ME_NAMES, 0);
  IntT at = chosenAttr();
  F_StringsT none{0, nullptr};
  if (at < 0) {
    hb_DlgSetLabels(gModelessEditorDlg, ME_AVAILABLE, &none);
    hb_DlgSetLabels(gModelessEditorDlg, ME_CURRENT, &none);
    return;
  }
  const F_AttributeT &attr = gModelessAttrs.val[at];
  hb_DlgSetLabels(gModelessEditorDlg, ME_CURRENT, &attr.values);
  IntT current = hb_DlgGetState(gModelessEditorDlg, ME_CURRENT);
  if (current < 0 || static_cast<UIntT>(current) >= attr.values.len)
    hb_DlgSetState(gModelessEditorDlg, ME_CURRENT, attr.values.len ? 0 : -1);

  F_StringsT available = offeredValues(gModelessDoc, gModelessElem, attr.name);
  F_StringsT added = AttrEditorSessionValues(attr.name);
  hb_StringsAppendList(&available, &added, 1, 1);
  hb_StringsFree(&added);
  if (gModelessSortValues) hb_StringsSort(&available, 0, 0);
  hb_StringsRemoveDuplicates(&available, 1);
  hb_StringsAppend(&available, BK_MODELESS_ADD_ENTRY);
  hb_DlgSetLabels(gModelessEditorDlg, ME_AVAILABLE, &available);
  hb_StringsFree(&available);
}

/*
 * Close the editor by its Close button: the values the user added are dropped
 * when the restore option is on, and the dialog is released and forgotten. The
 * remembered position stays as it was.
 */
void AttrEditorClose(void) {
  if (gModelessRestoreChoices) hb_AttributesFree(&gModelessSessionValues);
  gModelessEditorDlg = hb_DlgCloseIfOpen(gModelessEditorDlg);
}

/*
 * Move the chosen value of a list: for item 5 or 6 the chosen available value
 * is added to the chosen attribute of every element selected in the document
 * shown, for item 7 or 9 the chosen current value is removed from them (and
 * stays on offer). "(add...)" asks for a new value to offer instead and writes
 * nothing. Then the editor is refreshed. Nothing happens without a chosen
 * attribute and value.
 */
void AttrEditorMoveValue(IntT item) {
  bool removing = item == ME_REMOVE || item == ME_CURRENT;
  IntT at = chosenAttr();
  StringT value = hb_DlgGetSelectedLabel(gModelessEditorDlg, removing ? ME_CURRENT : ME_AVAILABLE,
                                         HB_NO_TRANSLATION_TABLE);
  if (at < 0 || hb_StrIsEmpty(value)) {
    hb_StrFree(&value);
    return;
  }
  StringT name = hb_StrNew(gModelessAttrs.val[at].name);
  if (!removing && F_StrIEqual(value, BK_MODELESS_ADD_ENTRY)) {
    StringT answer = nullptr;
    if (F_ApiPromptString(&answer, "New value for the \"Available values\" list?", "{New value}") ==
            FE_Success &&
        answer && *answer)
      AttrEditorRememberValue(gModelessDoc, gModelessElem, name, answer);
    F_ApiDeallocateString(&answer);
  } else if (gModelessDoc) {
    F_UIntsT selected = hb_GetSelectedElements(gModelessDoc, 1, 1);
    for (UIntT i = 0; i < selected.len; ++i)
      moveOnElement(gModelessDoc, selected.val[i], name, value, removing);
    hb_UIntsFree(&selected);
  }
  hb_StrFree(&name);
  hb_StrFree(&value);
  AttrEditorRefresh();
}

/*
 * Remember a value the user added (or removed) for an attribute, so that the
 * editor offers it from now on. A blank value, or one the element's rule or EDD
 * choices already offer (exact), is not remembered.
 */
void AttrEditorRememberValue(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT attrName, ConStringT value) {
  if (!attrName || hb_StrIsEmpty(value) || hb_StrIsBlank(value)) return;
  F_StringsT offered = offeredValues(doc, elem, attrName);
  bool known = hb_StringsIndexOf(&offered, value, 1) >= 0;
  hb_StringsFree(&offered);
  if (known) return;
  bool found = false;
  for (UIntT i = 0; i < gModelessSessionValues.len; ++i) {
    F_AttributeT &entry = gModelessSessionValues.val[i];
    if (!F_StrEqual(entry.name, attrName)) continue;
    found = true;
    if (hb_StringsIndexOf(&entry.values, value, 1) < 0) hb_StringsAppend(&entry.values, value);
  }
  if (found) return;
  UIntT before = gModelessSessionValues.len;
  hb_AttributesAddEmpty(&gModelessSessionValues);
  if (gModelessSessionValues.len == before) return;  // no memory: not remembered
  F_AttributeT &entry = gModelessSessionValues.val[before];
  entry.name = hb_StrNew(attrName);
  hb_StringsAppend(&entry.values, value);
}

/*
 * Return a new list of the values remembered for an attribute (exact name), in
 * the order they were added. The caller frees it with hb_StringsFree.
 */
F_StringsT AttrEditorSessionValues(ConStringT attrName) {
  F_StringsT values{0, nullptr};
  hb_StringsInit(&values, 0, 0);
  for (UIntT i = 0; i < gModelessSessionValues.len; ++i)
    if (attrName && F_StrEqual(gModelessSessionValues.val[i].name, attrName))
      hb_StringsAppendList(&values, &gModelessSessionValues.val[i].values, 1, 1);
  return values;
}

/*
 * Write the current values (joined by blanks when the option says so) to the
 * chosen attribute of every element selected in the document shown, then
 * refresh. Nothing happens without a document shown or a chosen attribute.
 */
void AttrEditorSet(void) {
  IntT at = chosenAttr();
  if (!gModelessDoc || at < 0) return;
  StringT name = hb_StrNew(gModelessAttrs.val[at].name);
  F_StringsT values = hb_DlgGetLabels(gModelessEditorDlg, ME_CURRENT, HB_NO_TRANSLATION_TABLE);
  F_UIntsT selected = hb_GetSelectedElements(gModelessDoc, 1, 1);
  for (UIntT i = 0; i < selected.len; ++i) {
    hb_SetAttributeValues(gModelessDoc, selected.val[i], name, -1, &values, gModelessJoinValues);
    if (gModelessAutoCollapse)
      F_ApiSetInt(gModelessDoc, selected.val[i], FP_AttrDisplay, FV_AttrDisplayPopulatedRequired);
  }
  hb_UIntsFree(&selected);
  hb_StringsFree(&values);
  hb_StrFree(&name);
  AttrEditorRefresh();
}

/*
 * Add a value to the in-memory choices of every rule of gAttrRules named
 * exactly `name`, when a rule applies to the attribute of the element and its
 * choices lack the value. The settings document is not changed.
 */
void AttrRulesAddChoice(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT name, ConStringT value) {
  F_StringsT choices{0, nullptr};
  IntT rule = GetAttrSettingValues(doc, elem, name, &choices, ATTR_RULE_CHOICES);
  bool offered = hb_StringsIndexOf(&choices, value, 1) >= 0;
  hb_StringsFree(&choices);
  if (rule < 0 || offered) return;
  for (UIntT i = 0; i < gAttrRules.count; ++i)
    if (F_StrEqual(gAttrRules.items[i].name, name)) hb_StringsAppend(&gAttrRules.items[i].choices, value);
}

/*
 * Switch between the normal and the bigger editor: the open one is closed, its
 * place remembered, and the other opened there and refreshed.
 */
void AttrEditorToggleSize(void) {
  gModelessSize = gModelessSize == 1 ? 2 : 1;
  if (gModelessEditorDlg) {
    gModelessX = F_ApiGetInt(0, gModelessEditorDlg, FP_WindowX);
    gModelessY = F_ApiGetInt(0, gModelessEditorDlg, FP_WindowY);
  }
  gModelessEditorDlg = hb_DlgCloseIfOpen(gModelessEditorDlg);
  AttrEditorOpen(gModelessX, gModelessY);
  AttrEditorRefresh();
}

/*
 * Show the options dialog modally with the options' current states. Its OK
 * stores them (AttrEditorSaveOptions); the dialog is released afterwards. A
 * resource that cannot be opened shows the critical-error message and sets
 * hb_gAbort.
 */
void AttrEditorOpenOptions(void) {
  gModelessOptionsDlg = F_ApiOpenResource(FO_DialogResource, BK_MODELESS_OPTIONS_RESOURCE);
  if (!gModelessOptionsDlg) {
    PluginAlert(kCriticalDialogError);
    hb_gAbort = 1;
    return;
  }
  for (IntT i = 0; i <= MO_LAST_OPTION - MO_FIRST_OPTION; ++i)
    hb_DlgSetChecked(gModelessOptionsDlg, MO_FIRST_OPTION + i, *kOptions[i]);
  F_ApiModalDialog(BK_DLG_MODELESS_OPTIONS, gModelessOptionsDlg);
  gModelessOptionsDlg = hb_DlgCloseIfOpen(gModelessOptionsDlg);
}

/*
 * Take the options from the options dialog, store them with the preferred
 * attributes in the settings document and refresh the editor. When the
 * document cannot be opened the user is told; the options stay in effect until
 * FrameMaker is started again.
 */
void AttrEditorSaveOptions(void) {
  for (IntT i = 0; i <= MO_LAST_OPTION - MO_FIRST_OPTION; ++i)
    *kOptions[i] = hb_DlgIsChecked(gModelessOptionsDlg, MO_FIRST_OPTION + i);
  if (OpenSettingsDoc()) {
    for (IntT i = 0; i <= MO_LAST_OPTION - MO_FIRST_OPTION; ++i) {
      hb_SetSetting(gSettingsDoc, kSettingsGroup, settingName(FIRST_OPTION_SETTING + i).c_str(), *kOptions[i],
                    nullptr, hb_SETTING_BOOL);
    }
    hb_StringsFree(&hb_gResultList);
    hb_gResultList = F_ApiCopyStrings(&gPreferredAttrs);
    hb_SetSetting(gSettingsDoc, kSettingsGroup, settingName(PREFERRED_SETTING).c_str(), 0, nullptr,
                  hb_SETTING_LIST);
    hb_StringsFree(&hb_gResultList);
    CloseSettingsDoc(1);
  } else {
    PluginAlert(kOptionsNotSaved);
  }
  AttrEditorRefresh();
}

/*
 * Let the user edit the preferred attributes in the list editor; OK replaces
 * them, Cancel keeps them.
 */
void AttrEditorEditPreferred(void) {
  hb_gDialogConfirmed = 0;
  if (hb_StringListEditorDialog(HB_DLG_LIST_EDITOR, "Preferred Attributes", &gPreferredAttrs, -1,
                                HB_DLG_SIZE_NORMAL, 0, HB_NO_TRANSLATION_TABLE) != 1)
    return;
  hb_StringsFree(&gPreferredAttrs);
  gPreferredAttrs = hb_gResultList;
  hb_gResultList = F_StringsT{0, nullptr};
}
