// The fixture of tests of the XPath engine's evaluation: the library fixture
// with an empty node table, the engine's options at their defaults (the host
// fixture puts them back) and its lists released at the end (so the leak check
// sees them), and helpers that write small documents and name each match by
// its "id" attribute.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "hb_elements.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "hb_xpath_engine.h"
#include "hb_xpath_navigator.h"
#include "library_fixture.h"

class XPathEngineTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    hb_XPathResetTable();
    hb_gXPathMaxMatches = hb_XPATH_DEFAULT_MAX_MATCHES;  // the other options are at their defaults
  }
  void TearDown() override {
    for (F_ObjHandleT d : opened_) F_ApiClose(d, FF_CLOSE_MODIFIED);
    closeOpenedByEngine();
    releaseXPathSession();
    LibraryTest::TearDown();
  }

  // Close the documents the engine opened (it leaves them open on purpose).
  void closeOpenedByEngine() {
    for (UIntT i = 0; i < hb_gXPathOpenedDocs.len; ++i) {
      F_ObjHandleT d = hb_FindOpenDocOrBook(hb_gXPathOpenedDocs.val[i], 0, 1);
      if (d) F_ApiClose(d, FF_CLOSE_MODIFIED);
    }
  }

  // Write a document whose main flow "A" holds the element tree given as the
  // file format's <element> markup, and open it.
  F_ObjHandleT openTree(const std::string &elements, const char *path = "C:\\d.fm",
                        const std::string &before = "") {
    writeFile(path, "<fm-document version=\"1\">" + before + "<flow name=\"A\" main=\"yes\">" + elements +
                        "</flow></fm-document>");
    F_ObjHandleT d = openFile(path);
    if (d) opened_.push_back(d);
    return d;
  }
  void keepOpen(F_ObjHandleT d) { opened_.push_back(d); }

  F_ObjHandleT rootOf(F_ObjHandleT d) { return hb_GetRootElement(d, "", 0); }

  // The name of a match: the value of its "id" attribute (its tag when it has
  // none), and "@" with the attribute's name for an attribute match.
  static std::string nameOf(F_ObjHandleT d, F_ObjHandleT e, IntT attribute = -1) {
    StringT id = nullptr;
    std::string name;
    if (hb_GetAttributeValue(d, e, "id", &id) >= 0 && !hb_StrIsEmpty(id)) {
      name = id;
    } else {
      StringT tag = hb_GetElementTag(d, e, 0);
      name = tag ? tag : "";
      hb_StrFree(&tag);
    }
    hb_StrFree(&id);
    if (attribute >= 0) {
      F_AttributesT list = F_ApiGetAttributes(d, e);
      if (static_cast<UIntT>(attribute) < list.len) name += std::string("@") + list.val[attribute].name;
      F_ApiDeallocateAttributes(&list);
    }
    return name;
  }

  // Every match of the expression, from the context (0: the document level of
  // the main flow), as hb_XPathFindNext gives them after a reset.
  std::vector<std::string> matches(F_ObjHandleT d, const char *expression, F_ObjHandleT context = 0,
                                   F_ObjHandleT flow = 0) {
    std::vector<std::string> names;
    IntT seq = hb_XPathCompile(expression, 1);
    EXPECT_TRUE(seq > 0 && seq < 50099) << expression << " gave " << seq;
    if (seq <= 0 || seq >= 50099) return names;
    hb_XPathResetSequence(seq, 1);
    for (int guard = 0; guard < 10000; ++guard) {
      F_ObjHandleT md = 0;
      IntT attribute = -1;
      F_ObjHandleT e = hb_FindNextNodeWithXpath(d, seq, context, flow, &md, &attribute);
      if (!e) break;
      names.push_back(nameOf(md, e, attribute));
    }
    return names;
  }

  static std::vector<std::string> list(std::initializer_list<const char *> names) {
    return std::vector<std::string>(names.begin(), names.end());
  }

 private:
  std::vector<F_ObjHandleT> opened_;
};

// An element of the test markup: tag, "id" attribute and content.
inline std::string el(const std::string &tag, const std::string &id, const std::string &content = "") {
  std::string attr = id.empty() ? "" : "<attribute name=\"id\"><value>" + id + "</value></attribute>";
  return "<element tag=\"" + tag + "\">" + attr + content + "</element>";
}
inline std::string txt(const std::string &text) { return "<text>" + text + "</text>"; }
// Element definitions of container tags with an "id" attribute first and then
// the attributes named (all strings), for the `before` part of openTree.
inline std::string defs(std::initializer_list<const char *> tags, const std::string &attributes = "") {
  std::string out = "<element-definitions>";
  for (const char *tag : tags) {
    out += std::string("<element-definition name=\"") + tag +
           "\" type=\"1\"><attribute name=\"id\" type=\"0\"/>";
    std::string rest = attributes;
    while (!rest.empty()) {
      size_t comma = rest.find(',');
      out += "<attribute name=\"" + rest.substr(0, comma) + "\" type=\"0\"/>";
      rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    out += "</element-definition>";
  }
  return out + "</element-definitions>";
}
