/*
 * The modal attribute editor: the plug-in's own dialog for the attribute
 * values of one element. It works on a copy (gEditorParms) and writes the
 * element only on OK, after the EDD checks; deleting an attribute the EDD does
 * not declare takes effect at once. It never touches the settings document:
 * "Disable this editor" lasts until the next start.
 */
#include "bk_attreditor.h"

#include "bk_attrrules.h"
#include "bk_dialogs.h"
#include "bk_messages.h"
#include "bk_settings.h"
#include "hb_dialogs.h"
#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_messages.h"
#include "hb_strings.h"
#include "hb_translate.h"

AttrParmsT gEditorParms = {0, 0, 0, 0, nullptr};
F_ObjHandleT gDeleteAttrDlg = 0;

namespace {

const char kCriticalDialogError[] =
    "A critical error occurred opening the dialog box. Please contact Harbrook.";
const char kNothingToEdit[] =
    "This element has no editable attributes. Any attributes that appear in the Structure View are either "
    "read-only or restricted from the Bramble Kit attribute editor.\n\nCannot continue.";
/* The fixed first entry of the choices pop-up. */
const char kPlaceholder[] = "Placeholder";

/* Return a new text of three parts. The caller frees it with hb_StrFree. */
StringT labelOf(ConStringT a, ConStringT b, ConStringT c) {
  StringT text = hb_StrNew(a);
  hb_StrAppendParts(&text, b, c, nullptr, nullptr, nullptr);
  return text;
}

/* Return the selected attribute's index in gEditorParms, or -1. */
IntT selectedAttr() {
  IntT i = hb_DlgGetState(gEditorDlg, ED_NAMES);
  return i >= 0 && static_cast<UIntT>(i) < gEditorParms.count ? i : -1;
}

/* Return the selected attribute's record, or nullptr. */
AttrParmT *selectedParm() {
  IntT i = selectedAttr();
  return i < 0 ? nullptr : &gEditorParms.items[i];
}

/* Return a selection clamped to a list of `count` entries: none becomes the
 * first, past the end the last; -1 for an empty list. */
IntT clampSelection(IntT selection, UIntT count) {
  if (count == 0) return -1;
  if (selection < 0) return 0;
  return static_cast<UIntT>(selection) >= count ? static_cast<IntT>(count) - 1 : selection;
}

/* Tell whether the element's definition declares an attribute of this name. */
bool declared(ConStringT name) {
  F_ObjHandleT doc = gEditorParms.docId;
  F_AttributeDefsT defs = F_ApiGetAttributeDefs(doc, F_ApiGetId(doc, gEditorParms.elemId, FP_ElementDef));
  bool found = false;
  for (UIntT i = 0; i < defs.len && !found; ++i) found = F_StrCmp(defs.val[i].name, name) == 0;
  F_ApiDeallocateAttributeDefs(&defs);
  return found;
}

/* Set items 6 to 11 sensitive or not. */
void enableValueItems(bool on) {
  for (IntT item = ED_ADD_LABEL; item <= ED_VALUES; ++item) {
    if (on)
      hb_DlgEnable(gEditorDlg, item);
    else
      hb_DlgDisable(gEditorDlg, item);
  }
}

/*
 * Append one item for an attribute of the element to gEditorParms: a copy of
 * its values and the choices from the rules and, for a Choice attribute, the
 * EDD's in front of them (reversed). Does nothing for a read-only attribute or
 * one an active rule restricts.
 */
void appendParm(F_ObjHandleT doc, F_ObjHandleT elem, const F_AttributeT &attr) {
  hb_DebugPrompt2("PopulateParms - Get attr def:", attr.name);
  F_AttributeDefT def{};
  IntT hasDef = hb_GetAttributeDef(doc, elem, attr.name, &def);
  bool excluded = hasDef && def.readOnly >= 1 && def.readOnly <= 3;
  IntT rule = hasDef && !excluded ? FindAttrRule(&gAttrRules, doc, elem, attr.name) : -1;
  if (rule >= 0 && gAttrRules.items[rule].restrict == 1 && gAttrRules.items[rule].active == 1)
    excluded = true;
  if (!excluded) {
    hb_DebugPrompt2("PopulateParms - Reallocate for:", attr.name);
    auto *grown = static_cast<AttrParmT *>(
        F_Realloc(gEditorParms.items, static_cast<UIntT>((gEditorParms.count + 1) * sizeof(AttrParmT)), 0));
    if (grown) {
      gEditorParms.items = grown;
      AttrParmT &p = grown[gEditorParms.count++];
      p = AttrParmT{};
      hb_DebugPrompt2("PopulateParms - Copy name for:", attr.name);
      p.name = hb_StrNew(attr.name);
      hb_DebugPrompt2("PopulateParms - Copy values for:", attr.name);
      p.values = F_ApiCopyStrings(&attr.values);
      hb_DebugPrompt2("PopulateParms - Copy choices for:", attr.name);
      hb_StringsInit(&p.choices, 0, 0);
      if (rule >= 0 && gAttrRules.items[rule].active == 1)
        GetAttrSettingValues(doc, elem, attr.name, &p.choices, ATTR_RULE_CHOICES);
      hb_DebugPrompt2("PopulateParms - Check EDD choices for:", attr.name);
      if (hasDef && def.attrType == FV_AttrChoice)
        for (UIntT c = 0; c < def.choices.len; ++c) hb_StringsPrepend(&p.choices, def.choices.val[c]);
    }
  }
  hb_DebugPrompt2("PopulateParms - Deallocate attr def for:", attr.name);
  if (hasDef) F_ApiDeallocateAttributeDef(&def);
}

}  // namespace

