// Graphics of documents: imported and drawn graphics and anchored frames, the
// graphic selection, and where each lies (the frame that holds it, the page).
#include <algorithm>

#include <fdk/fdk_api.h>
#include <fdk/fdk_docs.h>
#include <fdk/fdk_kit.h>
#include <fdk/fdk_text.h>

#include "files.h"

#include "docs.h"
#include "state.h"
#include "text.h"

using fdk::host::escape;
using fdk::host::transcript;
using fdk::model::Document;
using fdk::model::fail;
using fdk::model::Graphic;
using fdk::model::state;

namespace fdk::model {

namespace {

Document *ownerDoc(const Owned &o) { return state().store.findAs<Document>(o.owner, FO_Doc); }

Value idOf(F_ObjHandleT h) { return Value{static_cast<int32_t>(h)}; }

// Every kind of graphic the host has.
constexpr uint8_t kGraphicKinds[] = {FO_Rectangle, FO_Line, FO_TextLine, FO_Inset, FO_AFrame};

// The live graphic after `g` in `list` that passes `wanted`, or 0.
template <class Wanted>
F_ObjHandleT nextWhere(const std::vector<F_ObjHandleT> &list, F_ObjHandleT g, Wanted wanted) {
  auto it = g ? std::find(list.begin(), list.end(), g) : list.begin();
  if (g && it != list.end()) ++it;
  for (; it != list.end(); ++it)
    if (auto *other = dynamic_cast<Graphic *>(state().store.find(*it)); other && wanted(*other)) return *it;
  return 0;
}

bool any(const Graphic &) { return true; }
bool isSelected(const Graphic &g) { return g.selected; }

// What an anchored frame holds after `h` (0: from the start): the next live
// graphic or text frame, or 0.
F_ObjHandleT nextHeld(const std::vector<F_ObjHandleT> &held, F_ObjHandleT h) {
  auto it = h ? std::find(held.begin(), held.end(), h) : held.begin();
  if (h && it != held.end()) ++it;
  for (; it != held.end(); ++it)
    if (state().store.find(*it)) return *it;
  return 0;
}

}  // namespace

// Where an anchored frame's anchor lies: where its graphic element stands.
F_TextLocT anchorOf(Graphic &frame) {
  Document *d = ownerDoc(frame);
  return d ? elementTextRange(*d, frame.element).beg : F_TextLocT{};
}

// The text frame that holds an anchored frame's anchor.
F_ObjHandleT textFrameOfAnchor(Graphic &frame) {
  F_TextLocT at = anchorOf(frame);
  auto *p = state().store.findAs<Paragraph>(at.objId, FO_Pgf);
  return p ? frameAtOffset(*p, at.offset) : 0;
}

// The anchored frames whose anchors lie in a text frame, in text order.
std::vector<F_ObjHandleT> framesAnchoredIn(TextFrame &text) {
  Document *d = ownerDoc(text);
  if (!d) return {};
  ensureLayoutOf(*d, text.handle());
  struct Found {
    size_t paragraph;
    int32_t offset;
    F_ObjHandleT frame;
  };
  std::vector<Found> found;
  for (F_ObjHandleT h : d->graphics) {
    auto *g = state().store.findAs<Graphic>(h, FO_AFrame);
    if (!g || textFrameOfAnchor(*g) != text.handle()) continue;
    F_TextLocT at = anchorOf(*g);
    auto it = std::find(text.paragraphs.begin(), text.paragraphs.end(), at.objId);
    // A paragraph running on into the frame from the one before comes first.
    size_t index = it == text.paragraphs.end() ? 0 : static_cast<size_t>(it - text.paragraphs.begin()) + 1;
    found.push_back({index, at.offset, h});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
    return a.paragraph != b.paragraph ? a.paragraph < b.paragraph : a.offset < b.offset;
  });
  std::vector<F_ObjHandleT> out;
  for (const Found &f : found) out.push_back(f.frame);
  return out;
}

