/*
 * The Attribute Settings dialog: the rules of the settings document added,
 * deleted, renamed and reordered, and each rule's values, choices and flags
 * changed, all in place in the document, which stays open hidden while the
 * dialog is up. The dialog holds no copy of the rules: each handler writes
 * the document and refills the dialog from it. A rule is the rule element at
 * the position of its name in list 3, never the first element of that name, so
 * two rules of one name stay two rules. OK saves and reads the rules again;
 * Cancel and the close box close the document unsaved.
 */
#include "bk_attrsettings.h"

#include <initializer_list>
#include <string>

#include "bk_attrrules.h"
#include "bk_autopop.h"
#include "bk_dialogs.h"
#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_translate.h"

namespace {

const char kNoPreview[] = "Value preview:  {no selection}";
const char kPreview[] = "Value preview:  ";
/* How many bytes of an expanded value the preview shows before "...". */
constexpr IntT kPreviewBytes = 55;
/* What separates the attribute from the element list in a rule name. */
const char kNameSeparator[] = " (";
const char kAllElementsSuffix[] = " ((all elements))";

/* Return the dialog's list of a kind. */
IntT listOf(IntT kind) {
  switch (kind) {
    case ATTR_SETTINGS_RULES:
      return AS_RULES;
    case ATTR_SETTINGS_VALUES:
      return AS_VALUES;
    default:
      return AS_CHOICES;
  }
}

/* Return the rule attribute that holds a kind's list. */
ConStringT attributeOf(IntT kind) { return kind == ATTR_SETTINGS_VALUES ? "AutoPopulateValues" : "Choices"; }

/* Return the rule container of the open settings document, or 0. */
F_ObjHandleT ruleContainer() {
  if (!gSettingsDoc) return 0;
  F_ObjHandleT settings = hb_FindElement(gSettingsDoc, 0, "AttributeSettings", "*", "*", "Main");
  return settings ? hb_FindElement(gSettingsDoc, settings, "GeneralAttributeSettings", "*", "*", "Main") : 0;
}

/* Tell whether the element has a tag (untagged text holds no rule). */
bool isTagged(F_ObjHandleT element) { return F_ApiGetId(gSettingsDoc, element, FP_ElementDef) != 0; }

/* Return the rule element at `position` (0-based) among the tagged children of
 * the container, as list 3 shows them; 0 when there is none. */
F_ObjHandleT ruleAt(IntT position) {
  F_ObjHandleT container = ruleContainer();
  if (!container || position < 0) return 0;
  IntT at = 0;
  for (F_ObjHandleT child = F_ApiGetId(gSettingsDoc, container, FP_FirstChildElement); child;
       child = F_ApiGetId(gSettingsDoc, child, FP_NextSiblingElement)) {
    if (!isTagged(child)) continue;
    if (at++ == position) return child;
  }
  return 0;
}

/* Return the index selected in a list of the dialog when it names an entry,
 * else -1. */
IntT selection(IntT item) {
  IntT index = hb_DlgGetState(gAttrSettingsDlg, item);
  F_StringsT labels = hb_DlgGetLabels(gAttrSettingsDlg, item, "");
  IntT valid = index >= 0 && static_cast<UIntT>(index) < labels.len ? index : -1;
  hb_StringsFree(&labels);
  return valid;
}

/* Return the selected rule's element, or 0. */
F_ObjHandleT selectedRule() { return ruleAt(selection(AS_RULES)); }

/* Return a new copy of the labels of a list of the dialog. The caller frees it
 * with hb_StringsFree. */
F_StringsT labelsOf(IntT item) { return hb_DlgGetLabels(gAttrSettingsDlg, item, ""); }

/* Show the expansion of a value (its building blocks with the active document)
 * in the preview, cut to kPreviewBytes bytes and "...". */
void preview(F_ObjHandleT doc, ConStringT value) {
  std::string label = kPreview;
  if (!hb_StrIsEmpty(value)) {
    StringT expanded = nullptr;
    ExpandBuildingBlocks(doc, 0, value, &expanded, 0);
    hb_StrAbbreviate(&expanded, kPreviewBytes, 0);
    label += expanded ? expanded : "";
    hb_StrFree(&expanded);
  }
  hb_DlgSetLabel(gAttrSettingsDlg, AS_PREVIEW, label.c_str(), "");
}

/* Fill a list of the dialog from the rule's attribute; a selection past the
 * end (after a delete) becomes none. With an entry selected, preview it. */
void fillList(F_ObjHandleT doc, F_ObjHandleT rule, IntT item, ConStringT attribute) {
  F_StringsT values = hb_GetAttributeValues(gSettingsDoc, rule, attribute, -1, 0, 0);
  hb_DlgSetLabels(gAttrSettingsDlg, item, &values);
  IntT index = hb_DlgGetState(gAttrSettingsDlg, item);
  if (index < 0 || static_cast<UIntT>(index) >= values.len) {
    hb_DlgSetState(gAttrSettingsDlg, item, -1);
  } else {
    preview(doc, values.val[index]);
  }
  hb_StringsFree(&values);
}

/* Make an item usable or not. */
void enable(IntT item, bool on) { (on ? hb_DlgEnable : hb_DlgDisable)(gAttrSettingsDlg, item); }

/* Set what can be used from what the dialog shows: a rule selected (R), it
 * active (A), its defaults made real (M), it restricted from the editor (X). */
void setSensitivity() {
  F_ObjHandleT dialog = gAttrSettingsDlg;
  bool r = selection(AS_RULES) >= 0;
  bool a = r && hb_DlgIsChecked(dialog, AS_ACTIVE);
  bool m = hb_DlgIsChecked(dialog, AS_DEFAULTS_REAL);
  bool x = hb_DlgIsChecked(dialog, AS_RESTRICT);
  bool value = selection(AS_VALUES) >= 0;
  bool choice = selection(AS_CHOICES) >= 0;
  for (IntT item = AS_DELETE_RULE; item <= AS_ACTIVE; ++item) enable(item, r);
  for (IntT item : {9, 10, 11, 12, 13, 14, 15, 16, 17, 22, 25, 26, 27, 28}) enable(item, a);
  for (IntT item = AS_EDIT_VALUE; item <= AS_VALUE_DOWN; ++item) enable(item, a && value);
  for (IntT item : {AS_DEFAULTS_ADD, AS_DEFAULTS_REPLACE}) enable(item, a && m);
  for (IntT item : {29, 30, 31}) enable(item, a && !x);
  for (IntT item = AS_EDIT_CHOICE; item <= AS_CHOICE_DOWN; ++item) enable(item, a && !x && choice);
}

/* Return whether a list of the dialog holds the text (letter case counts). */
bool listHolds(IntT item, ConStringT text) {
  F_StringsT labels = labelsOf(item);
  bool holds = hb_StringsIndexOf(&labels, text, 1) >= 0;
  hb_StringsFree(&labels);
  return holds;
}

/* Ask for a value or choice in the wide drop-down with the building-block
 * patterns as suggestions. Returns a new text, or nullptr when the user
 * cancelled. The caller frees it with hb_StrFree. */
StringT askValue(ConStringT title, ConStringT prompt, ConStringT text) {
  F_StringsT patterns = {0, nullptr};
  BuildingBlockChoices(&patterns);
  IntT ok = hb_DropDownDialog(HB_DLG_DROP_DOWN, title, prompt, text, &patterns, HB_DLG_SIZE_WIDE,
                              HB_NO_TRANSLATION_TABLE, 0);
  hb_StringsFree(&patterns);
  return ok ? hb_DlgGetEnteredText(0) : nullptr;
}

/* Ask for the attribute of a new rule. Returns the new rule name, or nullptr
 * when the user cancelled or answered nothing. The caller frees it with
 * hb_StrFree. */
StringT askRuleName(ConStringT prompt) {
  StringT answer = nullptr;
  if (F_ApiPromptString(&answer, prompt, "{New item}") != 0 || hb_StrIsEmpty(answer)) {
    hb_StrFree(&answer);
    return nullptr;
  }
  hb_StrAppend(&answer, kAllElementsSuffix);
  return answer;
}

/* Give every rule whose name has no element list the list of every element
 * ("width" becomes "width ((all elements))"), a rule with an empty name too. */
void normaliseRuleNames() {
  F_ObjHandleT container = ruleContainer();
  for (F_ObjHandleT child = container ? F_ApiGetId(gSettingsDoc, container, FP_FirstChildElement) : 0; child;
       child = F_ApiGetId(gSettingsDoc, child, FP_NextSiblingElement)) {
    StringT name = nullptr;
    if (hb_GetAttributeValue(gSettingsDoc, child, "Name", &name) >= 0 &&
        hb_StrIndexOf(name, kNameSeparator, 0, 1) < 0) {
      hb_StrAppend(&name, kAllElementsSuffix);
      hb_SetAttributeValue(gSettingsDoc, child, "Name", name);
    }
    hb_StrFree(&name);
  }
}

/* Move a rule element one rule up or down: past untagged text next to it too,
 * so it always changes places with the neighbouring rule. Returns whether it
 * passed a rule. */
bool moveRule(F_ObjHandleT rule, IntT direction) {
  IntT towards = direction == ATTR_SETTINGS_UP ? FP_PrevSiblingElement : FP_NextSiblingElement;
  for (F_ObjHandleT next = F_ApiGetId(gSettingsDoc, rule, towards); next;
       next = F_ApiGetId(gSettingsDoc, rule, towards)) {
    bool passesRule = isTagged(next);
    if (hb_MoveElement(gSettingsDoc, rule, direction == ATTR_SETTINGS_UP ? 1 : 2) != 0) return false;
    if (passesRule) return true;
  }
  return false;
}

}  // namespace

