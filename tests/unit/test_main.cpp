// Test runner of the unit tests. Every test starts from a fresh host session
// (see HostTest in host_fixture.h); this runner sets up GoogleTest and, where
// libxml2 is there, the check of every XML export the tests make.
#include <gtest/gtest.h>

#ifdef HB_CHECK_XML_EXPORTS
#include <fdk_host/host.h>

#include "../xml_wellformed.h"

namespace {

// Fail the running test when an XML export it saved is not well-formed XML.
void checkExport(const std::string &path, std::string_view bytes) {
  std::string fault = hbcheck::xmlFault(bytes);
  if (!fault.empty()) ADD_FAILURE() << "the XML export " << path << " is not well-formed: " << fault;
}

}  // namespace
#endif

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef HB_CHECK_XML_EXPORTS
  fdk::host::checkExports(checkExport);
#endif
  return RUN_ALL_TESTS();
}
