// A small book for book updates and Process Book runs: C:\Books\pb.book holds a
// generated table of contents (toc.fm, component type 1, structured, its root
// TOC carrying Kind="contents"), a.fm, a folder "Part" holding b.fm, an empty
// top-level folder, and c.fm. Each chapter's title is a Heading1 paragraph
// (Alpha, Beta, Gamma) and it defines the colour Color8. The conversion table
// C:\Tables\conv.fm maps Heading1TOC paragraphs to Entry elements under TOC.
#pragma once

#include <string>
#include <vector>

#include "bk_settings.h"
#include "hb_lists.h"
#include "hb_strings.h"
#include "library_fixture.h"

inline std::string pbChapter(const char *title) {
  return std::string(
             "<fm-document version=\"1\"><property num=\"1484\" value=\"1\"/><formats>"
             "<format kind=\"paragraph\" name=\"Heading1\"/><format kind=\"paragraph\" name=\"Body\"/>"
             "<format kind=\"colour\" name=\"Color8\"/><format kind=\"colour\" name=\"Black\"/>"
             "<format kind=\"condition\" name=\"Internal\"/><format kind=\"condition\" name=\"Print\"/>"
             "</formats><pages><page kind=\"body\"/></pages><flow name=\"A\" main=\"yes\">"
             "<element tag=\"Chapter\"><element tag=\"Title\"><pgf format=\"Heading1\"/><text>") +
         title +
         "</text></element><element tag=\"Para\"><pgf format=\"Body\"/><text>Text.</text></element>"
         "</element></flow></fm-document>";
}

// Free what Process Book's record holds and zero it; the caller sets what its
// tests start from.
inline ProcessBookParmsT &freshProcessBookRecord() {
  ProcessBookParmsT &p = gProcessBookParms;
  hb_StringsFree(&p.showConditions);
  hb_StringsFree(&p.hideConditions);
  hb_StrFree(&p.preScript);
  hb_StrFree(&p.postScript);
  hb_StrFree(&p.conversionTable);
  p = ProcessBookParmsT{};
  return p;
}

class ProcessBookFiles : public LibraryTest {
 protected:
  void writeProcessBook() {
    writeFile("C:\\Books\\a.fm", pbChapter("Alpha"));
    writeFile("C:\\Books\\b.fm", pbChapter("Beta"));
    writeFile("C:\\Books\\c.fm", pbChapter("Gamma"));
    writeFile(
        "C:\\Books\\toc.fm",
        "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"Heading1TOC\"/></formats>"
        "<element-definitions><element-definition name=\"TOC\" type=\"1\">"
        "<attribute name=\"Kind\" type=\"0\"/></element-definition></element-definitions>"
        "<pages><page kind=\"body\"/></pages><flow name=\"A\" main=\"yes\">"
        "<element tag=\"TOC\"><attribute name=\"Kind\"><value>contents</value></attribute>"
        "<element tag=\"Entry\"><pgf format=\"Heading1TOC\"/><text>Old</text></element>"
        "</element></flow></fm-document>");
    writeFile("C:\\Books\\pb.book",
              "<fm-book version=\"1\" root=\"Manual\">"
              "<component type=\"file\" path=\"toc.fm\" element=\"TOC\"><property num=\"531\" value=\"1\"/>"
              "</component>"
              "<component type=\"file\" path=\"a.fm\" element=\"Chapter\"/>"
              "<component type=\"folder\" name=\"Part\" element=\"Part\">"
              "<component type=\"file\" path=\"b.fm\" element=\"Chapter\"/></component>"
              "<component type=\"folder\" name=\"Empty\" element=\"Part\"/>"
              "<component type=\"file\" path=\"c.fm\" element=\"Chapter\"/></fm-book>");
    writeFile("C:\\Tables\\conv.fm",
              "<fm-document version=\"1\"><formats><format kind=\"paragraph\" name=\"Body\"/></formats>"
              "<pages><page kind=\"body\"/></pages><flow name=\"A\" main=\"yes\">"
              "<paragraph format=\"Body\">(root) = TOC</paragraph>"
              "<paragraph format=\"Body\">Heading1TOC = Entry</paragraph></flow></fm-document>");
  }

  // The main flow's paragraphs as "format:text", and its root's tag ("" none).
  std::vector<std::string> paragraphs(F_ObjHandleT doc) {
    std::vector<std::string> out;
    F_ObjHandleT frame = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_FirstTextFrameInFlow);
    for (F_ObjHandleT p = F_ApiGetId(doc, frame, FP_FirstPgf); p; p = F_ApiGetId(doc, p, FP_NextPgfInFlow)) {
      std::string text;
      F_TextItemsT items = F_ApiGetText(doc, p, FTI_String);
      for (UIntT i = 0; i < items.len; ++i) text += items.val[i].u.sdata;
      F_ApiDeallocateTextItems(&items);
      out.push_back(takeString(F_ApiGetString(doc, p, FP_Name)) + ":" + text);
    }
    return out;
  }
  std::string rootTag(F_ObjHandleT doc) {
    F_ObjHandleT root = F_ApiGetId(doc, F_ApiGetId(0, doc, FP_MainFlowInDoc), FP_HighestLevelElement);
    if (!root) return "";
    return takeString(F_ApiGetString(doc, F_ApiGetId(doc, root, FP_ElementDef), FP_Name));
  }
};
