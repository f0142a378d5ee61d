// The XPath node table: growth, linking, the pre-order walk, look-ups and the
// compiled-expression cache.
#include <cstdint>
#include <string>
#include <vector>

#include "hb_elements.h"
#include "hb_xpath_nodes.h"
#include "library_fixture.h"

namespace {

class XPathNodes : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    hb_XPathResetTable();
  }
  void TearDown() override {
    hb_XPathFreeNodes();
    LibraryTest::TearDown();
  }
  // A sequence root made as the compiler makes it: the next free node, unlinked.
  IntT newSequence(const char *expression) {
    if (hb_gXPathNodeCount >= hb_gXPathNodeCapacity) hb_XPathGrowNodes(100);
    IntT seq = hb_gXPathNodeCount++;
    hb_gXPathNodes[seq].type = hb_XPATH_SEQUENCE;
    hb_StrSet(&hb_gXPathNodes[seq].expression, expression);
    return seq;
  }
  const hb_XPathNodeT &at(IntT i) { return hb_gXPathNodes[i]; }
};

TEST_F(XPathNodes, ResetAndGrowth) {
  EXPECT_EQ(hb_gXPathNodeCount, 1);
  EXPECT_EQ(hb_gXPathNodeCapacity, 1);
  EXPECT_EQ(newSequence("/a"), 1);  // the first expression is sequence 1
  const hb_XPathNodeT &fresh = at(1);
  EXPECT_STREQ(fresh.nodeTest, "");
  EXPECT_EQ(fresh.resultAttribute, -1);
  EXPECT_EQ(fresh.firstOperandAttribute, -1);
  EXPECT_EQ(fresh.firstVisit, 1);
  EXPECT_EQ(fresh.spare, 1);
  EXPECT_EQ(fresh.matchedElements.len, 0u);
  EXPECT_EQ(hb_gXPathNodeCapacity, 101);
  // Growth stops at the node limit, where sequence numbers would meet error codes,
  // also for a growth that does not fit in an integer added to the capacity.
  EXPECT_EQ(hb_XPathGrowNodes(INT32_MAX), hb_XPATH_MAX_NODES + 1);
  EXPECT_EQ(hb_XPathGrowNodes(60000), hb_XPATH_MAX_NODES + 1);
  hb_gXPathNodeCount = hb_XPATH_MAX_NODES + 1;
  EXPECT_EQ(hb_XPathAddChild(1, hb_XPATH_NODE_HANDLERS, hb_XPATH_LAST_CHILD), 0);
  hb_XPathResetTable();
  EXPECT_EQ(hb_gXPathNodeCount, 1);
  EXPECT_EQ(hb_XPathFindCompiled("/a"), 0);
}

TEST_F(XPathNodes, LinkingChildrenAndSiblings) {
  IntT seq = newSequence("x");
  IntT handlers = hb_XPathAddChild(seq, hb_XPATH_NODE_HANDLERS, hb_XPATH_FIRST_CHILD);
  EXPECT_EQ(at(seq).firstChild, handlers);
  EXPECT_EQ(at(seq).lastChild, handlers);  // a first child of a childless node is also its last
  IntT b = hb_XPathAddChild(handlers, hb_XPATH_NODE_HANDLER, hb_XPATH_LAST_CHILD);
  IntT a = hb_XPathAddChild(handlers, hb_XPATH_NODE_HANDLER, hb_XPATH_FIRST_CHILD);
  IntT d = hb_XPathAddSibling(b, hb_XPATH_NODE_HANDLER, hb_XPATH_NEXT_SIBLING);
  IntT c = hb_XPathAddSibling(d, hb_XPATH_NODE_HANDLER, hb_XPATH_PREV_SIBLING);
  IntT first = hb_XPathAddSibling(a, hb_XPATH_NODE_HANDLER, hb_XPATH_PREV_SIBLING);
  std::vector<IntT> order;
  for (IntT i = at(handlers).firstChild; i; i = at(i).nextSibling) order.push_back(i);
  EXPECT_EQ(order, (std::vector<IntT>{first, a, b, c, d}));
  std::vector<IntT> back;
  for (IntT i = at(handlers).lastChild; i; i = at(i).prevSibling) back.push_back(i);
  EXPECT_EQ(back, (std::vector<IntT>{d, c, b, a, first}));
  EXPECT_EQ(at(d).parent, handlers);
  EXPECT_EQ(hb_XPathCountChildren(handlers), 5);
  EXPECT_EQ(hb_XPathSiblingIndex(c), 4);
  EXPECT_EQ(hb_XPathGetHandlerNode(seq, 1), first);
  EXPECT_EQ(hb_XPathGetHandlerNode(seq, 2), d);
  EXPECT_EQ(hb_XPathGetHandlerNode(seq, 3), handlers);
  EXPECT_EQ(hb_XPathLastStep(seq), d);
  EXPECT_EQ(hb_XPathAddChild(9999, hb_XPATH_TERM, hb_XPATH_LAST_CHILD), 0);  // no such node
}

