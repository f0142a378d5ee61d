/*
 * The Attribute Settings dialog (command 11): the attribute rules edited in
 * place in the settings document, which stays open hidden while the dialog is
 * up. OK saves it and reads the rules again; Cancel drops every change.
 */
#ifndef BK_ATTRSETTINGS_H
#define BK_ATTRSETTINGS_H

#include <fdk/fdk.h>

/* The dialog resource. */
#define BK_ATTRIBUTE_SETTINGS_RESOURCE "bk_AttributeSettings"

/* The items the plug-in reads, writes or answers (the others are frames and labels). */
enum {
  AS_RULES = 3,             /* list: the rule names, in rule order */
  AS_ADD_RULE = 4,          /* button: a new rule */
  AS_DELETE_RULE = 5,       /* button: delete the selected rule */
  AS_RULE_UP = 6,           /* button: move the selected rule up */
  AS_RULE_DOWN = 7,         /* button: move it down */
  AS_ACTIVE = 8,            /* check box: SettingsAreActive */
  AS_ELEMENTS = 11,         /* list: the rule's elements (a double click edits them) */
  AS_EDIT_ELEMENTS = 12,    /* button: edit the rule's elements */
  AS_VALUES = 16,           /* list: AutoPopulateValues (a double click edits one) */
  AS_ADD_VALUE = 17,        /* button */
  AS_EDIT_VALUE = 18,       /* button */
  AS_DELETE_VALUE = 19,     /* button */
  AS_VALUE_UP = 20,         /* button */
  AS_VALUE_DOWN = 21,       /* button */
  AS_DEFAULTS_REAL = 22,    /* check box: MakeDefaultsReal */
  AS_DEFAULTS_ADD = 23,     /* radio: DefaultsHandling 1 */
  AS_DEFAULTS_REPLACE = 24, /* radio: DefaultsHandling 2 */
  AS_RESTRICT = 27,         /* check box: RestrictFromEditor */
  AS_CHOICES = 30,          /* list: Choices (a double click edits one) */
  AS_ADD_CHOICE = 31,       /* button */
  AS_EDIT_CHOICE = 32,      /* button */
  AS_DELETE_CHOICE = 33,    /* button */
  AS_CHOICE_UP = 34,        /* button */
  AS_CHOICE_DOWN = 35,      /* button */
  AS_PREVIEW = 36,          /* label: the selected value or choice, expanded */
  AS_OK = 37,               /* button */
  AS_CANCEL = 38            /* button */
};

/* What an add, delete, edit or move works on. */
typedef enum {
  ATTR_SETTINGS_RULES = 1,  /* the rules (list 3) */
  ATTR_SETTINGS_VALUES = 2, /* the selected rule's values to auto-populate (list 16) */
  ATTR_SETTINGS_CHOICES = 3 /* the selected rule's choices (list 30) */
} AttrSettingsKindT;

/* Which way a move goes. */
typedef enum { ATTR_SETTINGS_UP = 1, ATTR_SETTINGS_DOWN = 2 } AttrSettingsDirectionT;

void AttrSettingsOpen(void);
IntT AttrSettingsRefresh(void);
void AttrSettingsAddItem(IntT kind, ConStringT prompt);
void AttrSettingsDeleteItem(IntT kind);
IntT AttrSettingsEditValue(IntT kind);
void AttrSettingsEditElements(void);
void AttrSettingsSaveFlags(void);
void AttrSettingsMoveItem(F_ObjHandleT dialog, IntT kind, IntT direction);
void AttrSettingsOK(void);
void AttrSettingsCancel(void);

#endif /* BK_ATTRSETTINGS_H */
