/*
 * Axes of the XPath engine's location steps, the FrameMaker properties the
 * fmprop:: axis reads, the node test and the step routines: each takes the
 * step's context and last candidate and answers the next candidate, 0 (the
 * document level) or hb_XPATH_NOTHING. The compiler stores the codes on each
 * step; the navigator calls the routines.
 */
#ifndef HB_XPATH_AXES_H
#define HB_XPATH_AXES_H

#include <fdk/fdk.h>

/* The axis of a step (a NODE HANDLER's axis field). */
typedef enum {
  hb_XPATH_AXIS_ROOT = 1,               /* the document level above the root element */
  hb_XPATH_AXIS_SELF = 2,               /* the context element */
  hb_XPATH_AXIS_CHILD = 3,              /* its children */
  hb_XPATH_AXIS_DESCENDANT = 4,         /* everything below it */
  hb_XPATH_AXIS_PARENT = 5,             /* its parent */
  hb_XPATH_AXIS_ANCESTOR = 6,           /* everything above it */
  hb_XPATH_AXIS_ANCESTOR_OR_SELF = 7,   /* itself, then everything above it */
  hb_XPATH_AXIS_DESCENDANT_OR_SELF = 8, /* itself, then everything below it */
  hb_XPATH_AXIS_PRECEDING = 9,          /* previous siblings and their subtrees */
  hb_XPATH_AXIS_PRECEDING_SIBLING = 10, /* previous siblings, nearest first */
  hb_XPATH_AXIS_FOLLOWING = 11,         /* next siblings and their subtrees */
  hb_XPATH_AXIS_FOLLOWING_SIBLING = 12, /* next siblings */
  hb_XPATH_AXIS_ATTRIBUTE = 13,         /* its attributes */
  hb_XPATH_AXIS_FMPROP = 14,            /* a FrameMaker property of it */
  hb_XPATH_AXIS_FMBOOK = 15,            /* the book that holds the document */
  hb_XPATH_AXIS_FMCOMP = 16,            /* the book component of the document */
  hb_XPATH_AXIS_FMCHAP = 17,            /* the document of a book component */
  hb_XPATH_AXIS_FMFILE = 18,            /* a document named by path or id */
  hb_XPATH_AXIS_FLOW_ANY = 19,          /* a named flow on any page */
  hb_XPATH_AXIS_FLOW_BODY = 20,         /* a named flow on body pages */
  hb_XPATH_AXIS_FLOW_MASTER = 21,       /* a named flow on master pages */
  hb_XPATH_AXIS_FLOW_REF = 22           /* a named flow on reference pages */
} hb_XPathAxisT;

/* The kinds of hb_XPathStepPrecedingOrFollowing. */
#define hb_XPATH_PRECEDING 1
#define hb_XPATH_FOLLOWING 2
/* The page kind of hb_XPathStepFlow for a flow on any page. */
#define hb_XPATH_ANY_PAGE (-1)

/* The FrameMaker properties of the fmprop:: axis. */
typedef enum {
  hb_XPATH_FMPROP_NONE = -1,          /* not a property name */
  hb_XPATH_FMPROP_IMPORT_OB_FILE = 1, /* "ImportObFile": graphic file paths */
  hb_XPATH_FMPROP_PGF_TAG = 2,        /* "PgfTag": paragraph format */
  hb_XPATH_FMPROP_TBL_TAG = 3,        /* "TblTag": table format */
  hb_XPATH_FMPROP_F_CHANGE_BAR = 4,   /* "FChangeBar": change bar on or off */
  hb_XPATH_FMPROP_XREF_NAME = 5,      /* "XRefName": cross-reference format */
  hb_XPATH_FMPROP_XREF_SRC_TEXT = 6,  /* "XRefSrcText": cross-reference source text */
  hb_XPATH_FMPROP_XREF_SRC_FILE = 7,  /* "XRefSrcFile": cross-reference source file */
  hb_XPATH_FMPROP_M_TYPE_NAME = 8,    /* "MTypeName": marker type */
  hb_XPATH_FMPROP_M_TEXT = 9,         /* "MText": marker text */
  hb_XPATH_FMPROP_PAGE_NUM_INT = 10,  /* "PageNumInt": page numbers */
  hb_XPATH_FMPROP_PAGE_NUM_STR = 11   /* "PageNumStr": page-number strings */
} hb_XPathFmPropT;

IntT hb_XPathFmPropCode(ConStringT name);
IntT hb_XPathFmPropApplies(IntT code, IntT elementType);

/* ---- The node test */
void hb_XPathForgetTags(void);

/* What the engine reads (tags, node tests, counts, attribute lists) is kept
 * for one outermost engine routine: a navigator call, or a public routine
 * called on its own. Each public routine that reads holds one of these; the
 * outermost one forgets the reads when it starts and when it ends, so a
 * routine called between calls never answers from an earlier read. A
 * navigator call (`call`) only marks itself under way: it forgets by its own
 * rules (at both ends, or within a pass of calls when the pass starts and
 * ends or a call opened a document). */
class hb_XPathReads {
 public:
  explicit hb_XPathReads(bool call = false);
  ~hb_XPathReads();
  hb_XPathReads(const hb_XPathReads &) = delete;
  hb_XPathReads &operator=(const hb_XPathReads &) = delete;
  /* Whether an engine routine is under way. */
  static bool underWay();
  /* Whether a navigator call is under way. */
  static bool inCall();

 private:
  bool call_;
};
const F_AttributesT *hb_XPathCallAttributes(F_ObjHandleT doc, F_ObjHandleT element);
IntT hb_XPathNodeTestMatches(F_ObjHandleT doc, F_ObjHandleT element, ConStringT nodeTest);

/* ---- The step routines */
F_ObjHandleT hb_XPathStepChild(F_ObjHandleT doc, F_ObjHandleT context, F_ObjHandleT candidate,
                               F_ObjHandleT root, ConStringT nodeTest);
F_ObjHandleT hb_XPathStepSelf(F_ObjHandleT doc, F_ObjHandleT element, ConStringT nodeTest, IntT *firstVisit);
F_ObjHandleT hb_XPathStepDescendant(F_ObjHandleT doc, F_ObjHandleT context, F_ObjHandleT candidate,
                                    F_ObjHandleT root, ConStringT nodeTest, IntT orSelf, IntT firstVisit);
F_ObjHandleT hb_XPathStepAncestor(F_ObjHandleT doc, F_ObjHandleT candidate, ConStringT nodeTest, IntT orSelf,
                                  IntT parentOnly, IntT firstVisit);
F_ObjHandleT hb_XPathStepPrecedingSibling(F_ObjHandleT doc, F_ObjHandleT candidate, ConStringT nodeTest);
F_ObjHandleT hb_XPathStepPrecedingOrFollowing(F_ObjHandleT doc, F_ObjHandleT context, F_ObjHandleT candidate,
                                              ConStringT nodeTest, IntT kind, IntT siblingsOnly,
                                              IntT firstVisit);
F_ObjHandleT hb_XPathStepAttribute(F_ObjHandleT doc, F_ObjHandleT element, ConStringT nodeTest,
                                   IntT *attributeIndex);
F_ObjHandleT hb_XPathStepFmProp(F_ObjHandleT doc, F_ObjHandleT element, ConStringT nodeTest,
                                IntT *firstVisit);
F_ObjHandleT hb_XPathStepFlow(F_ObjHandleT doc, F_ObjHandleT candidate, ConStringT nodeTest, IntT pageKind,
                              F_ObjHandleT *root);

#endif /* HB_XPATH_AXES_H */
