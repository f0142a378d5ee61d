/*
 * The scripted test of the string commands of the maker's colouring and
 * filtering plug-in: each step is announced in an alert for the tester to click
 * through. The plug-in's own test sends to "QTLV"; hb_ColorPluginTest2 sends the
 * same sequence to "QTLP".
 */
#include <cstdio>
#include <initializer_list>
#include <string>

#include "hb_docs.h"

/* The sample file the test colours and filters. */
#define SAMPLE "External_Calls_Sample.fm"
/* A filtered copy's document id is above this. */
#define COPY_ID_MIN 1000

namespace {

/* Show a notice with one button; returns the tester's answer. */
IntT alert(const std::string &text) { return F_ApiAlert(text.c_str(), FF_ALERT_CONTINUE_NOTE); }

/* The text with numbers filled in for its "%d"s, in order. */
std::string filled(const char *format, std::initializer_list<long> numbers) {
  std::string text = format;
  for (long n : numbers) {
    size_t at = text.find("%d");
    if (at == std::string::npos) break;
    text.replace(at, 2, std::to_string(n));
  }
  return text;
}

/* Send a message to the client under test; returns its answer. */
IntT send(ConStringT client, const std::string &message) { return F_ApiCallClient(client, message.c_str()); }

/* Colour an element and check it against the filter, announcing each step. */
IntT colorAndCheck(ConStringT client, F_ObjHandleT doc, F_ObjHandleT element, const char *which) {
  alert(std::string("The code has retrieved the ID of the ") + which +
        " Section element. Click OK to color it.");
  send(client,
       filled("ColorElement---%d---%d---True---False", {static_cast<long>(doc), static_cast<long>(element)}));
  alert("The element has been colored. Click OK to filter check it.");
  IntT result = send(
      client, filled("FilterCheckElement---%d---%d", {static_cast<long>(doc), static_cast<long>(element)}));
  return alert(filled("The filter check returned: %d.\n\n0 = Keep\n1 = Filter out", {result}));
}

/* Say that the section element the test needs is not there, and that the test
 * stops; returns the alert's answer. */
IntT missingSection(const char *which, const char *child) {
  return alert(std::string("The code could not find the ") + which + " Section element (the " + child +
               " child of the highest-level element). Aborting the test.");
}

}  // namespace

/*
 * Run the colouring plug-in test against `client` on the active document;
 * returns the answer of the last alert (0 without an active document, when
 * nothing is shown). A missing first or second section element stops the test
 * with an alert before anything is sent for it.
 */
IntT hb_ColorPluginTestWith(ConStringT client) {
  F_ObjHandleT doc = F_ApiGetId(0, 0, FP_ActiveDoc);
  if (!doc) return 0;
  alert("Preparing to color.  Click OK to set the active scheme...");
  IntT result = send(client, "SetScheme---C---BogusCategory---BogusScheme");
  alert(filled(
      "The command to set the scheme failed, because the category and scheme name were bogus. The call "
      "returned the following integer:  %d\n\n Click OK to try again.",
      {result}));
  result = send(client, "SetScheme---C---Samples---External_Call_Sample");
  if (result != 1)
    return alert(filled(
        "The command failed, returning the following integer:  %d\n\n Your main settings do not include "
        "the factory samples necessary for this test. The test will abort.",
        {result}));
  alert("The scheme was set successfully. Click OK to launch the coloring.");
  if (send(client, "ColorFile---" SAMPLE "---False") != 1)
    return alert("The coloring failed. Did you forget to open the file?");

  alert("The file was successfully colored. Click OK to launch the filtering.");
  send(client, "SetScheme---F---Samples---External_Call_Sample");
  send(client, "SetParm---Filter_Type---D");
  send(client, "SetParm---Filter_SaveFirst---0");
  IntT copy = send(client, "FilterFile---" SAMPLE "---False");
  if (copy <= COPY_ID_MIN) return alert("Something went wrong.  Aborting the test.");
  alert("The file was successfully filtered. Click OK to color the new file.");
  send(client, filled("ColorFile---%d---False", {static_cast<long>(copy)}));
  alert("The duplicate file was colored. Click OK to close it.");
  F_ApiClose(static_cast<F_ObjHandleT>(copy), FF_CLOSE_MODIFIED);

  alert(
      "The duplicate file was closed. Now click OK to perform a source-file filter on the original "
      "document.");
  send(client, "SetParm---Filter_Type---S");
  send(client, "FilterFile---" SAMPLE "---False");
  alert("The file was filtered. Click OK to restore it.");
  send(client, "RestoreFile---" SAMPLE);
  F_ApiSimpleImportElementDefs(doc, doc, FF_IMPORT_EDD_REFRESH);

  // The sixth and seventh children of the highest-level element stand for the
  // first and second sections; without one, the client would get element id 0.
  F_ObjHandleT section =
      F_ApiGetId(doc, F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement),
                 FP_FirstChildElement);
  for (int i = 0; i < 5 && section; ++i) section = F_ApiGetId(doc, section, FP_NextSiblingElement);
  if (!section) return missingSection("first", "sixth");
  colorAndCheck(client, doc, section, "first");
  section = F_ApiGetId(doc, section, FP_NextSiblingElement);
  if (!section) return missingSection("second", "seventh");
  colorAndCheck(client, doc, section, "second");
  return alert("All done!");
}

/* Run the colouring plug-in test against the client "QTLP" (see hb_ColorPluginTestWith). */
IntT hb_ColorPluginTest2(void) { return hb_ColorPluginTestWith("QTLP"); }
