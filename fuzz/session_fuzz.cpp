// Fuzz target of the plug-in's own handlers: the FrameMaker 2022 deliverable is
// loaded once, as bramble-host loads it, and each input is a bramble-host
// script played as one FrameMaker session over a fresh copy of the bundled
// sample (examples/root) with the delivered files installed in the plug-in
// folder. The session starts the plug-in, plays the lines one at a time (a bad
// line does not hide the rest; a line that writes a tree to a host file is
// skipped, as nothing may leave the run's root), and ends as a user ends one:
// the plug-in's windows closed with their close boxes, every file closed, and
// FrameMaker quit. Every session must start as a reference session did: what
// the plug-in shows and reads at start-up cannot depend on an earlier input. No C++
// exception may leave the plug-in's handlers, and every XML export must be
// well-formed XML as libxml2 reads it.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fdk/fdk_api.h>
#include <fdk/fdk_dialogs.h>
#include <fdk_host/host.h>

#include "export_check.h"
#include "fuzz_run.h"
#include "script.h"

namespace {

const char kPluginDir[] = "C:\\Program Files\\Adobe\\FrameMaker\\fminit\\Plugins";

IntT (*clientInit)(void) = nullptr;
hbfuzz::Files sample;
hbfuzz::Files delivered;
// The transcript of a session's start-up, which every input's session repeats.
std::vector<std::string> referenceStartUp;

// Start FrameMaker with the plug-in as bramble-host starts it by default.
void startSession() {
  hbfuzz::placeFiles(sample);
  hbfuzz::placeFiles(delivered);
  fdk::host::setClientDir(kPluginDir);
  fdk::host::setClientName("HB_BrambleKit");
  fdk::host::setResourceDir(HB_RESOURCES_DIR "/dialogs");
  fdk::host::setEnv("APPDATA", "C:\\Users\\author\\AppData\\Roaming");
  fdk::host::setEnv("windir", "C:\\Windows");
  fdk::host::setEnv("USERNAME", "author");
  if (clientInit() != 0 || !fdk::host::hasClient()) hbfuzz::finding("the plug-in did not register");
  fdk::host::setHostVersion(fdk::host::clientRelease(), 0);
  fdk::host::initialize(FA_Init_First);
}

// End the session as a user does: close the plug-in's windows that are on
// screen with their close boxes, close every document and book, quit.
void endSession() {
  fdk::host::DialogAction close;
  close.item = FV_DlgCloseBox;
  for (const std::string &resource : fdk::host::openDialogResources())
    fdk::host::dialogAction(resource, close);
  for (int kind : {FP_FirstOpenDoc, FP_FirstOpenBook}) {
    // A file the plug-in keeps open (its answer cancels the close) is left to
    // the next session's reset; count so that such a file ends the loop.
    for (int left = 1000; left > 0; --left) {
      F_ObjHandleT h = F_ApiGetId(0, 0, kind);
      if (!h || !fdk::host::userClose(h)) break;
    }
  }
  fdk::host::userQuit();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The player reports bad lines on standard error; millions of them say nothing.
  std::cerr.rdbuf(nullptr);
  hbfuzz::checkEveryExport();
  void *library = dlopen(HB_DELIVERABLE, RTLD_NOW | RTLD_LOCAL);
  if (!library) hbfuzz::finding(std::string("cannot load the deliverable: ") + dlerror());
  clientInit = reinterpret_cast<IntT (*)(void)>(dlsym(library, "F_ApiClientInit"));
  if (!clientInit) hbfuzz::finding("the deliverable exports no F_ApiClientInit");
  sample = hbfuzz::readFiles(HB_EXAMPLES_DIR "/root");
  // The files the plug-in is delivered with (not the folder's README or its
  // dialog resources), installed into the plug-in folder as an installer would.
  for (auto &[relative, bytes] : hbfuzz::readFiles(HB_RESOURCES_DIR)) {
    if (relative.has_parent_path() || relative.filename().string().rfind("README", 0) == 0) continue;
    delivered.emplace_back(
        std::filesystem::path("C/Program Files/Adobe/FrameMaker/fminit/Plugins") / relative,
        std::move(bytes));
  }
  if (sample.empty() || delivered.empty()) hbfuzz::finding("cannot read the sample or the delivered files");
  // What the plug-in sets up once per process (the XPath engine) is set up in a
  // first session; the second one's start-up is what every input's repeats.
  for (int session = 0; session < 2; ++session) {
    hbfuzz::Run run;
    startSession();
    referenceStartUp = fdk::host::transcript().lines();
    endSession();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  hbfuzz::Run run;
  startSession();
  const std::vector<std::string> &startUp = fdk::host::transcript().lines();
  if (startUp != referenceStartUp) {
    for (size_t i = 0; i < startUp.size() || i < referenceStartUp.size(); ++i) {
      std::string was = i < referenceStartUp.size() ? referenceStartUp[i] : "(none)";
      std::string now = i < startUp.size() ? startUp[i] : "(none)";
      if (was != now) {
        std::fprintf(stderr, "start-up line %zu was: %s\nnow: %s\n", i + 1, was.c_str(), now.c_str());
        break;
      }
    }
    hbfuzz::finding(
        "the session started otherwise than the reference session: an earlier input changed the plug-in");
  }

  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  std::vector<hbhost::ScriptLine> script;
  hbhost::readScriptLines(in, script);
  bool quit = false;
  for (const auto &line : script) {
    if (line.verb == "tree" && line.rest.find('>') != std::string::npos) continue;
    hbhost::playScript({line});
    // Whether or not the plug-in let FrameMaker quit, the session is over.
    if ((quit = line.verb == "quit")) break;
  }
  if (!quit) endSession();
  // Allocations do not fail under the sanitizers (they end the run instead), so
  // the plug-in's report of a callback stopped for want of memory means that
  // some other C++ exception left one of its handlers.
  for (const std::string &alert : fdk::host::transcript().details("alert"))
    if (alert.find("there was not enough memory") != std::string::npos)
      hbfuzz::finding("a C++ exception left one of the plug-in's handlers");
  return 0;
}
