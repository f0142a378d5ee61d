// The stand-in's book update (generated files rebuilt from the book, page
// numbering on from component to component) and its Structure Generator client.
#include <string>
#include <vector>

#include "hb_strings.h"
#include "process_book_fixture.h"

namespace {

class BookUpdate : public ProcessBookFiles {
 protected:
  void SetUp() override {
    ProcessBookFiles::SetUp();
    writeProcessBook();
  }
  void TearDown() override {
    closeEverything();
    ProcessBookFiles::TearDown();
  }
  void update(F_ObjHandleT book, IntT generated, IntT numbering) {
    F_PropValsT params = F_ApiGetUpdateBookDefaultParams();
    params.val[F_ApiGetPropIndex(&params, FS_UpdateBookGeneratedFiles)].propVal.u.ival = generated;
    params.val[F_ApiGetPropIndex(&params, FS_UpdateBookNumbering)].propVal.u.ival = numbering;
    EXPECT_EQ(F_ApiUpdateBook(book, &params, nullptr), FE_Success);
    F_ApiDeallocatePropVals(&params);
  }
};

// A generated file is rebuilt from the ordinary components in book order (the
// folder's b.fm included), losing its structure; type 16 or flag 517 at 0
// keep it out of the update. Closed components are opened off screen and the
// regenerated file, when the update opened it, is saved and closed again.
TEST_F(BookUpdate, RegeneratesGeneratedFilesFromTheBook) {
  const std::vector<std::string> regenerated = {"Heading1TOC:Alpha", "Heading1TOC:Beta", "Heading1TOC:Gamma"};
  struct Case {
    const char *name;
    int docType, flag;
    bool regenerates;
  } cases[] = {{"a generated file", 1, 1, true},
               {"marked ordinary", 16, 1, false},
               {"its regeneration flag off", 1, 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    writeProcessBook();
    F_ObjHandleT book = openFile("C:\\Books\\pb.book");
    F_ObjHandleT tocComponent = bookDocs(book)[0];
    F_ApiSetInt(book, tocComponent, FP_ComponentDocType, c.docType);
    F_ApiSetInt(book, tocComponent, FP_ComponentFlag, c.flag);
    F_ObjHandleT toc = openFile("C:\\Books\\toc.fm");
    update(book, 1, 0);
    EXPECT_EQ(paragraphs(toc), c.regenerates ? regenerated : std::vector<std::string>{"Heading1TOC:Old"});
    EXPECT_EQ(rootTag(toc), c.regenerates ? "" : "TOC");
    // Only toc.fm was open: the chapters were read off screen and closed unchanged.
    EXPECT_EQ(hb_FindOpenDocByPath("C:\\Books\\b.fm"), 0u);
    closeEverything();
  }
  F_ObjHandleT book = openFile("C:\\Books\\pb.book");
  update(book, 1, 0);  // toc.fm closed: saved and closed by the update
  EXPECT_EQ(hb_FindOpenDocByPath("C:\\Books\\toc.fm"), 0u);
  F_ObjHandleT toc = openFile("C:\\Books\\toc.fm");
  EXPECT_EQ(paragraphs(toc), regenerated);
}

// Numbering carries the page numbers on across the components in book order.
TEST_F(BookUpdate, NumbersPagesOnFromComponentToComponent) {
  F_ObjHandleT book = openFile("C:\\Books\\pb.book");
  F_ObjHandleT c = openFile("C:\\Books\\c.fm");
  auto firstPage = [&](F_ObjHandleT doc) {
    return takeString(F_ApiGetString(doc, F_ApiGetId(0, doc, FP_FirstBodyPageInDoc), FP_PageNumString));
  };
  EXPECT_EQ(firstPage(c), "1");
  update(book, 0, 1);
  EXPECT_EQ(firstPage(c), "4");                  // toc, a and b take a page each
  F_ObjHandleT b = openFile("C:\\Books\\b.fm");  // saved by the update
  EXPECT_EQ(firstPage(b), "3");
}

// The Structure Generator writes the input, structured by the conversion
// table, at the output name; it refuses ids of no open document and a
// "StructureDoc" before it knows what to work on, and changes nothing then.
TEST_F(BookUpdate, StructureGeneratorMessages) {
  fdk::host::addStandInClient("Structure Generator", 0);
  F_ObjHandleT conv = openFile("C:\\Tables\\conv.fm");
  writeFile("C:\\Books\\list.fm",
            "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"Heading1TOC\"/>"
            "<format kind=\"paragraph\" name=\"Body\"/></formats><pages><page kind=\"body\"/></pages>"
            "<flow name=\"A\" main=\"yes\"><paragraph format=\"Heading1TOC\">One</paragraph>"
            "<paragraph format=\"Body\">Two</paragraph></flow></fm-document>");
  F_ObjHandleT list = openFile("C:\\Books\\list.fm");
  auto call = [](const std::string &m) { return F_ApiCallClient("Structure Generator", m.c_str()); };
  EXPECT_EQ(call("StructureDoc"), -1);
  EXPECT_EQ(call("INPUTDOCID 12"), -1);
  EXPECT_EQ(call("RULEDOCID x"), -1);
  EXPECT_EQ(call("OUTPUTDOCNAME "), -1);
  EXPECT_EQ(call("Structure"), -1);
  EXPECT_EQ(call("INPUTDOCID " + std::to_string(list)), 0);
  EXPECT_EQ(call("RULEDOCID " + std::to_string(conv)), 0);
  EXPECT_EQ(call("OUTPUTDOCNAME C:\\Out\\list.fm"), 0);
  std::filesystem::create_directories(onDisk("C:\\Out"));
  EXPECT_EQ(call("StructureDoc"), 0);
  EXPECT_EQ(paragraphs(list), (std::vector<std::string>{"Heading1TOC:One", "Body:Two"}));  // input unchanged
  F_ObjHandleT out = openFile("C:\\Out\\list.fm");
  EXPECT_EQ(rootTag(out), "TOC");
  EXPECT_EQ(paragraphs(out), (std::vector<std::string>{"Heading1TOC:One", "Body:Two"}));
  F_ObjHandleT first =
      F_ApiGetId(out, F_ApiGetId(out, F_ApiGetId(0, out, FP_MainFlowInDoc), FP_HighestLevelElement),
                 FP_FirstChildElement);
  EXPECT_EQ(takeString(F_ApiGetString(out, F_ApiGetId(out, first, FP_ElementDef), FP_Name)), "Entry");
  // A queued answer stands in for the generator's own.
  fdk::host::queueClientAnswer("Structure Generator", -1);
  EXPECT_EQ(call("INPUTDOCID " + std::to_string(list)), -1);
}

}  // namespace