TEST_F(XPathNodes, WalkAndAncestors) {
  // SEQUENCE > HANDLERS > (step1 > PREDICATE > (contains() > TERM > LITERAL), step2)
  IntT seq = newSequence("y");
  IntT handlers = hb_XPathAddChild(seq, hb_XPATH_NODE_HANDLERS, hb_XPATH_LAST_CHILD);
  IntT step1 = hb_XPathAddChild(handlers, hb_XPATH_NODE_HANDLER, hb_XPATH_LAST_CHILD);
  IntT pred = hb_XPathAddChild(step1, hb_XPATH_PREDICATE, hb_XPATH_LAST_CHILD);
  IntT fn = hb_XPathAddChild(pred, hb_XPATH_FN_CONTAINS, hb_XPATH_LAST_CHILD);
  IntT term = hb_XPathAddChild(fn, hb_XPATH_TERM, hb_XPATH_LAST_CHILD);
  IntT literal = hb_XPathAddChild(term, hb_XPATH_LITERAL_STRING, hb_XPATH_LAST_CHILD);
  IntT step2 = hb_XPathAddChild(handlers, hb_XPATH_NODE_HANDLER, hb_XPATH_LAST_CHILD);
  // A walk over the sequence's subtree visits every node on the way down, then returns.
  std::vector<IntT> down;
  hb_gWalkStep = hb_WALK_DOWN;
  for (IntT i = at(seq).firstChild; i && i != seq; i = hb_XPathWalkNext(i))
    if (hb_gWalkStep != hb_WALK_UP) down.push_back(i);
  EXPECT_EQ(down, (std::vector<IntT>{handlers, step1, pred, fn, term, literal, step2}));
  // A childless node's walk ends at once.
  EXPECT_EQ(at(literal).firstChild, 0);
  EXPECT_EQ(hb_XPathFindAncestorOfType(literal, hb_XPATH_PREDICATE, 0), pred);
  EXPECT_EQ(hb_XPathFindAncestorOfType(pred, hb_XPATH_PREDICATE, 1), pred);
  EXPECT_EQ(hb_XPathFindAncestorOfType(pred, hb_XPATH_PREDICATE, 0), 0);
  EXPECT_EQ(hb_XPathFindPredicateOrTerm(literal, 0), term);
  EXPECT_EQ(hb_XPathFindPredicateOrTerm(step2, 1), 0);
  EXPECT_EQ(hb_XPathGetHandlerNode(literal, 4), step1);
  EXPECT_EQ(hb_XPathGetHandlerNode(handlers, 4), 0);
  EXPECT_EQ(hb_XPathGetHandlerNode(step1, 1), 0);  // only a sequence has steps by number
}

TEST_F(XPathNodes, CompiledExpressionCache) {
  IntT a = newSequence("//Para[@Id='x']");
  IntT b = newSequence("//para");
  EXPECT_EQ(hb_XPathFindCompiled("//Para[@Id='x']"), a);
  EXPECT_EQ(hb_XPathFindCompiled("//para"), b);
  EXPECT_EQ(hb_XPathFindCompiled("//PARA"), 0);  // letter case counts
  EXPECT_EQ(hb_XPathFindCompiled(""), 0);
  EXPECT_EQ(hb_XPathFindCompiled(nullptr), 0);
  hb_gXPathCacheLimit = 2;  // two nodes in use: within the limit
  hb_XPathTrimCache();
  EXPECT_EQ(hb_XPathFindCompiled("//para"), b);
  hb_gXPathCacheLimit = 1;
  hb_XPathTrimCache();
  EXPECT_EQ(hb_XPathFindCompiled("//para"), 0);
  hb_gXPathCacheLimit = 1000;
}

}  // namespace
