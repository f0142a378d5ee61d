// Root elements, tags and attribute definitions of elements.
#include <string>

#include "hb_elements.h"
#include "library_fixture.h"

namespace {

// Each test works on a fresh copy of the readonly.fm fixture, written to C:\t.fm and opened in
// SetUp, then closed in TearDown.
class Elements : public LibraryTest {
 protected:
  F_ObjHandleT doc = 0, topic = 0;
  void SetUp() override {
    LibraryTest::SetUp();
    writeFile("C:\\t.fm", fixtureFile("readonly.fm"));
    doc = openFile("C:\\t.fm");
    // topic is the highest-level element of the main flow, the root the tests compare results
    // against.
    topic = F_ApiGetId(0, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
  }
  void TearDown() override {
    F_ApiClose(doc, FF_CLOSE_MODIFIED);
    LibraryTest::TearDown();
  }
};

TEST_F(Elements, RootsAndTags) {
  // The root is found by flow name or by flow handle. An unknown name, no document, or a handle
  // that is not a document or book gives 0.
  EXPECT_EQ(hb_GetRootElement(doc, "Main", 0), topic);
  EXPECT_EQ(hb_GetRootElement(doc, "", F_ApiGetId(0, doc, FP_MainFlowInDoc)), topic);
  EXPECT_EQ(hb_GetRootElement(doc, "NoSuchFlow", 0), 0u);
  EXPECT_EQ(hb_GetRootElement(0, "", 0), 0u);
  EXPECT_EQ(hb_GetRootElement(topic, "", 0), 0u);  // not a document or book
  EXPECT_EQ(takeString(hb_GetElementTag(doc, topic, 0)), "Topic");
  EXPECT_EQ(takeString(hb_GetElementTag(doc, topic, 1)), "Topic(draft)");
  hb_gError = 0;
  // Without a document the tag comes back empty and hb_gError is set to 200.
  EXPECT_EQ(takeString(hb_GetElementTag(0, topic, 0)), "");
  EXPECT_EQ(hb_gError, 200);
}

TEST_F(Elements, AttributeDefinitionsByName) {
  F_AttributeDefT def{};
  ASSERT_EQ(hb_GetAttributeDef(doc, topic, "Id", &def), 1);
  EXPECT_EQ(def.readOnly, 2);
  EXPECT_EQ(def.attrType, 7);
  // def is released before it is passed to the failing lookups below.
  F_ApiDeallocateAttributeDef(&def);
  hb_gError = 0;
  EXPECT_EQ(hb_GetAttributeDef(doc, topic, "id", &def), 0);  // names are exact
  EXPECT_EQ(hb_gError, 212);
  // A null element fails with 200, where the wrong-case name failed with 212.
  EXPECT_EQ(hb_GetAttributeDef(doc, 0, "Id", &def), 0);
  EXPECT_EQ(hb_gError, 200);
}

}  // namespace
