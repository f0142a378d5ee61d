// Fuzz target of the key=value readers (hb_values): each input is a list of
// lines, and every line's key (as hb_StrSplitKeyValue splits it) is looked up
// with each getter, with several separators and either case rule. The getters
// must keep their promises: integers and reals within the bounds asked for, a
// digit from -1 to 9, and every string and list released.
#include <cstddef>
#include <cstdint>
#include <string>

#include <fdk/fdk.h>

#include "fuzz_run.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_values.h"

namespace {

// The most lines whose keys are looked up: enough to reach every kind of line,
// few enough that a long input is not quadratic.
constexpr UIntT kMaxKeys = 64;

// Look the key up with every getter under one separator and case rule.
void lookUp(const F_StringsT &lines, ConStringT key, ConStringT separator, IntT caseSensitive, IntT bound) {
  StringT text = hb_StringsGetString(&lines, key, caseSensitive, separator, bound & 1, "default");
  if (text) hb_StrFirstCharIsTrue(text);
  hb_StrFree(&text);
  hb_StringsGetBool(&lines, key, 7, caseSensitive, separator);
  hb_StringsGetTriStateP(&lines, key, 7, caseSensitive, separator);
  hb_StringsGetTriStateO(&lines, key, 7, caseSensitive, separator);
  IntT low = -bound - 1, high = bound * 3 + 1;  // never both 0, which means "no bounds"
  IntT n = hb_StringsGetInt(&lines, key, 0, caseSensitive, separator, low, high);
  if (n < low || n > high)
    hbfuzz::finding("hb_StringsGetInt gave " + std::to_string(n) + " outside its bounds");
  RealT r = hb_StringsGetReal(&lines, key, 0.5, caseSensitive, separator, low, high);
  if (!(r >= low && r <= high))
    hbfuzz::finding("hb_StringsGetReal gave " + std::to_string(r) + " outside its bounds");
  for (ConStringT listSeparator : {",", ""}) {
    F_StringsT list =
        hb_StringsGetList(&lines, key, caseSensitive, separator, listSeparator, bound & 1, "x,y");
    hb_StringsFree(&list);
  }
  StringT shortcut = hb_GetShortcutSetting(&lines, key, separator, "");
  hb_StrFree(&shortcut);
  IntT digit = hb_IntDigitAt(n, bound % 12);
  if (digit < -1 || digit > 9) hbfuzz::finding("hb_IntDigitAt gave " + std::to_string(digit));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hbfuzz::Run run;
  std::string text(reinterpret_cast<const char *>(data), size);
  F_StringsT lines;
  hb_StringsInit(&lines, 0, 0);
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    hb_StringsAppend(&lines, text.substr(start, end - start).c_str());
    start = end + 1;
  }
  for (UIntT i = 0; i < lines.len && i < kMaxKeys; ++i) {
    StringT key = nullptr, value = nullptr;
    for (ConStringT separator : {"=", ":", ""}) {
      hb_StrSplitKeyValue(lines.val[i], &key, &value, separator, static_cast<IntT>(i & 1));
      hb_StrToBool(value, 2);
      hb_StrToTriStateP(value, 0);
      hb_StrToTriStateO(value, 0);
      hb_StrIsInteger(value);
      lookUp(lines, key, separator, static_cast<IntT>(i & 1), static_cast<IntT>(i) * 1000);
    }
    lookUp(lines, lines.val[i], "=", 0, 1);  // a whole line as the key: the block form of lists
    hb_StrFree(&key);
    hb_StrFree(&value);
  }
  hb_StringsFree(&lines);
  return 0;
}
