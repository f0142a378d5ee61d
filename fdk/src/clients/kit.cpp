// The FDK kit: memory, strings, list copiers and deallocators, property lists.
// One allocator (malloc underneath) serves the kit and the host's getters; it
// counts live blocks and can be told to fail, so tests can find leaks and
// exercise out-of-memory paths.
#include <fdk/fdk_kit.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "state.h"

namespace {

// Counts blocks from F_Alloc not yet passed to F_Free. F_Realloc leaves it unchanged, since a
// resized block is still one block.
long gLiveBlocks = 0;
long gAllocationsLeft = -1;  // negative: never fail

// With gAllocationsLeft at 2, two calls succeed and the third returns false. It stays false,
// because 0 is never decremented, until failAllocationsAfter sets a new value. F_Realloc draws on
// the same budget.
bool allocationAllowed() {
  if (gAllocationsLeft < 0) return true;
  if (gAllocationsLeft == 0) return false;
  --gAllocationsLeft;
  return true;
}

// ASCII-only folding: bytes above 0x7F compare as they are, whatever the locale.
unsigned char foldByte(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Lets every string function here treat a null string as "".
const char *orEmpty(ConStringT s) { return s ? s : ""; }

// Return the length of the UTF-8 sequence at `p` (1 to 4), or 0 when it is not
// a well-formed sequence.
int utf8SequenceLength(const unsigned char *p) {
  unsigned char c = p[0];
  if (c < 0x80) return 1;
  int len;
  uint32_t cp;
  // The lead byte's high bits give the length (110xxxxx two bytes, 1110xxxx three, 11110xxx four).
  // A stray continuation byte or a byte from 0xF8 up is rejected.
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  for (int i = 1; i < len; ++i) {
    // A NUL fails the continuation test, so a sequence cut short by the string's end stops here
    // without reading past the terminator.
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // kMin rejects overlong forms, e.g. C0 80 decodes to 0, which is below 0x80. Code points above
  // 0x10FFFF and the surrogates D800 to DFFF are rejected too.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// The encoding name is compared case-insensitively, so "utf-8" counts.
bool isUtf8Encoding(ConStringT encoding) { return F_StrIEqual(encoding, "UTF-8"); }

// A null source still gives a copy of "", so a null result means only that allocation failed; the
// copiers rely on that.
StringT copyOrEmpty(ConStringT s) { return F_StrCopyString(orEmpty(s)); }

// Copy a list item by item; `copyItem` returns false when memory ran out. The
// copy always has an array (of at least one slot). On failure the partial copy
// is released and an empty list returned.
template <class List, class CopyItem, class Release>
List copyList(const List *from, CopyItem copyItem, Release release) {
  List to{0, nullptr};
  // A null list or a null array counts as empty.
  UIntT n = from && from->val ? from->len : 0;
  using Item = std::remove_pointer_t<decltype(to.val)>;
  // At least one slot is allocated, so a successful copy always has a non-null array (copying {0,
  // null} gives {0, a one-slot array}). Callers take a null val to mean failure.
  to.val = static_cast<Item *>(F_Alloc(static_cast<UIntT>(sizeof(Item) * (n ? n : 1)), 0));
  if (!to.val) return to;
  for (UIntT i = 0; i < n; ++i) {
    bool ok = copyItem(to.val[i], from->val[i]);
    // len is raised before the check, so the release also frees whatever the failing item had
    // managed to copy.
    to.len = i + 1;
    if (!ok) {
      // The release zeroes the list, so the caller receives {0, null}.
      release(&to);
      return to;
    }
  }
  return to;
}

// Release every item of a list with `freeItem`, then its array, and zero the list.
template <class List, class FreeItem>
void freeList(List *p, FreeItem freeItem) {
  if (!p) return;
  if (p->val) {
    for (UIntT i = 0; i < p->len; ++i) freeItem(p->val[i]);
    F_Free(p->val);
  }
  p->len = 0;
  p->val = nullptr;
}

}  // namespace

namespace fdk::model {
long liveAllocations() { return gLiveBlocks; }
void failAllocationsAfter(long n) { gAllocationsLeft = n; }
}  // namespace fdk::model

extern "C" {

// ---------------------------------------------------------------- memory

PtrT F_Alloc(UIntT size, IntT /*flags*/) {
  if (!allocationAllowed()) return nullptr;
  // Size 0 still allocates one byte, so success always yields a distinct non-null pointer. flags
  // is ignored, and only successful blocks are counted.
  PtrT p = std::malloc(size ? size : 1);
  if (p) ++gLiveBlocks;
  return p;
}

PtrT F_Realloc(PtrT ptr, UIntT size, IntT flags) {
  // A null pointer is a fresh, counted allocation. When the failure budget refuses, null is
  // returned and ptr stays allocated and untouched, as it does when std::realloc itself fails.
  if (!ptr) return F_Alloc(size, flags);
  if (!allocationAllowed()) return nullptr;
  return std::realloc(ptr, size ? size : 1);
}

void F_Free(PtrT ptr) {
  if (!ptr) return;
  // Each pointer must come from F_Alloc or F_Realloc, or the live count drifts.
  --gLiveBlocks;
  std::free(ptr);
}

// ---------------------------------------------------------------- strings

StringT F_StrCopyString(ConStringT s) {
  // Unlike copyOrEmpty, a null source gives null.
  if (!s) return nullptr;
  size_t n = std::strlen(s);
  auto *copy = static_cast<StringT>(F_Alloc(static_cast<UIntT>(n + 1), 0));
  if (copy) std::memcpy(copy, s, n + 1);
  return copy;
}

UIntT F_StrLen(ConStringT s) { return s ? static_cast<UIntT>(std::strlen(s)) : 0; }

IntT F_StrCmp(ConStringT a, ConStringT b) {
  int r = std::strcmp(orEmpty(a), orEmpty(b));
  // strcmp's sign is narrowed to -1, 0 or 1, and null compares equal to "".
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

IntT F_StrICmp(ConStringT a, ConStringT b) {
  auto *p = reinterpret_cast<const unsigned char *>(orEmpty(a));
  auto *q = reinterpret_cast<const unsigned char *>(orEmpty(b));
  for (;; ++p, ++q) {
    unsigned char x = foldByte(*p), y = foldByte(*q);
    // Bytes compare unsigned after folding: "abc" against "ABD" gives -1.
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

BoolT F_StrEqual(ConStringT a, ConStringT b) { return F_StrCmp(a, b) == 0; }
BoolT F_StrIEqual(ConStringT a, ConStringT b) { return F_StrICmp(a, b) == 0; }

void F_StrStripLeadingSpaces(StringT s) {
  if (!s) return;
  size_t skip = 0;
  while (s[skip] == ' ') ++skip;
  if (skip) std::memmove(s, s + skip, std::strlen(s + skip) + 1);
}

void F_StrStripTrailingSpaces(StringT s) {
  if (!s) return;
  size_t n = std::strlen(s);
  while (n > 0 && s[n - 1] == ' ') s[--n] = '\0';
}

IntT F_StrAlphaToInt(ConStringT s) {
  const char *p = orEmpty(s);
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // No digits, or an empty or null string, give 0; digits stop at the first non-digit character.
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Capping at INT_MAX + 1 keeps the accumulator from overflowing. With a 32-bit int,
    // "-2147483648" gives INT_MIN exactly and "99999999999" gives INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<IntT>(value);
}

RealT F_StrAlphaToReal(ConStringT s) {
  const char *p = orEmpty(s);
  char *end = nullptr;
  errno = 0;
  double v = std::strtod(p, &end);
  // Text that does not start with a number gives 0.0; strtod itself skips leading whitespace.
  if (end == p) return 0.0;
  return v;
}

BoolT F_StrPrefix(ConStringT s, ConStringT prefix) {
  const char *t = orEmpty(s), *pre = orEmpty(prefix);
  // An empty or null prefix compares zero bytes, so the result is true.
  return std::strncmp(t, pre, std::strlen(pre)) == 0;
}

BoolT F_StrSuffix(ConStringT s, ConStringT suffix) {
  const char *t = orEmpty(s), *suf = orEmpty(suffix);
  size_t n = std::strlen(t), m = std::strlen(suf);
  // m <= n is checked before the pointer arithmetic, so a suffix longer than the string is false.
  return m <= n && std::memcmp(t + n - m, suf, m) == 0;
}

IntT F_StrSubString(ConStringT s, ConStringT sub) {
  const char *t = orEmpty(s);
  const char *hit = std::strstr(t, orEmpty(sub));
  // Gives a byte offset; an empty substring is found at 0.
  return hit ? static_cast<IntT>(hit - t) : -1;
}

void F_StrReverse(StringT s, UIntT maxBytes) {
  if (!s) return;
  size_t n = std::strlen(s);
  if (n > maxBytes) n = maxBytes;
  // Only the first min(length, maxBytes) bytes are reversed, byte by byte: "abcdef" with maxBytes
  // 3 becomes "cbadef".
  for (size_t i = 0, j = n; i + 1 < j; ++i, --j) std::swap(s[i], s[j - 1]);
}

StringT F_StrTok(StringT s, ConStringT delims) {
  // One saved position is shared by every caller, so only one tokenizing pass runs at a time.
  // Passing s starts a pass, null continues it, and NULs are written into s.
  static char *next = nullptr;
  if (s) next = s;
  if (!next) return nullptr;
  const char *d = orEmpty(delims);
  // Runs of delimiters are skipped, so no empty token is returned: "a,,b" with "," yields "a",
  // "b", then null.
  next += std::strspn(next, d);
  if (!*next) {
    next = nullptr;
    return nullptr;
  }
  char *token = next;
  next += std::strcspn(next, d);
  if (*next) {
    *next++ = '\0';
  } else {
    next = nullptr;
  }
  return token;
}

void F_StrTruncEnc(StringT s, UIntT maxBytes, ConStringT encoding) {
  if (!s) return;
  size_t n = std::strlen(s);
  if (n <= maxBytes) return;
  size_t cut = maxBytes;
  // For valid UTF-8 the cut moves back to a lead byte. "aé" (61 C3 A9) with maxBytes 2 sees the
  // continuation byte A9 at index 2, backs up to 1 and leaves "a". Other input is cut at maxBytes
  // exactly.
  if (isUtf8Encoding(encoding) && F_StrIsValidUTF8(s)) {
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  }
  s[cut] = '\0';
}

// An empty or null string is valid.
BoolT F_StrIsValidUTF8(ConStringT s) {
  auto *p = reinterpret_cast<const unsigned char *>(orEmpty(s));
  while (*p) {
    int len = utf8SequenceLength(p);
    if (!len) return False;
    p += len;
  }
  return True;
}

UIntT F_StrLenEnc(ConStringT s, ConStringT encoding) {
  // Characters are counted as non-continuation bytes, so "aé" counts 2 rather than 3 bytes.
  // Invalid text or another encoding falls back to the byte count.
  if (!isUtf8Encoding(encoding) || !F_StrIsValidUTF8(s)) return F_StrLen(s);
  UIntT count = 0;
  for (auto *p = reinterpret_cast<const unsigned char *>(orEmpty(s)); *p; ++p) {
    if ((*p & 0xC0) != 0x80) ++count;
  }
  return count;
}

// ---------------------------------------------------------------- deallocators

void F_ApiDeallocateString(StringT *sp) {
  if (!sp) return;
  F_Free(*sp);
  *sp = nullptr;
}

void F_ApiDeallocateStrings(F_StringsT *p) {
  freeList(p, [](StringT &item) { F_Free(item); });
}

void F_ApiDeallocateInts(F_IntsT *p) {
  freeList(p, [](IntT &) {});
}

void F_ApiDeallocateUInts(F_UIntsT *p) {
  freeList(p, [](UIntT &) {});
}

void F_ApiDeallocateMetrics(F_MetricsT *p) {
  freeList(p, [](MetricT &) {});
}

void F_ApiDeallocatePropVal(F_PropValT *p) {
  if (!p) return;
  F_ApiDeallocateString(&p->propIdent.name);
  F_TypedValT &v = p->propVal;
  // Only these value types own memory here; every other type holds its value inline.
  switch (v.valType) {
    case FT_String:
      F_ApiDeallocateString(&v.u.sval);
      break;
    case FT_Strings:
      F_ApiDeallocateStrings(&v.u.ssval);
      break;
    case FT_Ints:
      F_ApiDeallocateInts(&v.u.isval);
      break;
    case FT_UInts:
      F_ApiDeallocateUInts(&v.u.uisval);
      break;
    case FT_Metrics:
      F_ApiDeallocateMetrics(&v.u.msval);
      break;
    default:
      break;
  }
  // Resetting to an empty integer makes a repeated deallocation free nothing more.
  v.valType = FT_Integer;
  v.u.ival = 0;
}

void F_ApiDeallocatePropVals(F_PropValsT *p) {
  freeList(p, [](F_PropValT &item) { F_ApiDeallocatePropVal(&item); });
}

void F_ApiDeallocateAttribute(F_AttributeT *p) {
  if (!p) return;
  F_ApiDeallocateString(&p->name);
  F_ApiDeallocateStrings(&p->values);
  p->allow = 0;
  p->valflags = 0;
}

void F_ApiDeallocateAttributes(F_AttributesT *p) {
  freeList(p, [](F_AttributeT &item) { F_ApiDeallocateAttribute(&item); });
}

void F_ApiDeallocateAttributeDef(F_AttributeDefT *p) {
  if (!p) return;
  F_ApiDeallocateString(&p->name);
  F_ApiDeallocateStrings(&p->choices);
  F_ApiDeallocateStrings(&p->defValues);
  F_ApiDeallocateString(&p->rangeMin);
  F_ApiDeallocateString(&p->rangeMax);
  p->required = 0;
  p->readOnly = 0;
  p->attrType = 0;
}

void F_ApiDeallocateAttributeDefs(F_AttributeDefsT *p) {
  freeList(p, [](F_AttributeDefT &item) { F_ApiDeallocateAttributeDef(&item); });
}

// A metric is 16.16 fixed point, 65536 being 1.0: 98304 gives 1.5.
RealT F_MetricFloat(MetricT m) { return static_cast<RealT>(m) / 65536.0; }

MetricT F_MetricMake(RealT r) {
  RealT scaled = r * 65536.0;
  if (!(scaled == scaled)) return 0;  // not a number
  if (scaled >= 2147483647.0) return INT32_MAX;
  if (scaled <= -2147483648.0) return INT32_MIN;
  // Rounds half away from zero: 1.5 becomes 98304. NaN gives 0, and values beyond the 32-bit range
  // saturate.
  return static_cast<MetricT>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

void F_ApiDeallocateTextItems(F_TextItemsT *p) {
  freeList(p, [](F_TextItemT &item) {
    // Only an item with the FTI_String bit set owns a string.
    if (item.dataType & FTI_String) F_Free(item.u.sdata);
  });
}

// ---------------------------------------------------------------- copiers

F_StringsT F_ApiCopyStrings(const F_StringsT *from) {
  return copyList(
      from, [](StringT &to, StringT item) { return (to = copyOrEmpty(item)) != nullptr; },
      F_ApiDeallocateStrings);
}

F_IntsT F_ApiCopyInts(const F_IntsT *from) {
  return copyList(
      from, [](IntT &to, IntT item) { return to = item, true; }, F_ApiDeallocateInts);
}

F_UIntsT F_ApiCopyUInts(const F_UIntsT *from) {
  return copyList(
      from, [](UIntT &to, UIntT item) { return to = item, true; }, F_ApiDeallocateUInts);
}

// A metric list is copied as an IntT list: tmp borrows the source array, and the new array is
// handed over to the metric list. Other types are copied by value through the union.
static bool copyTypedVal(F_TypedValT *to, const F_TypedValT *from) {
  to->valType = from->valType;
  switch (from->valType) {
    case FT_String:
      to->u.sval = copyOrEmpty(from->u.sval);
      return to->u.sval != nullptr;
    case FT_Strings:
      to->u.ssval = F_ApiCopyStrings(&from->u.ssval);
      return to->u.ssval.val != nullptr;
    case FT_Ints:
      to->u.isval = F_ApiCopyInts(&from->u.isval);
      return to->u.isval.val != nullptr;
    case FT_UInts:
      to->u.uisval = F_ApiCopyUInts(&from->u.uisval);
      return to->u.uisval.val != nullptr;
    case FT_Metrics: {
      F_IntsT tmp{from->u.msval.len, from->u.msval.val};
      F_IntsT copy = F_ApiCopyInts(&tmp);
      to->u.msval.len = copy.len;
      to->u.msval.val = copy.val;
      return copy.val != nullptr;
    }
    default:
      to->u = from->u;
      return true;
  }
}

F_PropValsT F_ApiCopyPropVals(const F_PropValsT *from) {
  UIntT n = from ? from->len : 0;
  F_PropValsT to = F_ApiAllocatePropVals(static_cast<IntT>(n));
  // A null source, or a count of 0, still gets a one-slot list of length 0. When allocation fails
  // for n > 0, {0, null} is returned.
  if (!to.val && n) return to;
  for (UIntT i = 0; i < n; ++i) {
    to.val[i].propIdent.num = from->val[i].propIdent.num;
    // A null name stays null here, unlike attribute names.
    to.val[i].propIdent.name = F_StrCopyString(from->val[i].propIdent.name);
    if (!copyTypedVal(&to.val[i].propVal, &from->val[i].propVal)) {
      // Marking the failed value as an integer makes the deallocation below skip its payload,
      // which the failed copy left empty.
      to.val[i].propVal.valType = FT_Integer;
      F_ApiDeallocatePropVals(&to);
      return to;
    }
  }
  return to;
}

F_AttributeT F_ApiCopyAttribute(const F_AttributeT *from) {
  F_AttributeT to{};
  // A null source gives a zeroed attribute. A failed copy shows up as a null name or a null values
  // array, and F_ApiCopyAttributes checks both.
  if (!from) return to;
  to.name = copyOrEmpty(from->name);
  to.values = F_ApiCopyStrings(&from->values);
  to.allow = from->allow;
  to.valflags = from->valflags;
  return to;
}

F_AttributesT F_ApiCopyAttributes(const F_AttributesT *from) {
  return copyList(
      from,
      [](F_AttributeT &to, const F_AttributeT &item) {
        to = F_ApiCopyAttribute(&item);
        return to.name && to.values.val;
      },
      F_ApiDeallocateAttributes);
}

F_AttributeDefT F_ApiCopyAttributeDef(const F_AttributeDefT *from) {
  F_AttributeDefT to{};
  if (!from) return to;
  to.name = copyOrEmpty(from->name);
  to.required = from->required;
  to.readOnly = from->readOnly;
  to.attrType = from->attrType;
  to.choices = F_ApiCopyStrings(&from->choices);
  to.defValues = F_ApiCopyStrings(&from->defValues);
  // Range bounds keep null as null; the name becomes "" when null.
  to.rangeMin = F_StrCopyString(from->rangeMin);
  to.rangeMax = F_StrCopyString(from->rangeMax);
  return to;
}

F_AttributeDefsT F_ApiCopyAttributeDefs(const F_AttributeDefsT *from) {
  return copyList(
      from,
      [](F_AttributeDefT &to, const F_AttributeDefT &item) {
        to = F_ApiCopyAttributeDef(&item);
        return to.name && to.choices.val && to.defValues.val;
      },
      F_ApiDeallocateAttributeDefs);
}

F_TextItemsT F_ApiCopyTextItems(const F_TextItemsT *from) {
  return copyList(
      from,
      [](F_TextItemT &to, const F_TextItemT &item) {
        // A shallow copy, after which a string payload is replaced by a fresh copy. When that copy
        // fails, dataType is cleared so the release does not free a pointer the item no longer
        // owns.
        to = item;
        if (!(item.dataType & FTI_String)) return true;
        to.u.sdata = copyOrEmpty(item.u.sdata);
        if (!to.u.sdata) to.dataType = 0;
        return to.u.sdata != nullptr;
      },
      F_ApiDeallocateTextItems);
}

// ---------------------------------------------------------------- property lists

F_PropValsT F_ApiAllocatePropVals(IntT n) {
  F_PropValsT list{0, nullptr};
  // A negative count gives {0, null}. Zeroing leaves names null and marks values as integers, so
  // an untouched list can be deallocated.
  if (n < 0) return list;
  list.val = static_cast<F_PropValT *>(F_Alloc(sizeof(F_PropValT) * (n ? n : 1), 0));
  if (!list.val) return list;
  std::memset(list.val, 0, sizeof(F_PropValT) * (n ? n : 1));
  for (IntT i = 0; i < n; ++i) list.val[i].propVal.valType = FT_Integer;
  list.len = static_cast<UIntT>(n);
  return list;
}

IntT F_ApiGetPropIndex(const F_PropValsT *list, IntT propNum) {
  if (!list || !list->val) return -1;
  for (UIntT i = 0; i < list->len; ++i) {
    // The first matching property wins; -1 for no match or an empty list.
    if (list->val[i].propIdent.num == propNum) return static_cast<IntT>(i);
  }
  return -1;
}

// ---------------------------------------------------------------- console

void F_VPrintf(ChannelT *channel, ConStringT format, va_list args) {
  va_list copy;
  // args can be read only once, so a copy measures the length first; a negative result means
  // formatting failed, and nothing is written. The second pass writes n characters plus a NUL into
  // the string's terminator slot.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, orEmpty(format), copy);
  va_end(copy);
  if (n < 0) return;
  std::string text(static_cast<size_t>(n), '\0');
  std::vsnprintf(text.data(), text.size() + 1, orEmpty(format), args);
  fdk::model::consoleWrite(channel, text);
}

void F_Printf(ChannelT *channel, ConStringT format, ...) {
  va_list args;
  va_start(args, format);
  F_VPrintf(channel, format, args);
  va_end(args);
}

}  // extern "C"