/*
 * Show Attribute Settings (command 11) with the settings document open hidden;
 * OK or Cancel closes the document again. The dialog edits the document while
 * it is up and undoes by closing it unsaved, so while the user has the document
 * open it is not shown: the user is asked to save and close it first. A
 * settings document that cannot be opened is reported and nothing is shown. A
 * dialog resource that cannot be opened is reported, sets hb_gAbort, and closes
 * the settings document unsaved.
 */
void AttrSettingsOpen(void) {
  if (SettingsDocOpenByUser()) {
    std::string message = "Your settings document is open:\n\n" + std::string(gSettingsDocPath) +
                          "\n\nAttribute Settings changes that document directly. Please save and close it, "
                          "then choose Attribute Settings again.";
    PluginAlert(message.c_str());
    return;
  }
  gAttrSettingsDlg = OpenSettingsDialog(BK_ATTRIBUTE_SETTINGS_RESOURCE);
  if (!gAttrSettingsDlg) return;
  normaliseRuleNames();
  F_ObjHandleT dialog = gAttrSettingsDlg;
  AttrSettingsRefresh();
  hb_DlgSetState(dialog, AS_RULES, 0);
  AttrSettingsRefresh();
  F_ApiModalDialog(BK_DLG_ATTRIBUTE_SETTINGS, dialog);
  // OK and Cancel closed the document; a dialog that ended without either (the
  // host could not show it) must not leave it open, and nothing was confirmed.
  if (gSettingsDoc) CloseSettingsDoc(0);
  hb_DlgCloseIfOpen(dialog);
  gAttrSettingsDlg = 0;
}