/*
 * Remove item `index` of a parameter list, keeping its element and the order of
 * the others. An index outside 0 to count-1 changes nothing.
 */
void AttrParmsRemoveAt(IntT index, AttrParmsT *parms) {
  if (!parms || index < 0 || static_cast<UIntT>(index) >= parms->count) return;
  AttrParmT &gone = parms->items[index];
  hb_StrFree(&gone.name);
  F_ApiDeallocateStrings(&gone.values);
  F_ApiDeallocateStrings(&gone.choices);
  for (UIntT i = static_cast<UIntT>(index); i + 1 < parms->count; ++i) parms->items[i] = parms->items[i + 1];
  --parms->count;
}

/*
 * Fill gEditorParms with the element's editable attributes, in the order of
 * its attribute list. Returns 1 when at least one is editable, else 0 (the
 * record is then empty). hb_gError: 0, 200 without document or element, 213
 * when the element has no attributes. The previous content must have been freed.
 */
IntT PopulateParms(F_ObjHandleT doc, F_ObjHandleT elem) {
  hb_gError = hb_ERR_NONE;
  gEditorParms = AttrParmsT{0, 0, doc, elem, nullptr};
  if (!doc || !elem) {
    hb_gError = hb_ERR_NO_DOC;
    return 0;
  }
  hb_DebugPrompt1("PopulateParms - Get attrs");
  F_AttributesT attrs = F_ApiGetAttributes(doc, elem);
  if (attrs.len == 0) {
    F_ApiDeallocateAttributes(&attrs);
    hb_gError = hb_ERR_NO_ATTRIBUTES;
    return 0;
  }
  hb_DebugPrompt1("PopulateParms - allocate");
  for (UIntT i = 0; i < attrs.len; ++i) appendParm(doc, elem, attrs.val[i]);
  hb_DebugPrompt1("PopulateParms - deallocate attrs");
  F_ApiDeallocateAttributes(&attrs);
  hb_gError = hb_ERR_NONE;
  gEditorParms.allocated = 1;  // owned from here on, so freeing releases what was appended
  if (gEditorParms.count == 0) {
    FreeAttrSettings(&gEditorParms);
    return 0;
  }
  return 1;
}

/*
 * Fill the editor from gEditorParms: the names, the selected attribute's
 * choices and values, the selections kept within their lists, the invalid
 * attribute mark and Delete..., and the value items usable only with an
 * attribute selected. With `resetEntry` 1 a value to add that is not one of
 * the choices becomes the first choice (or empty).
 */
