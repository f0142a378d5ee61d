// The fixture of tests of the XPath engine's front end: an empty node table per
// test (released at the end, so the leak check sees every node's texts), the
// default maximum expression length, and no error reported yet; with helpers
// that compile an expression and read its tree dump or its reported error.
#pragma once

#include <string>

#include "hb_globals.h"
#include "hb_xpath_compile.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_report.h"
#include "host_fixture.h"

class XPathTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    hb_XPathResetTable();
    hb_XPathSetMaxExprLength(hb_XPATH_DEFAULT_MAX_EXPR_LENGTH);
    hb_gXPathReportedCode = 0;
    hb_gXPathReportedColumn = -1;
    hb_gXPathReportCount = 0;
  }
  void TearDown() override {
    hb_XPathFreeNodes();
    hb_XPathSetMaxExprLength(hb_XPATH_DEFAULT_MAX_EXPR_LENGTH);
    HostTest::TearDown();
  }

  static bool isSequence(IntT result) { return result > 0 && result < hb_XPATH_ERR_FIRST; }

  // The tree dump of a compiled sequence, without its heading.
  static std::string dumpOf(IntT sequence) {
    size_t before = fdk::host::console().size();
    hb_XPathDumpTree(nullptr, sequence);
    std::string printed = fdk::host::console().substr(before);
    size_t body = printed.find("'\n\n");
    return body == std::string::npos ? printed : printed.substr(body + 3);
  }

  // Compile (reporting errors) and return the tree dump; "" when it failed.
  static std::string dump(const char *expression) {
    IntT sequence = hb_XPathCompile(expression, 1);
    EXPECT_TRUE(isSequence(sequence)) << expression << " gave " << sequence;
    return isSequence(sequence) ? dumpOf(sequence) : "";
  }
};
