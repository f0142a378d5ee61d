/*
 * Key=value lines and value parsing: finding a key's line in a list of lines
 * (settings text files, the INI file, command shortcuts), splitting it into key
 * and value, and reading a value as a boolean, a three-way choice, an integer, a
 * real, a list or a keyboard shortcut. Every getter returns its default when the
 * key's line is missing or its value is empty (NULL, "" or the sentinel).
 */
#ifndef HB_VALUES_H
#define HB_VALUES_H

#include <fdk/fdk.h>

#include "hb_globals.h"

/* ---- Split a line */
IntT hb_StrSplitKeyValue(ConStringT line, StringT *key, StringT *value, ConStringT separator, IntT trim);

/* ---- Read a key's value from a list of lines */
StringT hb_StringsGetString(const F_StringsT *lines, ConStringT key, IntT caseSensitive, ConStringT separator,
                            IntT trim, ConStringT defaultValue);
IntT hb_StringsGetBool(const F_StringsT *lines, ConStringT key, IntT defaultValue, IntT caseSensitive,
                       ConStringT separator);
IntT hb_StringsGetTriStateP(const F_StringsT *lines, ConStringT key, IntT defaultValue, IntT caseSensitive,
                            ConStringT separator);
IntT hb_StringsGetTriStateO(const F_StringsT *lines, ConStringT key, IntT defaultValue, IntT caseSensitive,
                            ConStringT separator);
IntT hb_StringsGetInt(const F_StringsT *lines, ConStringT key, IntT defaultValue, IntT caseSensitive,
                      ConStringT separator, IntT minimum, IntT maximum);
RealT hb_StringsGetReal(const F_StringsT *lines, ConStringT key, RealT defaultValue, IntT caseSensitive,
                        ConStringT separator, RealT minimum, RealT maximum);
F_StringsT hb_StringsGetList(const F_StringsT *lines, ConStringT key, IntT caseSensitive,
                             ConStringT separator, ConStringT listSeparator, IntT trim,
                             ConStringT defaultValue);
StringT hb_GetShortcutSetting(const F_StringsT *lines, ConStringT key, ConStringT separator,
                              ConStringT defaultValue);

/* The host's shortcut notation begins with a prefix naming the modifier: an Esc
 * sequence, Alt, Ctrl or Shift. A plain shortcut setting gets the first. */
#define HB_SHORTCUT_ESC_PREFIX "\\!"
#define HB_SHORTCUT_ALT_PREFIX "~"
#define HB_SHORTCUT_CTRL_PREFIX "^"
#define HB_SHORTCUT_SHIFT_PREFIX "+"

/* ---- Read a value text */
IntT hb_StrToBool(ConStringT text, IntT defaultValue);
RealT hb_StrToReal(ConStringT text, RealT defaultValue);
IntT hb_StrToTriStateP(ConStringT text, IntT defaultValue);
IntT hb_StrToTriStateO(ConStringT text, IntT defaultValue);
IntT hb_StrFirstCharIsTrue(StringT text);
IntT hb_StrIsInteger(ConStringT text);
IntT hb_IntDigitAt(IntT value, IntT position);

#endif /* HB_VALUES_H */
