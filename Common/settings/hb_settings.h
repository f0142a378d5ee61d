/*
 * Settings kept in a structured document: a setting is one attribute of a group
 * element, read and written by the group's tag, the attribute's name and the kind
 * of value. The routines never open, save or close the document, never create
 * elements or attributes and never show a message.
 */
#ifndef HB_SETTINGS_H
#define HB_SETTINGS_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* The kinds of setting: how the attribute's text is read and written. */
typedef enum {
  hb_SETTING_BOOL = 1,     /* "True" or "False" */
  hb_SETTING_INT = 2,      /* a decimal number */
  hb_SETTING_STRING = 3,   /* the text itself; missing or empty reads as the sentinel */
  hb_SETTING_TRISTATE = 4, /* "Never" (reads 3), "Once" (2), "Always" (1) */
  hb_SETTING_LIST = 5      /* one value per entry, through hb_gResultList */
} hb_SettingKindT;

IntT hb_GetSetting(F_ObjHandleT doc, ConStringT group, ConStringT name, StringT *text, IntT kind);
void hb_SetSetting(F_ObjHandleT doc, ConStringT group, ConStringT name, IntT number, ConStringT text,
                   IntT kind);
IntT hb_GetSettingValues(F_ObjHandleT doc, ConStringT group, ConStringT name, F_StringsT *values);

#endif /* HB_SETTINGS_H */