/*
 * Fill the dialog from the settings document: the rule names, and for the
 * selected rule (the last one when none or one past the end was selected) its
 * elements, values, choices and flags, the preview of the selected value or
 * choice, and what can be used. Returns 1, or 0 (nothing filled) when the
 * settings document has no rule container.
 */
IntT AttrSettingsRefresh(void) {
  F_ObjHandleT dialog = gAttrSettingsDlg;
  if (!dialog) return 0;
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  hb_DlgSetLabel(dialog, AS_PREVIEW, kNoPreview, "");
  F_ObjHandleT container = ruleContainer();
  if (!container) return 0;
  F_StringsT names = {0, nullptr};
  hb_GetChildrenAttributeValues(gSettingsDoc, container, "Name", &names);
  hb_DlgSetLabels(dialog, AS_RULES, &names);
  IntT index = hb_DlgGetState(dialog, AS_RULES);
  if (index < 0 || static_cast<UIntT>(index) >= names.len) {
    index = static_cast<IntT>(names.len) - 1;
    hb_DlgSetState(dialog, AS_RULES, index);
  }
  F_ObjHandleT rule = ruleAt(index);
  if (rule) {
    F_StringsT elements = {0, nullptr};
    StringT attribute = ParseAttrRuleName(index >= 0 ? names.val[index] : "", &elements);
    hb_DlgSetLabels(dialog, AS_ELEMENTS, &elements);
    hb_StrFree(&attribute);
    hb_StringsFree(&elements);
    bool restrict = hb_GetAttributeInt(gSettingsDoc, rule, "RestrictFromEditor") == 1;
    fillList(doc, rule, AS_VALUES, "AutoPopulateValues");
    // A selected choice is previewed also when the rule is hidden from the
    // editor; only then is the list emptied (the rule keeps its choices).
    fillList(doc, rule, AS_CHOICES, "Choices");
    if (restrict) hb_DlgClearList(dialog, AS_CHOICES);
    hb_DlgSetChecked(dialog, AS_ACTIVE, hb_GetAttributeInt(gSettingsDoc, rule, "SettingsAreActive") == 1);
    hb_DlgSetChecked(dialog, AS_RESTRICT, restrict);
    hb_DlgSetChecked(dialog, AS_DEFAULTS_REAL,
                     hb_GetAttributeInt(gSettingsDoc, rule, "MakeDefaultsReal") == 1);
    bool replace = hb_GetAttributeInt(gSettingsDoc, rule, "DefaultsHandling") == 2;
    hb_DlgCheck(dialog, replace ? AS_DEFAULTS_REPLACE : AS_DEFAULTS_ADD);
  } else {
    // No rule: show nothing of the one that was there before.
    for (IntT item : {AS_ELEMENTS, AS_VALUES, AS_CHOICES}) hb_DlgClearList(dialog, item);
  }
  hb_StringsFree(&names);
  setSensitivity();
  return 1;
}