void RefreshEditor(IntT resetEntry) {
  F_ObjHandleT dlg = gEditorDlg;
  F_StringsT names{0, nullptr};
  hb_StringsInit(&names, 0, 0);
  for (UIntT i = 0; i < gEditorParms.count; ++i) hb_StringsAppend(&names, gEditorParms.items[i].name);
  IntT attrSel = hb_DlgGetState(dlg, ED_NAMES), valueSel = hb_DlgGetState(dlg, ED_VALUES);
  hb_DlgSetLabels(dlg, ED_NAMES, &names);
  F_ApiDeallocateStrings(&names);
  attrSel = clampSelection(attrSel, gEditorParms.count);
  hb_DlgSetState(dlg, ED_NAMES, attrSel);

  F_StringsT choices{0, nullptr};
  hb_StringsInit(&choices, 0, 0);
  hb_StringsAppend(&choices, kPlaceholder);
  AttrParmT *p = attrSel >= 0 ? &gEditorParms.items[attrSel] : nullptr;
  if (!p) {
    hb_DlgClearList(dlg, ED_VALUES);
    hb_DlgSetText(dlg, ED_ENTRY, "", HB_NO_TRANSLATION_TABLE);
  } else {
    hb_StringsRemoveValue(&p->choices, "", 0, 1);
    hb_StringsAppendList(&choices, &p->choices, 1, 0);
    hb_DlgSetLabels(dlg, ED_VALUES, &p->values);
    if (resetEntry) {
      StringT entry = hb_DlgGetText(dlg, ED_ENTRY, HB_NO_TRANSLATION_TABLE);
      if (hb_StringsIndexOf(&p->choices, entry, 1) < 0)
        hb_DlgSetText(dlg, ED_ENTRY, p->choices.len ? p->choices.val[0] : "", HB_NO_TRANSLATION_TABLE);
      hb_StrFree(&entry);
    }
  }
  hb_DlgSetLabels(dlg, ED_CHOICES, &choices);
  F_ApiDeallocateStrings(&choices);
  valueSel = p ? clampSelection(valueSel, p->values.len) : -1;
  hb_DlgSetState(dlg, ED_VALUES, valueSel);

  bool invalid = p && !declared(p->name);
  if (invalid) {
    hb_DlgEnable(dlg, ED_DELETE_ATTR);
    hb_DlgShow(dlg, ED_INVALID);
  } else {
    hb_DlgDisable(dlg, ED_DELETE_ATTR);
    hb_DlgHide(dlg, ED_INVALID);
  }
  enableValueItems(p != nullptr);
}

/* Fill the editor for the first time: the first attribute selected, its first
 * choice as the value to add and its first value selected, the disable check
 * box off. */
void InitializeEditor(void) {
  RefreshEditor(1);
  hb_DlgSetState(gEditorDlg, ED_NAMES, gEditorParms.count ? 0 : -1);
  RefreshEditor(1);
  AttrParmT *p = selectedParm();
  if (p && p->choices.len) {
    hb_DlgSetText(gEditorDlg, ED_ENTRY, p->choices.val[0], HB_NO_TRANSLATION_TABLE);
    hb_DlgSetState(gEditorDlg, ED_VALUES, p->values.len ? 0 : -1);
  } else {
    hb_DlgSetText(gEditorDlg, ED_ENTRY, "", HB_NO_TRANSLATION_TABLE);
    hb_DlgSetState(gEditorDlg, ED_VALUES, -1);
  }
  hb_DlgSetChecked(gEditorDlg, ED_DISABLE, 0);
}

/* Add the value to add (without its leading spaces; a tab stays) to the
 * selected attribute unless it is empty or there already (letter case counts),
 * and select it. */
void EditorAddValue(void) {
  AttrParmT *p = selectedParm();
  StringT text = hb_DlgGetText(gEditorDlg, ED_ENTRY, HB_NO_TRANSLATION_TABLE);
  IntT start = 0;
  while (text && text[start] == ' ') ++start;
  if (p && text && text[start] && hb_StringsIndexOf(&p->values, text + start, 1) < 0) {
    hb_StringsAppend(&p->values, text + start);
    RefreshEditor(1);
    hb_DlgSetState(gEditorDlg, ED_VALUES, static_cast<IntT>(p->values.len) - 1);
  }
  hb_StrFree(&text);
}

/* Remove every copy of the selected value (letter case counts) from the
 * selected attribute. */
