/*
 * Settings kept in a structured document (see hb_settings.h). The group element
 * of a setting is the first element of the "Main" flow, in document order, with
 * the group's tag (exactly) and an attribute of the setting's name.
 */
#include "hb_settings.h"

#include <string>

#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"

namespace {

F_ObjHandleT groupElement(F_ObjHandleT doc, ConStringT group, ConStringT name) {
  if (!doc || hb_StrIsEmpty(group) || hb_StrIsEmpty(name)) return 0;
  return hb_FindElement(doc, 0, group, name, "*", "Main");
}

}  // namespace

/*
 * Read a setting of `kind`. Booleans read 1 for exactly "True"; integers the
 * leading number; tri-states 3 for "Never", 2 for "Once", else 1. A string goes
 * to *text (a new copy; the sentinel when missing or empty) and a list to
 * hb_gResultList (its old contents released); both return 0. A missing group
 * reads 0 and leaves hb_gResultList alone.
 */
IntT hb_GetSetting(F_ObjHandleT doc, ConStringT group, ConStringT name, StringT *text, IntT kind) {
  F_ObjHandleT element = groupElement(doc, group, name);
  if (!element) {
    if (kind == hb_SETTING_STRING && text) *text = hb_StrNew(HB_ERROR_SENTINEL);
    return 0;
  }
  StringT value = nullptr;
  hb_GetAttributeValue(doc, element, name, &value);
  IntT result = 0;
  switch (kind) {
    case hb_SETTING_BOOL:
      result = hb_StrEqual(value, "True") ? 1 : 0;
      break;
    case hb_SETTING_INT:
      result = F_StrAlphaToInt(value ? value : "");
      break;
    case hb_SETTING_STRING:
      if (text) *text = hb_StrNew(hb_StrIsEmpty(value) ? HB_ERROR_SENTINEL : value);
      break;
    case hb_SETTING_TRISTATE:
      result = hb_StrEqual(value, "Never") ? 3 : hb_StrEqual(value, "Once") ? 2 : 1;
      break;
    case hb_SETTING_LIST:
      hb_StringsFree(&hb_gResultList);
      hb_gResultList = hb_GetAttributeValues(doc, element, name, -1, 0, 0);
      break;
    default:
      break;
  }
  hb_StrFree(&value);
  return result;
}

/*
 * Write a setting of `kind`: booleans "True" for 1 and "False" otherwise;
 * integers as decimal text; strings as given; tri-states "Never" for 0, "Once"
 * for 2, "Always" otherwise; lists from hb_gResultList, one value per entry.
 * Nothing happens when the group is missing or the kind unknown.
 */
void hb_SetSetting(F_ObjHandleT doc, ConStringT group, ConStringT name, IntT number, ConStringT text,
                   IntT kind) {
  F_ObjHandleT element = groupElement(doc, group, name);
  if (!element) return;
  std::string value;
  switch (kind) {
    case hb_SETTING_BOOL:
      value = number == 1 ? "True" : "False";
      break;
    case hb_SETTING_INT:
      value = std::to_string(number);
      break;
    case hb_SETTING_STRING:
      value = text ? text : "";
      break;
    case hb_SETTING_TRISTATE:
      value = number == 0 ? "Never" : number == 2 ? "Once" : "Always";
      break;
    case hb_SETTING_LIST:
      hb_SetAttributeValues(doc, element, name, -1, &hb_gResultList, 0);
      return;
    default:
      return;
  }
  hb_SetAttributeValue(doc, element, name, value.c_str());
}

/*
 * Copy the values of the group's attribute `name` into *values and return 1; 0
 * (and *values untouched) when the group or the attribute is missing.
 */
IntT hb_GetSettingValues(F_ObjHandleT doc, ConStringT group, ConStringT name, F_StringsT *values) {
  F_ObjHandleT element = groupElement(doc, group, name);
  if (!element || !values) return 0;
  F_AttributesT attrs = F_ApiGetAttributes(doc, element);
  IntT index = hb_AttributesFind(&attrs, name, 1);
  if (index >= 0) *values = F_ApiCopyStrings(&attrs.val[index].values);
  F_ApiDeallocateAttributes(&attrs);
  return index >= 0 ? 1 : 0;
}