/*
 * Add a rule (kind 1: asked for by the attribute's name, for every element),
 * a value to auto-populate (2) or a choice (3) to the selected rule, and select
 * it. Nothing for a cancelled or empty answer; an answer the list holds already
 * is refused with a message. An answer that names its elements ("width (para)")
 * keeps them: the list added after it is never read.
 */
void AttrSettingsAddItem(IntT kind, ConStringT prompt) {
  if (!gAttrSettingsDlg || !gSettingsDoc) return;
  F_ObjHandleT rule = kind == ATTR_SETTINGS_RULES ? 0 : selectedRule();
  if (kind != ATTR_SETTINGS_RULES && !rule) return;
  StringT text = kind == ATTR_SETTINGS_RULES ? askRuleName(prompt) : askValue(prompt, "Value", "{New value}");
  if (hb_StrIsEmpty(text)) {
    hb_StrFree(&text);
    return;
  }
  IntT list = listOf(kind);
  if (listHolds(list, text)) {
    PluginAlert("The item you entered already exists.");
    hb_StrFree(&text);
    return;
  }
  if (kind == ATTR_SETTINGS_RULES) {
    F_ObjHandleT made = hb_NewElementAt(gSettingsDoc, ruleContainer(), "Attribute", hb_END_OF_BRANCH);
    if (made) hb_SetAttributeValue(gSettingsDoc, made, "Name", text);
  } else {
    hb_AddAttributeValueUpTo(gSettingsDoc, rule, attributeOf(kind), text, -1);
    hb_DlgSetState(gAttrSettingsDlg, kind == ATTR_SETTINGS_VALUES ? AS_CHOICES : AS_VALUES, -1);
  }
  hb_StrFree(&text);
  AttrSettingsRefresh();
  F_StringsT labels = labelsOf(list);
  hb_DlgSetState(gAttrSettingsDlg, list, static_cast<IntT>(labels.len) - 1);
  hb_StringsFree(&labels);
  AttrSettingsRefresh();
}

