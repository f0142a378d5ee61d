// The check of every XML export of a fuzz target that exports: bytes that
// libxml2, a parser independent of the stand-in's, does not read as well-formed
// XML are a finding, even where the stand-in's own reader would take them.
#pragma once

#include <string>
#include <string_view>

#include <fdk_host/host.h>

#include "fuzz_run.h"
#include "xml_wellformed.h"

namespace hbfuzz {

// Report an export that is not well-formed XML as a finding.
inline void checkExport(const std::string &path, std::string_view bytes) {
  std::string fault = hbcheck::xmlFault(bytes);
  if (!fault.empty()) finding("the XML export " + path + " is not well-formed XML: " + fault);
}

// Check every XML export of the process from now on.
inline void checkEveryExport() { fdk::host::checkExports(checkExport); }

}  // namespace hbfuzz
