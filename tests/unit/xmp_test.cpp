// Tests of the XMP metadata writer: the packet it stores in a document, read
// back by an XML parser, for each form of field and for values that hold every
// character XML gives meaning to.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "hb_docs.h"
#include "library_fixture.h"

namespace {

class Xmp : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile(
        "C:\\meta.fm",
        "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"Body\"/></formats>"
        "<flow name=\"A\" main=\"yes\"><paragraph format=\"Body\">Text</paragraph></flow></fm-document>");
    doc = openFile("C:\\meta.fm");
    ASSERT_NE(doc, 0u);
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
  std::string packet() { return takeString(F_ApiGetString(0, doc, FP_XmpMetadata)); }
};

// A value with every character that needs escaping, and a few that do not.
const char kValue[] = "Tom & Jerry <b>\"quoted\" 'single'</b> > Größe";

TEST_F(Xmp, EveryFieldFormReadsBackWhole) {
  struct Case {
    const char *name;
    const char *where;  // an XPath to the value, in the parsed packet
  } cases[] = {
      {"Keywords", "//rdf:Description/@pdf:Keywords"},
      {"keywords", "//rdf:Description/@pdf:Keywords"},
      {"Job Reference", "//rdf:Description/xapBJ:JobRef/rdf:Bag/rdf:li"},
      {"Web Statement", "//rdf:Description/@xapRights:WebStatement"},
      {"Author", "//rdf:Description/dc:creator/rdf:Seq/rdf:li"},
      {"Title", "//rdf:Description/dc:title/rdf:Alt/rdf:li[@xml:lang='x-default']"},
      {"SUBJECT", "//rdf:Description/dc:description/rdf:Alt/rdf:li[@xml:lang='x-default']"},
      {"Copyright", "//rdf:Description/dc:rights/rdf:Alt/rdf:li[@xml:lang='x-default']"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    hb_SetXmpMetadata(doc, c.name, kValue);
    std::string text = packet();
    EXPECT_EQ(text.rfind("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>", 0), 0u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    pugi::xml_document xml;
    pugi::xml_parse_result parsed = xml.load_string(text.c_str(), pugi::parse_default | pugi::parse_pi);
    ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset << ": " << text;
    EXPECT_EQ(xml.select_nodes("//rdf:Description").size(), 1u);
    pugi::xpath_node value = xml.select_node(c.where);
    ASSERT_TRUE(value) << text;
    EXPECT_STREQ(value.attribute() ? value.attribute().value() : value.node().text().get(), kValue);
  }
  // Web statements carry their mark; the packet ends as a packet does.
  hb_SetXmpMetadata(doc, "Web Statement", "http://example.com/?a=1&b=2");
  EXPECT_NE(
      packet().find("xapRights:Marked='False' xapRights:WebStatement='http://example.com/?a=1&amp;b=2'"),
      std::string::npos);
  EXPECT_NE(packet().find("</rdf:RDF></x:xapmeta><?xpacket end='w'?>"), std::string::npos);
}

TEST_F(Xmp, AnUnknownFieldGivesAnEmptyDublinCoreDescription) {
  hb_SetXmpMetadata(doc, "Publisher", kValue);
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_string(packet().c_str()));
  pugi::xpath_node description = xml.select_node("//rdf:Description");
  ASSERT_TRUE(description);
  EXPECT_STREQ(description.node().attribute("xmlns:dc").value(), "http://purl.org/dc/elements/1.1/");
  EXPECT_FALSE(description.node().first_child());
  EXPECT_EQ(packet().find("Jerry"), std::string::npos);
}

TEST_F(Xmp, ThePacketIsSavedWithTheDocument) {
  hb_SetXmpMetadata(doc, "Title", kValue);
  std::string written = packet();
  ASSERT_NE(hb_SaveDocumentAs(doc, "C:\\saved.fm"), 0u);
  F_ApiClose(doc, FF_CLOSE_MODIFIED);
  doc = openFile("C:\\saved.fm");
  ASSERT_NE(doc, 0u);
  EXPECT_EQ(packet(), written);
}

}  // namespace