/*
 * Delete the selected rule (kind 1), or every copy of the selected value (2)
 * or choice (3) from the selected rule, without asking. Nothing without a
 * selection.
 */
void AttrSettingsDeleteItem(IntT kind) {
  if (!gAttrSettingsDlg || !gSettingsDoc) return;
  F_ObjHandleT rule = selectedRule();
  IntT list = listOf(kind);
  IntT index = selection(list);
  if (!rule || index < 0) return;
  if (kind == ATTR_SETTINGS_RULES) {
    F_ApiDelete(gSettingsDoc, rule);
  } else {
    StringT text = hb_DlgGetSelectedLabel(gAttrSettingsDlg, list, "");
    hb_RemoveAttributeValue(gSettingsDoc, rule, attributeOf(kind), text);
    hb_StrFree(&text);
  }
  AttrSettingsRefresh();
}

/*
 * Let the user edit the selected value (kind 2) or choice (3) of the selected
 * rule in the drop-down dialog. A new text the list does not hold replaces the
 * entry in the rule; one it holds elsewhere is refused with a message. Returns
 * the entry's index when it was replaced, left unchanged by Cancel or emptied;
 * -1 when nothing (or an empty entry) was selected or the text was refused or
 * unchanged.
 */
IntT AttrSettingsEditValue(IntT kind) {
  if (!gAttrSettingsDlg || !gSettingsDoc) return -1;
  F_ObjHandleT rule = selectedRule();
  IntT list = listOf(kind);
  IntT index = selection(list);
  if (!rule || index < 0) return -1;
  F_StringsT labels = labelsOf(list);
  ConStringT entry = labels.val[index];
  if (hb_StrIsEmpty(entry)) {  // empty or the settings' error text
    hb_StringsFree(&labels);
    return -1;
  }
  StringT text = askValue("Edit Value", "New value?", entry);
  IntT result = index;
  if (!hb_StrIsEmpty(text)) {
    IntT at = hb_StringsIndexOf(&labels, text, 1);
    if (at < 0) {
      hb_StrSet(&labels.val[index], text);
      hb_DlgSetLabels(gAttrSettingsDlg, list, &labels);
      hb_SetAttributeValues(gSettingsDoc, rule, attributeOf(kind), -1, &labels, 0);
    } else {
      if (at != index) PluginAlert("This item, as edited, is already in the list.");
      result = -1;
    }
  }
  hb_StrFree(&text);
  hb_StringsFree(&labels);
  return result;
}

/*
 * Let the user edit the selected rule's elements in the list editor and rename
 * the rule after them: each entry trimmed, empty ones dropped, no entry meaning
 * every element, and the entry for every element dropped from a list of two or
 * more. Nothing when the list editor is cancelled.
 */
void AttrSettingsEditElements(void) {
  if (!gAttrSettingsDlg || !gSettingsDoc) return;
  F_ObjHandleT rule = selectedRule();
  if (!rule) return;
  F_StringsT labels = labelsOf(AS_ELEMENTS);
  hb_gDialogConfirmed = 0;
  IntT ok = hb_StringListEditorDialog(HB_DLG_LIST_EDITOR, "Applicable Elements", &labels, -1,
                                      HB_DLG_SIZE_NORMAL, 0, HB_NO_TRANSLATION_TABLE);
  hb_StringsFree(&labels);
  if (!ok) return;
  F_StringsT elements = hb_gResultList;
  hb_gResultList = {0, nullptr};
  hb_StringsTrim(&elements);
  hb_StringsRemoveBlank(&elements, 1);
  if (elements.len == 0) hb_StringsAppend(&elements, ATTR_RULE_ALL_ELEMENTS);
  if (elements.len >= 2) hb_StringsRemoveValue(&elements, ATTR_RULE_ALL_ELEMENTS, 0, 0);
  StringT name = nullptr;
  hb_GetAttributeValue(gSettingsDoc, rule, "Name", &name);
  F_StringsT old = {0, nullptr};
  StringT attribute = ParseAttrRuleName(name, &old);
  StringT renamed = ComposeAttrRuleName(attribute, &elements);
  hb_SetAttributeValue(gSettingsDoc, rule, "Name", renamed);
  hb_StrFree(&renamed);
  hb_StrFree(&attribute);
  hb_StrFree(&name);
  hb_StringsFree(&old);
  hb_StringsFree(&elements);
  AttrSettingsRefresh();
}