void registerGraphicProperties(PropTable &t) {
  t.computed(FO_Doc, FP_FirstGraphicInDoc, FT_Id, [](Object &o, F_ObjHandleT) {
    return idOf(nextWhere(static_cast<Document &>(o).graphics, 0, any));
  });
  t.computed(FO_Doc, FP_FirstSelectedGraphicInDoc, FT_Id, [](Object &o, F_ObjHandleT) {
    return idOf(nextWhere(static_cast<Document &>(o).graphics, 0, isSelected));
  });
  for (uint8_t kind : kGraphicKinds) {
    t.computed(kind, FP_NextGraphicInDoc, FT_Id, [](Object &o, F_ObjHandleT) {
      Document *d = ownerDoc(static_cast<Graphic &>(o));
      return idOf(d ? nextWhere(d->graphics, o.handle(), any) : 0);
    });
    t.computed(kind, FP_NextSelectedGraphicInDoc, FT_Id, [](Object &o, F_ObjHandleT) {
      Document *d = ownerDoc(static_cast<Graphic &>(o));
      return idOf(d ? nextWhere(d->graphics, o.handle(), isSelected) : 0);
    });
    t.computed(
        kind, FP_GraphicIsSelected, FT_Integer,
        [](Object &o, F_ObjHandleT) { return Value{int32_t{static_cast<Graphic &>(o).selected}}; },
        [](Object &o, F_ObjHandleT, const Value &v) {
          return static_cast<Graphic &>(o).selected = std::get<int32_t>(v) != 0, 0;
        });
    t.computed(kind, FP_FrameParent, FT_Id,
               [](Object &o, F_ObjHandleT) { return idOf(static_cast<Graphic &>(o).frame); });
    t.computed(kind, FP_NextGraphicInFrame, FT_Id, [](Object &o, F_ObjHandleT) {
      auto &g = static_cast<Graphic &>(o);
      auto *frame = state().store.findAs<Graphic>(g.frame, FO_AFrame);
      return idOf(frame ? nextHeld(frame->graphics, g.handle()) : 0);
    });
    t.computed(kind, FP_Unique, FT_Integer,
               [](Object &o, F_ObjHandleT) { return Value{static_cast<int32_t>(o.handle() & 0xFFFFFF)}; });
    // The element of an anchored frame: the graphic element that anchors it.
    // The graphics it holds have none of their own; a caller reaches the
    // element through their frame (774).
    t.computed(kind, FP_Element, FT_Id, [](Object &o, F_ObjHandleT) {
      auto &g = static_cast<Graphic &>(o);
      return idOf(g.kind() == FO_AFrame ? g.element : 0);
    });
    // The page an outermost graphic lies on: an anchored frame's is its anchor's,
    // one outside any frame lies on its page, by default the first body page.
    t.computed(kind, FP_PageFramePage, FT_Id, [](Object &o, F_ObjHandleT) {
      auto &g = static_cast<Graphic &>(o);
      if (g.frame) return idOf(0);
      Document *d = ownerDoc(g);
      if (!d) return idOf(0);
      ensureLayout(*d);
      if (g.kind() == FO_AFrame) {
        auto *text = state().store.findAs<TextFrame>(textFrameOfAnchor(g), FO_TextFrame);
        return idOf(text ? text->page : 0);
      }
      if (state().store.find(g.page)) return idOf(g.page);
      return idOf(d->bodyPages.empty() ? 0 : d->bodyPages.front());
    });
  }
  // Geometry: rotation, position in the frame (781 across, 782 down), the two
  // dimensions, border width (metrics); pen and fill (integers).
  for (uint8_t kind : kGraphicKinds) {
    for (int num : {FP_Angle, FP_LocX, FP_LocY, FP_Width, FP_Height, FP_BorderWidth})
      t.stored(kind, num, FT_Metric);
    t.stored(kind, FP_Pen, FT_Integer);
    t.stored(kind, FP_Fill, FT_Integer, int32_t{7});
  }
  t.stored(FO_Inset, FP_InsetFile, FT_String, std::string());
  t.computed(FO_AFrame, FP_FirstGraphicInFrame, FT_Id,
             [](Object &o, F_ObjHandleT) { return idOf(nextHeld(static_cast<Graphic &>(o).graphics, 0)); });
  // A text frame inside an anchored frame: what comes after it there.
  t.computed(FO_TextFrame, FP_NextGraphicInFrame, FT_Id, [](Object &o, F_ObjHandleT) {
    auto &text = static_cast<TextFrame &>(o);
    auto *frame = state().store.findAs<Graphic>(text.frame, FO_AFrame);
    return idOf(frame ? nextHeld(frame->graphics, text.handle()) : 0);
  });
  t.computed(FO_TextFrame, FP_FirstAFrame, FT_Id, [](Object &o, F_ObjHandleT) {
    std::vector<F_ObjHandleT> frames = framesAnchoredIn(static_cast<TextFrame &>(o));
    return idOf(frames.empty() ? 0 : frames.front());
  });
  t.computed(FO_AFrame, FP_NextAFrame, FT_Id, [](Object &o, F_ObjHandleT) {
    Document *d = ownerDoc(static_cast<Graphic &>(o));
    if (d)
      ensureLayoutOf(*d, anchorOf(static_cast<Graphic &>(o)).objId);  // where its anchor's paragraph lies
    auto *text = state().store.findAs<TextFrame>(textFrameOfAnchor(static_cast<Graphic &>(o)), FO_TextFrame);
    if (!text) return idOf(0);
    std::vector<F_ObjHandleT> frames = framesAnchoredIn(*text);
    auto it = std::find(frames.begin(), frames.end(), o.handle());
    return idOf(it != frames.end() && it + 1 != frames.end() ? *(it + 1) : 0);
  });
  t.computed(FO_AFrame, FP_InTextFrame, FT_Id, [](Object &o, F_ObjHandleT) {
    Document *d = ownerDoc(static_cast<Graphic &>(o));
    if (d)
      ensureLayoutOf(*d, anchorOf(static_cast<Graphic &>(o)).objId);  // where its anchor's paragraph lies
    return idOf(textFrameOfAnchor(static_cast<Graphic &>(o)));
  });
}

}  // namespace fdk::model

