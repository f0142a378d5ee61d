// Fuzz target of the settings text files: each input is the plug-in folder's
// INI file and its additional-settings file, read as the plug-in reads them at
// start-up (the location mode, then every additional setting, with the warning
// a bad file gets answered by default). The line reader must give back what the
// line writer wrote: the lines read, written and read again are the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "bk_main.h"
#include "bk_settings.h"
#include "fuzz_run.h"
#include "hb_lists.h"
#include "hb_textfiles.h"

namespace {

// Return the lines as one text, each in brackets, for a finding's message.
std::string shown(const F_StringsT &lines) {
  std::string out;
  for (UIntT i = 0; i < lines.len; ++i) out += "[" + std::string(lines.val[i] ? lines.val[i] : "") + "]";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hbfuzz::Run run;
  fdk::host::setClientDir("C:\\Plugins");
  hbfuzz::writeFile("C:\\Plugins\\HB_BrambleKit.ini", data, size);
  hbfuzz::writeFile("C:\\Plugins\\HB_BrambleKit_Settings.txt", data, size);
  InitPathsAndDefaults();
  ReadAdditionalSettings(1);

  F_StringsT read, again;
  hb_StringsInit(&read, 0, 0);
  hb_StringsInit(&again, 0, 0);
  hb_ReadTextFileLines("C:\\Plugins\\HB_BrambleKit_Settings.txt", &read);
  if (!hb_WriteTextFileLines("C:\\Plugins\\copy.txt", &read)) hbfuzz::finding("the lines read do not write");
  hb_ReadTextFileLines("C:\\Plugins\\copy.txt", &again);
  bool same = read.len == again.len;
  for (UIntT i = 0; same && i < read.len; ++i)
    same = std::string(read.val[i] ? read.val[i] : "") == (again.val[i] ? again.val[i] : "");
  if (!same)
    hbfuzz::finding("lines written and read again differ: " + shown(read) + " became " + shown(again));
  hb_StringsDropComments(&read);
  hb_StringsFree(&read);
  hb_StringsFree(&again);
  return 0;
}
