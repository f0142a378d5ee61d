/*
 * The attribute rules: the records the attribute tools share, the rules read
 * from the settings document into gAttrRules, rule names, and the lookups by
 * which every attribute tool finds the rule for an attribute of an element.
 */
#ifndef BK_ATTRRULES_H
#define BK_ATTRRULES_H

#include <fdk/fdk.h>

/* The pseudo-tag of a rule for every element (compared without regard to case). */
#define ATTR_RULE_ALL_ELEMENTS "(all elements)"

/* Which list GetAttrSettingValues prepares. */
typedef enum {
  ATTR_RULE_VALUES = 2, /* the values to fill in */
  ATTR_RULE_CHOICES = 3 /* the values offered as choices */
} AttrRuleListKindT;

/* One attribute parameter: a rule of gAttrRules, or an attribute of the modal
 * editor's working record (there only the name, values and choices are used). */
typedef struct {
  StringT name;          /* the rule name ("width (para,title)"); the plain name in the editor */
  IntT active;           /* 1: the rule is active */
  IntT restrict;         /* 1: the attribute is hidden from the modal editor */
  IntT makeDefaultsReal; /* 1: EDD defaults are written as real values */
  IntT defaultsHandling; /* 2: the defaults replace the values; else they are added after them */
  F_StringsT values;     /* the values to fill in, building blocks unexpanded */
  F_StringsT choices;    /* the values offered, building blocks unexpanded */
} AttrParmT;

/* A list of attribute parameters, with the element it was built for. */
typedef struct {
  UIntT count;
  IntT allocated;      /* 1 while the record owns its items; 0 once freed */
  F_ObjHandleT docId;  /* the element's document; 0 in gAttrRules */
  F_ObjHandleT elemId; /* the element; 0 in gAttrRules */
  AttrParmT *items;
} AttrParmsT;

/* The rules of the settings document, in rule order (the first that applies wins). */
extern AttrParmsT gAttrRules;

/* ---- Reading and freeing */
IntT ReadAttrSettings(F_ObjHandleT doc);
AttrParmsT *FreeAttrSettings(AttrParmsT *parms);

/* ---- Lookups */
IntT FindAttrRule(const AttrParmsT *rules, F_ObjHandleT doc, F_ObjHandleT elem, ConStringT attrName);
IntT GetAttrSettingValues(F_ObjHandleT doc, F_ObjHandleT elem, ConStringT attrName, F_StringsT *out,
                          IntT kind);
IntT CountRequiredAttributes(F_ObjHandleT doc, F_ObjHandleT elem);

/* ---- Rule names */
StringT ParseAttrRuleName(ConStringT ruleName, F_StringsT *elements);
StringT ComposeAttrRuleName(ConStringT attrName, const F_StringsT *elements);

#endif /* BK_ATTRRULES_H */
