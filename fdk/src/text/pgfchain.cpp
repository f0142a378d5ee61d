// The document's chain of paragraphs (FP_FirstPgfInDoc, FP_NextPgfInDoc): each
// flow's paragraphs in turn, with a table's title and cell paragraphs and a
// footnote's where they are anchored, read from the element tree where that is
// quicker than making the whole chain.
#include "layout.h"

#include <algorithm>

namespace fdk::model::textlayout {

// Add the paragraphs of an element's subtree in document order.
void chainElements(Document &doc, const Element &e, std::vector<F_ObjHandleT> &out) {
  if (auto it = doc.blockParagraph.find(e.handle());
      it != doc.blockParagraph.end() && find<Paragraph>(it->second, FO_Pgf))
    out.push_back(it->second);
  for (F_ObjHandleT c : e.children)
    if (const Element *child = element(c)) chainElements(doc, *child, out);
}

}  // namespace fdk::model::textlayout

namespace fdk::model {

using namespace textlayout;

const std::vector<F_ObjHandleT> &paragraphChain(Document &doc) {
  ensureText(doc);
  if (doc.pgfChainGeneration == state().structureGeneration && doc.layoutGeneration == doc.pgfChainGeneration)
    return doc.pgfChain;
  doc.pgfChain.clear();
  doc.pgfChainIndex.clear();
  for (F_ObjHandleT fh : doc.flows) {
    auto *flow = find<Flow>(fh, FO_Flow);
    if (!flow) continue;
    if (const Element *root = element(flow->root)) {
      chainElements(doc, *root, doc.pgfChain);
      continue;
    }
    // An unstructured paragraph is followed by the paragraphs of the tables
    // anchored in it.
    for (F_ObjHandleT fr : flow->frames)
      if (auto *frame = find<TextFrame>(fr, FO_TextFrame))
        for (F_ObjHandleT ph : frame->paragraphs)
          if (auto *p = find<Paragraph>(ph, FO_Pgf)) {
            doc.pgfChain.push_back(ph);
            for (const auto &[at, th] : p->tables)
              if (auto *t = find<Table>(th, FO_Tbl); t && element(t->element))
                chainElements(doc, *element(t->element), doc.pgfChain);
          }
  }
  for (size_t i = 0; i < doc.pgfChain.size(); ++i) doc.pgfChainIndex[doc.pgfChain[i]] = i;
  doc.pgfChainGeneration = doc.layoutGeneration;
  return doc.pgfChain;
}

namespace {

// Without tables and footnotes the chain of paragraphs is each flow's in turn.
bool chainedByFlows(const Document &doc) { return doc.tables.empty() && !doc.footnoteCount; }

// The first paragraph of the flows from doc.flows[from] on, or 0.
F_ObjHandleT firstOfFlows(const Document &doc, size_t from) {
  for (size_t i = from; i < doc.flows.size(); ++i)
    if (auto *flow = find<Flow>(doc.flows[i], FO_Flow);
        flow && !flow->frames.empty() && find<Paragraph>(flow->firstParagraph, FO_Pgf))
      return flow->firstParagraph;
  return 0;
}

// The live paragraph an element makes, or 0.
F_ObjHandleT paragraphMadeBy(const Document &doc, const Element &e) {
  auto it = doc.blockParagraph.find(e.handle());
  return it != doc.blockParagraph.end() && find<Paragraph>(it->second, FO_Pgf) ? it->second : 0;
}

// The element after `e` in document order (its first child, else the next
// sibling of it or of an element above it), or nullptr at the end of its tree.
const Element *elementAfter(const Element *e) {
  if (const Element *first = element(e->children.front())) return first;
  for (; e; e = element(e->parent))
    if (const Element *next = element(nextSiblingOf(*e))) return next;
  return nullptr;
}

// The first paragraph in document order from the element `e` on (itself
// included) and then in the flows after doc.flows[flow], as the chain of
// paragraphs has them: `out`, 0 when none. False when a flow without structure
// comes first: the chain itself tells then.
bool paragraphFrom(const Document &doc, const Element *e, size_t flow, F_ObjHandleT &out) {
  for (;;) {
    for (; e; e = elementAfter(e))
      if ((out = paragraphMadeBy(doc, *e))) return true;
    if (++flow >= doc.flows.size()) return out = 0, true;
    auto *f = find<Flow>(doc.flows[flow], FO_Flow);
    if (f && !(e = element(f->root)) && !f->frames.empty()) return false;
  }
}

// The index in doc.flows of the flow whose structure holds element `e`.
size_t flowHolding(const Document &doc, const Element &e) {
  const Element *root = &e;
  while (const Element *up = element(root->parent)) root = up;
  for (size_t i = 0; i < doc.flows.size(); ++i)
    if (auto *f = find<Flow>(doc.flows[i], FO_Flow); f && f->root == root->handle()) return i;
  return doc.flows.size();
}

}  // namespace

F_ObjHandleT firstParagraphInDoc(Document &doc) {
  ensureText(doc);
  // A table before every paragraph of its flow comes first.
  if (chainedByFlows(doc) || !doc.unanchoredTables) return firstOfFlows(doc, 0);
  auto *first = doc.flows.empty() ? nullptr : find<Flow>(doc.flows.front(), FO_Flow);
  F_ObjHandleT found = 0;
  if (const Element *root = first ? element(first->root) : nullptr;
      root && paragraphFrom(doc, root, 0, found))
    return found;
  const auto &chain = paragraphChain(doc);
  return chain.empty() ? 0 : chain.front();
}

F_ObjHandleT nextParagraphInDoc(Document &doc, F_ObjHandleT h) {
  ensureText(doc);
  auto *p = find<Paragraph>(h, FO_Pgf);
  auto *frame = p && p->owner == doc.handle() ? find<TextFrame>(p->frame, FO_TextFrame) : nullptr;
  // The paragraphs of tables and footnotes follow the flow paragraph they are
  // anchored in: from one of those, or from a paragraph that anchors any, the
  // next is found in the element tree, which orders them.
  if (!chainedByFlows(doc) &&
      (!frame || !p->tables.empty() || !p->footnotes.empty() || (!p->nextInFlow && doc.unanchoredTables))) {
    const Element *block = p && p->owner == doc.handle() ? element(p->block) : nullptr;
    // A table anchored in a paragraph without structure stands in no flow's.
    const size_t flow = block ? flowHolding(doc, *block) : doc.flows.size();
    F_ObjHandleT next = 0;
    if (flow < doc.flows.size() && paragraphMadeBy(doc, *block) == h &&
        paragraphFrom(doc, elementAfter(block), flow, next))
      return next;
    const auto &chain = paragraphChain(doc);
    auto it = doc.pgfChainIndex.find(h);
    return it == doc.pgfChainIndex.end() || it->second + 1 >= chain.size() ? 0 : chain[it->second + 1];
  }
  if (!frame) return 0;
  if (p->nextInFlow) return p->nextInFlow;
  auto flow = std::find(doc.flows.begin(), doc.flows.end(), frame->flow);
  return flow == doc.flows.end() ? 0 : firstOfFlows(doc, static_cast<size_t>(flow - doc.flows.begin()) + 1);
}

}  // namespace fdk::model