extern "C" {

F_TextLocT F_ApiGetTextLoc(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  auto *d = state().store.findAs<Document>(docId, FO_Doc);
  if (!d) return fail(FE_BadDocId, F_TextLocT{});
  // A table's anchor: where it stands in the paragraph it follows or lies in. The
  // layout runs before the lookup, since laying the text out may replace objects.
  if (FO_KindOf(objId) == FO_Tbl) fdk::model::ensureLayout(*d);
  if (auto *table = state().store.findAs<fdk::model::Table>(objId, FO_Tbl); table && table->owner == docId) {
    if (propNum != FP_AnchorLocation) return fail(FE_BadPropNum, F_TextLocT{});
    return table->anchor ? F_TextLocT{table->anchor, table->anchorOffset} : F_TextLocT{};
  }
  // A marker of an element is anchored where its element stands.
  if (auto *m = state().store.findAs<fdk::model::Marker>(objId, FO_Marker); m && m->owner == docId) {
    if (propNum != FP_AnchorLocation) return fail(FE_BadPropNum, F_TextLocT{});
    if (!m->element) return state().store.find(m->pgf, FO_Pgf) ? F_TextLocT{m->pgf, m->offset} : F_TextLocT{};
    return fdk::model::elementTextRange(*d, m->element).beg;
  }
  auto *frame = state().store.findAs<Graphic>(objId, FO_AFrame);
  if (!frame || frame->owner != docId) return fail(FE_BadObjId, F_TextLocT{});
  if (propNum != FP_AnchorLocation) return fail(FE_BadPropNum, F_TextLocT{});
  return fdk::model::anchorOf(*frame);
}

F_PropValsT F_ApiGetImportDefaultParams(void) {
  static const int kNumbers[] = {FS_ImportParam2,  FS_ImportParam4,  FS_ImportParam7,
                                 FS_ImportParam8,  FS_ImportParam12, FS_ImportParam14,
                                 FS_ImportParam15, FS_ImportParam33, FS_ImportParam43};
  F_PropValsT list = F_ApiAllocatePropVals(static_cast<IntT>(std::size(kNumbers)));
  for (UIntT i = 0; list.val && i < list.len; ++i) list.val[i].propIdent.num = kNumbers[i];
  return list;
}

F_ObjHandleT F_ApiImport(F_ObjHandleT docId, const F_TextLocT *textLoc, ConStringT fileName,
                         const F_PropValsT *params, F_PropValsT *returned) {
  if (returned) *returned = F_PropValsT{0, nullptr};
  // What the client asked for is kept for tests; the model imports alike whatever it is.
  state().lastImportParams = fdk::model::integerParams(params);
  auto *d = state().store.findAs<Document>(docId, FO_Doc);
  if (!d) return fail<F_ObjHandleT>(FE_BadDocId, 0);
  std::string name = fileName ? fileName : "";
  auto path = fdk::files::parse(name);
  bool ok = path && fdk::files::isFile(*path);
  std::string at =
      textLoc ? " at " + std::to_string(textLoc->objId) + ":" + std::to_string(textLoc->offset) : "";
  F_ObjHandleT graphic = ok ? fdk::model::newGraphic(*d, FO_Inset, name) : 0;
  transcript().record("import", escape(name) + at +
                                    (!ok       ? " (failed: no such file)"
                                     : graphic ? ""
                                               : " (failed: out of object handles)"));
  if (returned) {
    *returned = F_ApiAllocatePropVals(1);
    if (returned->val) {
      returned->val[0].propIdent.num = FS_ImportStatus;
      returned->val[0].propVal.u.ival = graphic ? 0 : (1 << FV_ImportFailed);
    }
  }
  if (!ok) return fail<F_ObjHandleT>(FE_NotFound, 0);
  return graphic;  // 0 with FA_errno FE_NoMemory when the handles ran out
}

BoolT F_ApiCheckStatus(const F_PropValsT *returned, IntT statusBit) {
  IntT i = returned ? F_ApiGetPropIndex(returned, FS_ImportStatus) : -1;
  if (i < 0 || statusBit < 0 || statusBit > 30) return False;
  return (returned->val[i].propVal.u.ival >> statusBit) & 1 ? True : False;
}

F_ObjHandleT F_ApiNewGraphicObject(F_ObjHandleT docId, IntT kind, F_ObjHandleT frameId) {
  auto *d = state().store.findAs<Document>(docId, FO_Doc);
  if (!d) return fail<F_ObjHandleT>(FE_BadDocId, 0);
  if (kind == FO_Pgf) {
    F_ObjHandleT made = fdk::model::newParagraphAt(*d, frameId);
    if (!made) return fail<F_ObjHandleT>(FE_BadParameter, 0);
    d->changed = true;
    return made;
  }
  auto *frame = state().store.findAs<Graphic>(frameId, FO_AFrame);
  if (!frame || frame->owner != docId) return fail<F_ObjHandleT>(FE_BadObjId, 0);
  if (kind != FO_Rectangle && kind != FO_Line) return fail<F_ObjHandleT>(FE_BadParameter, 0);
  d->changed = true;
  return fdk::model::newGraphic(*d, kind, "", frameId);
}

F_PointsT F_ApiGetPoints(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum) {
  F_PointsT out{0, nullptr};
  auto *g = dynamic_cast<Graphic *>(state().store.find(objId));
  if (!g || g->owner != docId) return fail(FE_BadObjId, out);
  if (propNum != FP_Points) return fail(FE_BadPropNum, out);
  if (g->points.empty()) return out;
  out.val = static_cast<F_PointT *>(F_Alloc(static_cast<UIntT>(sizeof(F_PointT) * g->points.size()), 0));
  if (!out.val) return fail(FE_NoMemory, out);
  for (const F_PointT &p : g->points) out.val[out.len++] = p;
  return out;
}

void F_ApiSetPoints(F_ObjHandleT docId, F_ObjHandleT objId, IntT propNum, const F_PointsT *points) {
  auto *g = dynamic_cast<Graphic *>(state().store.find(objId));
  if (!g || g->owner != docId) return fdk::model::setErrno(FE_BadObjId);
  if (propNum != FP_Points) return fdk::model::setErrno(FE_BadPropNum);
  g->points.assign(points && points->val ? points->val : nullptr,
                   points && points->val ? points->val + points->len : nullptr);
}

void F_ApiDeallocatePoints(F_PointsT *points) {
  if (!points) return;
  F_Free(points->val);
  *points = F_PointsT{0, nullptr};
}

}  // extern "C"
