/*
 * Checks of attribute values against the element's definition in the EDD,
 * made before the modal attribute editor writes them: the number of values the
 * type allows, Choice values among the EDD's choices, integer syntax and the
 * EDD's range. A check never refuses on its own: it asks the user whether to
 * go on. Real ranges are not checked.
 */
#include <cstdio>

#include "bk_attreditor.h"
#include "bk_messages.h"
#include "hb_strings.h"

namespace {

/* The room for a question; the name and the value quoted in it are cut so the
 * whole question always fits. */
constexpr int QUESTION_BYTES = 512;
constexpr int QUOTED_BYTES = 150;

/*
 * Read the leading integer of a text: blanks, an optional sign, then digits up
 * to the first other byte. OUT: *hasDigits says whether a digit was read. A
 * value past 32 bits saturates. Returns 0 when there are no digits.
 */
IntT readInteger(ConStringT text, IntT *hasDigits) {
  *hasDigits = 0;
  if (!text) return 0;
  const char *p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    *hasDigits = 1;
    if (n <= 2147483648LL) n = n * 10 + (*p - '0');
  }
  if (negative) n = -n;
  if (n > 2147483647LL) return 2147483647;
  if (n < -2147483648LL) return static_cast<IntT>(-2147483648LL);
  return static_cast<IntT>(n);
}

/* Tell whether a text is exactly an integer as "%d" writes it: no leading zero,
 * plus sign or blank, and no value past 32 bits. */
bool isInteger(ConStringT text) {
  IntT hasDigits = 0;
  IntT n = readInteger(text, &hasDigits);
  if (!hasDigits) return false;
  char written[16];
  std::snprintf(written, sizeof written, "%d", static_cast<int>(n));
  return hb_StrEqual(written, text) != 0;
}

/* Return how many leading bytes of a text to quote: at most QUOTED_BYTES, cut
 * before a UTF-8 continuation byte so no character is split. */
