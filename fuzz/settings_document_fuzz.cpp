// Fuzz target of the plug-in's reading of its settings document: each input is
// the settings document file, read as start-up reads it (the attribute rules,
// the window values, the general settings with the script histories, then
// closed with a save). What was read is then used: the window values set on a
// document's window, every rule's values and choices prepared for every
// attribute of every element of a small document (building blocks expanded,
// defaults added), each rule's values and choices expanded on their own, and
// the document's elements auto-populated. The document saved at the close must
// read again as the same rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fdk/fdk.h>
#include <fdk_host/host.h>

#include "bk_attrrules.h"
#include "bk_autopop.h"
#include "bk_main.h"
#include "bk_settings.h"
#include "bk_window.h"
#include "fuzz_run.h"
#include "hb_elements.h"
#include "hb_globals.h"
#include "hb_lists.h"
#include "hb_strings.h"

namespace {

// Prepare every rule's values and choices for each attribute of the element
// and of its descendants, and auto-populate them.
void useRules(F_ObjHandleT doc, F_ObjHandleT elem) {
  for (; elem; elem = F_ApiGetId(doc, elem, FP_NextSiblingElement)) {
    F_ObjHandleT definition = F_ApiGetId(doc, elem, FP_ElementDef);
    F_AttributeDefsT defs = F_ApiGetAttributeDefs(doc, definition);
    for (UIntT i = 0; defs.val && i < defs.len; ++i) {
      for (IntT kind : {ATTR_RULE_VALUES, ATTR_RULE_CHOICES}) {
        F_StringsT out = {0, nullptr};
        GetAttrSettingValues(doc, elem, defs.val[i].name, &out, kind);
        hb_StringsFree(&out);
      }
    }
    F_ApiDeallocateAttributeDefs(&defs);
    AutoPopulateAttributes(doc, elem, 1);
    useRules(doc, F_ApiGetId(doc, elem, FP_FirstChildElement));
  }
}

// The rules as one text, for comparing two readings.
std::string rulesText() {
  std::string out;
  for (UIntT i = 0; i < gAttrRules.count; ++i) {
    const AttrParmT &r = gAttrRules.items[i];
    out += "[" + std::string(r.name ? r.name : "") + "|" + std::to_string(r.active) +
           std::to_string(r.restrict) + std::to_string(r.makeDefaultsReal) +
           std::to_string(r.defaultsHandling);
    for (const F_StringsT *list : {&r.values, &r.choices}) {
      out += "|";
      for (UIntT j = 0; j < list->len; ++j) out += std::string(list->val[j] ? list->val[j] : "") + ";";
    }
    out += "]";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string attributes = hbfuzz::sourceFile(HB_FIXTURES_DIR "/attreditor.fm");
  hbfuzz::Run run;
  gSettingsDoc = 0;  // the last session's handle names nothing now
  gSettingsDocIsUsers = 0;
  gBookBlockWarned = 0;
  fdk::host::setClientDir("C:\\Plugins");
  hbfuzz::writeFile("C:\\Plugins\\HB_BrambleKit.ini", "SETTINGS_LOCATION=INSTALL\n");
  InitPathsAndDefaults();
  // What a missing document gives, so no input inherits what the last one read.
  ReadWindowConfig();
  ReadSettingsGroup(1);
  hbfuzz::writeFile(gSettingsDocPath, data, size);
  hbfuzz::writeFile("C:\\Docs\\doc.fm", attributes);

  if (OpenSettingsDoc()) {
    ReadAttrSettings(gSettingsDoc);
    ReadWindowConfig();
    ReadSettingsGroup(1);
    CloseSettingsDoc(1);
  }
  std::string read = rulesText();

  F_ObjHandleT doc = hbfuzz::openFile("C:\\Docs\\doc.fm");
  if (!doc) hbfuzz::finding("the document to use the settings on did not open");
  ReconfigureWindow(doc);
  F_ObjHandleT root = hb_GetRootElement(doc, "", 0);
  for (UIntT i = 0; i < gAttrRules.count; ++i) {
    for (const F_StringsT *list : {&gAttrRules.items[i].values, &gAttrRules.items[i].choices}) {
      for (UIntT j = 0; j < list->len; ++j) {
        StringT expanded = nullptr;
        ExpandBuildingBlocks(doc, root, list->val[j], &expanded, 1);
        hb_StrFree(&expanded);
      }
    }
  }
  useRules(doc, root);

  // What the close saved reads again as the same rules.
  if (OpenSettingsDoc()) {
    ReadAttrSettings(gSettingsDoc);
    CloseSettingsDoc(0);
    if (rulesText() != read)
      hbfuzz::finding("the saved settings read as other rules: " + read + " became " + rulesText());
  }
  FreeAttrSettings(&gAttrRules);
  fdk::host::takeErrors();
  return 0;
}