void EditorDeleteValue(void) {
  AttrParmT *p = selectedParm();
  IntT v = hb_DlgGetState(gEditorDlg, ED_VALUES);
  if (!p || v < 0 || static_cast<UIntT>(v) >= p->values.len) return;
  StringT value = hb_StrNew(p->values.val[v]);
  hb_StringsRemoveValue(&p->values, value, 0, 1);
  hb_StrFree(&value);
  RefreshEditor(0);
}

/* Empty the selected attribute's values; nothing without a selected attribute. */
void EditorDeleteAllValues(void) {
  AttrParmT *p = selectedParm();
  if (!p) return;
  hb_StringsInit(&p->values, 0, 1);
  RefreshEditor(0);
}

/*
 * Edit the selected value in the drop-down dialog, offering the attribute's
 * choices. Returns the value's index when the user gave a new value (it
 * replaces the old one) or cancelled; -1 when nothing was selected or the
 * entry is empty or already among the values.
 */
IntT EditorEditValue(void) {
  AttrParmT *p = selectedParm();
  IntT v = hb_DlgGetState(gEditorDlg, ED_VALUES);
  if (!p || v < 0 || static_cast<UIntT>(v) >= p->values.len || hb_StrIsEmpty(p->values.val[v])) return -1;
  if (!hb_DropDownDialog(HB_DLG_DROP_DOWN, "Edit Value", "New value?", p->values.val[v], &p->choices,
                         HB_DLG_SIZE_WIDE, HB_NO_TRANSLATION_TABLE, 0))
    return v;
  StringT entry = hb_DlgGetEnteredText(0);
  IntT result = -1;
  if (!hb_StrIsEmpty(entry) && hb_StringsIndexOf(&p->values, entry, 1) < 0) {
    hb_StrSet(&p->values.val[v], entry);
    hb_DlgSetLabels(gEditorDlg, ED_VALUES, &p->values);
    result = v;
  }
  hb_StrFree(&entry);
  return result;
}

/*
 * Delete the selected attribute (one the EDD does not declare) from this
 * element, every element of its definition or wherever it is invalid, as the
 * user chooses, and drop it from the editor. The deletion is made at once:
 * Cancel in the editor does not undo it. A delete dialog that cannot be opened
 * shows the critical-error message and sets hb_gAbort, which stays set.
 */
void EditorDeleteAttribute(void) {
  IntT index = selectedAttr();
  if (index < 0) return;
  gDeleteAttrDlg = F_ApiOpenResource(FO_DialogResource, BK_DELETE_ATTR_RESOURCE);
  if (!gDeleteAttrDlg) {
    PluginAlert(kCriticalDialogError);
    hb_gAbort = 1;
    return;
  }
  StringT name = hb_StrNew(gEditorParms.items[index].name);
  StringT tag = F_ApiGetString(gEditorParms.docId,
                               F_ApiGetId(gEditorParms.docId, gEditorParms.elemId, FP_ElementDef), FP_Name);
  StringT label = labelOf("Delete \"", name, "\" attribute on:");
  hb_DlgSetLabel(gDeleteAttrDlg, DA_QUESTION, label, HB_NO_TRANSLATION_TABLE);
  hb_StrFree(&label);
  label = labelOf("All \"", tag, "\" elements");
  hb_DlgSetLabel(gDeleteAttrDlg, DA_ALL_OF_TAG, label, HB_NO_TRANSLATION_TABLE);
  hb_StrFree(&label);
  label = labelOf("All elements with an invalid \"", name, "\" attribute");
  hb_DlgSetLabel(gDeleteAttrDlg, DA_ALL_INVALID, label, HB_NO_TRANSLATION_TABLE);
  hb_StrFree(&label);
  hb_gDialogConfirmed = 0;
  F_ApiModalDialog(BK_DLG_DELETE_ATTRIBUTE, gDeleteAttrDlg);
  if (hb_gDialogConfirmed) {
    F_ObjHandleT doc = gEditorParms.docId, elem = gEditorParms.elemId;
    if (hb_DlgIsOn(gDeleteAttrDlg, DA_THIS_ELEMENT))
      fdk_DeleteAttribute(doc, name, FV_DeleteAttrOnElement, elem);
    if (hb_DlgIsOn(gDeleteAttrDlg, DA_ALL_OF_TAG))
      fdk_DeleteAttribute(doc, name, FV_DeleteAttrOnElementDef, F_ApiGetId(doc, elem, FP_ElementDef));
    if (hb_DlgIsOn(gDeleteAttrDlg, DA_ALL_INVALID))
      fdk_DeleteAttribute(doc, name, FV_DeleteAttrWhereInvalid, 0);
    AttrParmsRemoveAt(index, &gEditorParms);
    RefreshEditor(1);
  }
  gDeleteAttrDlg = hb_DlgCloseIfOpen(gDeleteAttrDlg);
  hb_StrFree(&name);
  hb_StrFree(&tag);
}