int quotedLength(ConStringT text) {
  int len = static_cast<int>(F_StrLen(text));
  if (len <= QUOTED_BYTES) return len;
  int cut = QUOTED_BYTES;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

/* The question's kinds, each with its text. */
enum Question { NONE, MULTIPLE, NOT_CHOICE, NOT_INTEGER, ABOVE_MAX, BELOW_MIN };

/*
 * Write the question for an attribute into `out` (QUESTION_BYTES): the type's
 * name as the EDD calls it, the offending value, or the crossed bound and the
 * value read as an integer. The name and value are cut to fit.
 */
void composeQuestion(char *out, Question q, ConStringT attr, IntT type, ConStringT value, IntT bound,
                     IntT read) {
  if (!attr) attr = "";
  if (!value) value = "";
  const char *typeName = type == FV_AttrString     ? "a \"String\""
                         : type == FV_AttrChoice   ? "a \"Choice\""
                         : type == FV_AttrInteger  ? "an \"Integer\""
                         : type == FV_AttrIntegers ? "an \"Integers\""
                                                   : "an \"Real\"";
  int an = quotedLength(attr), vn = quotedLength(value);
  const char *tail = " Your specification will be invalid. Do you want to continue?";
  switch (q) {
    case MULTIPLE:
      std::snprintf(
          out, QUESTION_BYTES,
          "The '%.*s' attribute is designated as %s type by the EDD, but you have specified multiple "
          "values.%s",
          an, attr, typeName, tail);
      break;
    case NOT_CHOICE:
      std::snprintf(
          out, QUESTION_BYTES,
          "The '%.*s' attribute is designated as a \"Choice\" type by the EDD, but the value \"%.*s\" "
          "is not listed in the EDD as a valid choice.%s",
          an, attr, vn, value, tail);
      break;
    case NOT_INTEGER:
      std::snprintf(
          out, QUESTION_BYTES,
          "The '%.*s' attribute is designated as %s type by the EDD, but the \"%.*s\" value does not "
          "appear to be an integer.%s",
          an, attr, typeName, vn, value, tail);
      break;
    case ABOVE_MAX:
    case BELOW_MIN:
      std::snprintf(
          out, QUESTION_BYTES,
          "The '%.*s' attribute is designated in the EDD as an \"Integer\" type with a %s value of %d, "
          "but your value of %d exceeds that %s.%s",
          an, attr, q == ABOVE_MAX ? "maximum" : "minimum", static_cast<int>(bound), static_cast<int>(read),
          q == ABOVE_MAX ? "maximum" : "minimum", tail);
      break;
    case NONE:
      out[0] = '\0';
      break;
  }
}

/*
 * Check one integer value against the definition's range: the maximum first,
 * then the minimum. A bound is enforced when its text starts with a number other
 * than 0; a bound of 0 is never enforced. OUT: *bound and *read the crossed bound and the value.
 */
Question checkRange(const F_AttributeDefT &def, ConStringT value, IntT *bound, IntT *read) {
  IntT ignored = 0, hasMax = 0, hasMin = 0;
  *read = readInteger(value, &ignored);
  IntT max = readInteger(def.rangeMax, &hasMax);
  IntT min = readInteger(def.rangeMin, &hasMin);
  if (hasMax && max != 0 && *read > max) return *bound = max, ABOVE_MAX;
  if (hasMin && min != 0 && *read < min) return *bound = min, BELOW_MIN;
  return NONE;
}

/*
 * Find what is wrong with the values for one definition, the first fault only.
 * OUT: *value the offending value (or nullptr), *bound and *read for a range.
 */
Question findFault(const F_AttributeDefT &def, const F_StringsT *values, ConStringT *value, IntT *bound,
                   IntT *read) {
  UIntT n = values ? values->len : 0;
  *value = nullptr;
  switch (def.attrType) {
    case FV_AttrString:
    case FV_AttrReal:
      return n > 1 ? MULTIPLE : NONE;
    case FV_AttrChoice:
      if (n > 1) return MULTIPLE;
      if (n == 1) {
        for (UIntT i = 0; i < def.choices.len; ++i)
          if (F_StrCmp(def.choices.val[i], values->val[0]) == 0) return NONE;
        *value = values->val[0];
        return NOT_CHOICE;
      }
      return NONE;
    case FV_AttrInteger:
      if (n > 1) return MULTIPLE;
      if (n == 1) {
        *value = values->val[0];
        return isInteger(*value) ? checkRange(def, *value, bound, read) : NOT_INTEGER;
      }
      return NONE;
    case FV_AttrIntegers:
      for (UIntT i = 0; i < n; ++i) {
        *value = values->val[i];
        Question q = isInteger(*value) ? checkRange(def, *value, bound, read) : NOT_INTEGER;
        if (q != NONE) return q;
      }
      return NONE;
    default:
      return NONE;
  }
}

}  // namespace

/*
 * Check the values about to be written to attribute `pos` of `attrs` (the
 * element's current attribute list) against the last definition of that name
 * in the element's definition, and ask the user whether to go on when they do
 * not fit. Returns 1 to go on (nothing to ask, no definition, or Yes), 0 for
 * No. At most one question is asked.
 */
IntT EditorValidateAgainstEdd(F_ObjHandleT doc, F_ObjHandleT elem, const F_AttributesT *attrs, IntT pos,
                              const F_StringsT *newValues) {
  if (!attrs || pos < 0 || static_cast<UIntT>(pos) >= attrs->len) return 1;
  ConStringT name = attrs->val[pos].name;
  F_AttributeDefsT defs = F_ApiGetAttributeDefs(doc, F_ApiGetId(doc, elem, FP_ElementDef));
  const F_AttributeDefT *def = nullptr;
  for (UIntT i = 0; i < defs.len; ++i)
    if (F_StrCmp(defs.val[i].name, name) == 0) def = &defs.val[i];
  char question[QUESTION_BYTES] = "";
  if (def) {
    ConStringT value = nullptr;
    IntT bound = 0, read = 0;
    Question q = findFault(*def, newValues, &value, &bound, &read);
    composeQuestion(question, q, name, def->attrType, value, bound, read);
  }
  F_ApiDeallocateAttributeDefs(&defs);
  return question[0] ? PluginConfirm(question) : 1;
}