/* Write the dialog's flags into the selected rule: active (8), restricted from
 * the editor (27), defaults made real (22) and how defaults combine (23 on:
 * added, else replacing). Nothing without a selected rule. */
void AttrSettingsSaveFlags(void) {
  if (!gAttrSettingsDlg || !gSettingsDoc) return;
  F_ObjHandleT dialog = gAttrSettingsDlg;
  F_ObjHandleT rule = selectedRule();
  if (rule) {
    hb_SetAttributeInt(gSettingsDoc, rule, "SettingsAreActive", hb_DlgIsChecked(dialog, AS_ACTIVE) ? 1 : 0);
    hb_SetAttributeInt(gSettingsDoc, rule, "RestrictFromEditor",
                       hb_DlgIsChecked(dialog, AS_RESTRICT) ? 1 : 0);
    hb_SetAttributeInt(gSettingsDoc, rule, "MakeDefaultsReal",
                       hb_DlgIsChecked(dialog, AS_DEFAULTS_REAL) ? 1 : 0);
    hb_SetAttributeInt(gSettingsDoc, rule, "DefaultsHandling", hb_DlgIsOn(dialog, AS_DEFAULTS_ADD) ? 1 : 2);
  }
  AttrSettingsRefresh();
}

/*
 * Move the selected rule (kind 1), or the selected rule's selected value (2)
 * or choice (3), one place up (direction 1) or down (2), and keep it selected.
 * Nothing unless `dialog` is the open Attribute Settings dialog with its
 * settings document, an entry is selected, and it is not already first (up)
 * or last (down).
 */
void AttrSettingsMoveItem(F_ObjHandleT dialog, IntT kind, IntT direction) {
  if (!dialog || dialog != gAttrSettingsDlg || !gSettingsDoc) return;
  IntT list = listOf(kind);
  IntT index = selection(list);
  F_StringsT labels = labelsOf(list);
  IntT target = direction == ATTR_SETTINGS_UP ? index - 1 : index + 1;
  F_ObjHandleT rule = selectedRule();
  if (index < 0 || target < 0 || static_cast<UIntT>(target) >= labels.len || !rule) {
    hb_StringsFree(&labels);
    return;
  }
  bool moved = true;
  if (kind == ATTR_SETTINGS_RULES) {
    moved = moveRule(rule, direction);
  } else {
    hb_StringsSwap(&labels, index, target);
    hb_SetAttributeValues(gSettingsDoc, rule, attributeOf(kind), -1, &labels, 0);
  }
  hb_StringsFree(&labels);
  if (moved) hb_DlgSetState(dialog, list, target);
  AttrSettingsRefresh();
}

/*
 * Confirm Attribute Settings: read the rules of the settings document into
 * gAttrRules, then save and close the document. A save that fails is reported
 * by CloseSettingsDoc (once); the rules read stay in use for this session.
 * Nothing without the dialog: there is nothing to confirm.
 */
void AttrSettingsOK(void) {
  if (!gAttrSettingsDlg || !gSettingsDoc) return;
  ReadAttrSettings(gSettingsDoc);
  CloseSettingsDoc(1);
}

/* Cancel Attribute Settings (also its close box): close the settings document
 * unsaved, dropping every change made in the dialog; gAttrRules stays as it was. */
void AttrSettingsCancel(void) { CloseSettingsDoc(0); }