/*
 * Write the edited values to the element: every attribute of the element that
 * the editor lists gets the editor's values once they pass the EDD checks.
 * When the user declines one, nothing is written and the editor stays open
 * (F_ApiReturnValue(FR_DialogStayUp)). With gShowPopulatedAfterSet the element
 * then shows its populated and required attributes.
 */
void EditorApply(void) {
  F_ObjHandleT doc = gEditorParms.docId, elem = gEditorParms.elemId;
  F_AttributesT attrs = F_ApiGetAttributes(doc, elem);
  for (UIntT i = 0; i < attrs.len; ++i) {
    IntT k = FindAttrRule(&gEditorParms, doc, elem, attrs.val[i].name);
    if (k < 0) continue;
    if (!EditorValidateAgainstEdd(doc, elem, &attrs, static_cast<IntT>(i), &gEditorParms.items[k].values)) {
      F_ApiDeallocateAttributes(&attrs);
      F_ApiReturnValue(FR_DialogStayUp);
      return;
    }
    F_ApiDeallocateStrings(&attrs.val[i].values);
    attrs.val[i].values = F_ApiCopyStrings(&gEditorParms.items[k].values);
  }
  F_ApiSetAttributes(doc, elem, &attrs);
  F_ApiDeallocateAttributes(&attrs);
  if (gShowPopulatedAfterSet == 1) F_ApiSetInt(doc, elem, FP_AttrDisplay, FV_AttrDisplayPopulatedRequired);
}

/*
 * Show the editor for an element's editable attributes and return 1 once it
 * closed (OK or Cancel is in hb_gDialogConfirmed); 0 when it was not shown: no
 * document or element, nothing to edit (with `report` 1 the user is told), or
 * a resource that cannot be opened (the critical-error message; hb_gAbort is
 * set, as by every dialog that cannot be opened, also the delete dialog's). The
 * dialog is released on every path. "Disable this editor" switches the editor
 * off until the next start.
 */
IntT LaunchEditor(F_ObjHandleT doc, F_ObjHandleT elem, IntT report) {
  if (!doc || !elem) return 0;
  F_AttributesT attrs = F_ApiGetAttributes(doc, elem);
  UIntT count = attrs.len;
  F_ApiDeallocateAttributes(&attrs);
  if (count == 0) return 0;
  hb_DebugPrompt1("Free structure - allocate");
  FreeAttrSettings(&gEditorParms);
  hb_DebugPrompt1("LaunchEditor - populate editor parms");
  if (!PopulateParms(doc, elem)) {
    if (report) PluginAlert(kNothingToEdit);
    return 0;
  }
  gEditorDlg = F_ApiOpenResource(FO_DialogResource, BK_EDITOR_RESOURCE);
  if (!gEditorDlg) {
    PluginAlert(kCriticalDialogError);
    hb_gAbort = 1;
    FreeAttrSettings(&gEditorParms);
    return 0;
  }
  gEditorParms.allocated = 1;
  hb_DebugPrompt1("LaunchEditor - initialize editor");
  InitializeEditor();
  hb_DebugPrompt1("LaunchEditor - refresh editor");
  RefreshEditor(1);
  hb_DebugPrompt1("LaunchEditor - modal dialog");
  hb_gDialogConfirmed = 0;
  F_ApiModalDialog(BK_DLG_EDITOR, gEditorDlg);
  hb_DebugPrompt1("LaunchEditor - deallocate struct 2");
  FreeAttrSettings(&gEditorParms);
  hb_DebugPrompt1("LaunchEditor - get check box");
  if (hb_DlgIsChecked(gEditorDlg, ED_DISABLE)) gCustomEditorEnabled = 0;
  gEditorDlg = hb_DlgCloseIfOpen(gEditorDlg);
  return 1;
}
