// Opening a file: the host's own document and book files (XML through pugixml),
// read as docs/file-format.md describes them, and XML files to import
// (xmlimport.cpp), whose entities are expanded first (xmlentities.*). Writing
// the host's files is docwrite.cpp's; saving as XML or text is xmlexport.cpp's.
#include "docfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include <pugixml.hpp>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>
#include <fdk_host/host.h>

#include "docfile_internal.h"
#include "docs.h"
#include "files.h"
#include "state.h"
#include "text.h"
#include "xmlentities.h"

namespace fs = std::filesystem;

namespace fdk::model {

namespace {

// The master, reference or hidden page of that name, or 0.
F_ObjHandleT pageNamed(const Document &doc, const std::string &name) {
  // Searches master, then reference, then hidden pages, and returns the first page whose name
  // matches, so a name used on two kinds resolves to the master or reference page first. Handles
  // the store cannot find are skipped rather than treated as a fault.
  for (const auto *pages : {&doc.masterPages, &doc.refPages, &doc.hiddenPages})
    for (F_ObjHandleT h : *pages)
      if (auto *pg = state().store.find(h); pg && static_cast<Page *>(pg)->name == name) return h;
  return 0;
}

// The kinds of graphic the file names.
int graphicKind(const std::string &word) {
  // Only these four words are accepted, and they are compared case-sensitively; any other word,
  // including the "text-frame" that readElement handles before calling here, raises Malformed.
  if (word == "inset") return FO_Inset;
  if (word == "rectangle") return FO_Rectangle;
  if (word == "line") return FO_Line;
  if (word == "text-line") return FO_TextLine;
  throw Malformed{"unknown graphic kind " + word};
}

// Returns the attribute's text even when it is empty; only an absent attribute is a fault,
// reported at the element's place in the file.
std::string need(pugi::xml_node node, const char *attr) {
  pugi::xml_attribute a = node.attribute(attr);
  if (!a)
    throw Malformed{"<" + std::string(node.name()) + "> lacks the attribute " + attr, node.offset_debug()};
  return a.value();
}

// Where the value of `attr` stands in the file, so that a fault can name its
// line: the parser keeps names and values where it read them, so the value's
// distance from its element's name is its distance in the file. The element's
// own place when that cannot be told.
ptrdiff_t offsetOf(pugi::xml_node node, pugi::xml_attribute attr) {
  // A negative place or a missing attribute gives back the element's own place unchanged.
  ptrdiff_t at = node.offset_debug();
  if (at < 0 || !attr) return at;
  // Example: element at 100 and a value stored 12 bytes after the element's name gives 100 + 1 +
  // 12 = 113. When the value does not lie after the name in memory, the element's place is used
  // instead.
  auto name = reinterpret_cast<uintptr_t>(node.name()), value = reinterpret_cast<uintptr_t>(attr.value());
  return value > name ? at + 1 + static_cast<ptrdiff_t>(value - name) : at;
}

// Read `text`, the value `what` of `node` (at `offset` in the file), as a whole
// number from `least` to `most`; anything else is a fault that names the line,
// so no number wraps.
int32_t number(const std::string &text, pugi::xml_node node, const std::string &what, ptrdiff_t offset,
               int64_t least = INT32_MIN, int64_t most = INT32_MAX) {
  std::string where = "<" + std::string(node.name()) + "> " + what;
  char *end = nullptr;
  // errno is cleared first so that an ERANGE seen below can only come from this strtoll call.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // An empty string needs its own test, because strtoll then stops at once with *end == '\0'.
  // Trailing characters are rejected: "12abc" leaves end at 'a'. Leading blanks or a '+' are still
  // accepted by strtoll.
  if (text.empty() || *end) throw Malformed{where + " is not a number: " + host::escape(text), offset};
  // Example: "3000000000" with the default bounds exceeds INT32_MAX and is a fault. Because of
  // this check the cast below never changes the value.
  if (errno == ERANGE || v < least || v > most)
    throw Malformed{where + " must lie between " + std::to_string(least) + " and " + std::to_string(most) +
                        ": " + host::escape(text),
                    offset};
  return static_cast<int32_t>(v);
}

// Read the attribute `attr` of `node` as a number from `least` to `most`; a
// missing attribute or any other value is a fault.
int32_t needInt(pugi::xml_node node, const char *attr, int64_t least = INT32_MIN, int64_t most = INT32_MAX) {
  // The fault names the attribute value's own place, through offsetOf, rather than the element's
  // place.
  return number(need(node, attr), node, attr, offsetOf(node, node.attribute(attr)), least, most);
}

// Every caller relies on this throwing, so the loops that call it never go on to read the
// offending node.
[[noreturn]] void unexpected(pugi::xml_node node, const char *where) {
  throw Malformed{"unexpected <" + std::string(node.name()) + "> in <" + where + ">", node.offset_debug()};
}

// Read the value of a <property> of type `type` (FT_...); objects named in it
// (kNamedValues) are those of `names`, made when missing.
Value readValue(pugi::xml_node p, int type, FileObject *names) {
  // A property number listed in the named-value table is read by name before its type is
  // considered. Each name becomes the handle of a format of that kind, which newFormat finds or
  // makes in `names`. An FT_Ints value takes one handle per <item>; any other type takes a single
  // handle from the "name" attribute.
  if (const NamedValue *named = namedValue(needInt(p, "num"))) {
    // Named values need a file object to hold their formats. This raises Malformed without a
    // place, so the message carries no line.
    if (!names) throw Malformed{"property " + std::to_string(named->num) + " names objects of no document"};
    if (type == FT_Ints) {
      std::vector<int32_t> items;
      for (pugi::xml_node i : p.children("item"))
        items.push_back(static_cast<int32_t>(made(newFormat(*names, named->kind, i.text().get()))));
      return Value{std::move(items)};
    }
    return Value{static_cast<int32_t>(made(newFormat(*names, named->kind, need(p, "name"))))};
  }
  // Plain values: strings come from "text" or from <item> children; integer lists come from <int>
  // children, each limited to the int32 range; every other type is one number taken from "value".
  switch (type) {
    case FT_String:
      return Value{need(p, "text")};
    case FT_Strings: {
      std::vector<std::string> items;
      for (pugi::xml_node i : p.children("item")) items.emplace_back(i.text().get());
      return Value{std::move(items)};
    }
    case FT_Ints:
    case FT_Metrics: {
      std::vector<int32_t> items;
      for (pugi::xml_node i : p.children("int"))
        items.push_back(number(i.text().get(), i, "value", i.offset_debug()));
      return Value{std::move(items)};
    }
    default:
      return Value{int32_t{needInt(p, "value")}};
  }
}

// Read a stored property of an object of `kind` of `names`: its slot and value.
std::pair<int, Value> readProperty(pugi::xml_node p, uint8_t kind, FileObject *names) {
  // The (kind, num) pair must be registered with a slot of 0 or more. Properties that exist but
  // are not stored on the object (slot < 0) are rejected the same way as unknown ones.
  int num = needInt(p, "num");
  const PropDesc *d = state().props.find(kind, num);
  if (!d || d->slot < 0) throw Malformed{"property " + std::to_string(num) + " is not kept for this object"};
  return {d->slot, readValue(p, d->type, names)};
}

void readStored(pugi::xml_node p, Object &o) {
  // Formats named by a property are looked up in the object's own file object. For an Owned object
  // they are looked up in its owner, so a paragraph's properties resolve in its document.
  FileObject *names = findFileObject(o.handle());
  if (auto *owned = dynamic_cast<Owned *>(&o)) names = findFileObject(owned->owner);
  auto [slot, value] = readProperty(p, o.kind(), names);
  o.setSlot(slot, std::move(value));
}

// Read a text with the properties of its characters (writeChars); the other
// children of `node` are the caller's.
void readChars(pugi::xml_node node, std::string &text, CharRuns &runs, FileObject &names) {
  // Without a <chars> child the node's whole text is the text and no runs are read. With <chars>
  // the text comes from it, and each <run> adds one run in file order, with a length of 0 or more.
  // Run lengths are not compared with the text here.
  pugi::xml_node chars = node.child("chars");
  if (!chars) {
    text = node.text().get();
    return;
  }
  text = chars.text().get();
  for (pugi::xml_node rn : node.children("run")) {
    CharRun run{needInt(rn, "length", 0), {}};
    for (pugi::xml_node p : rn.children()) {
      // Whitespace and other non-element children of a run are skipped, so the file may be
      // indented.
      if (p.type() != pugi::node_element) continue;
      if (std::string(p.name()) != "property") unexpected(p, "run");
      int num = needInt(p, "num");
      int type = textPropType(num);
      // textPropType returns 0 for any number that is not a character property, and such a number
      // is a fault.
      if (!type)
        throw Malformed{"property " + std::to_string(num) + " is no property of text", p.offset_debug()};
      run.props[num] = readValue(p, type, &names);
    }
    runs.push_back(std::move(run));
  }
}

// The unique number an object was saved with (its own is kept when it has none).
void readUnique(pugi::xml_node node, int32_t &unique) {
  // Unique numbers start at 1; 0 or a negative number is a fault. The same bound is used by
  // takeUniques, which has already checked for duplicates.
  if (node.attribute("unique")) unique = needInt(node, "unique", 1);
}

void readGraphicProperties(pugi::xml_node node, Object &g) {
  // Every child must be a <property>. There is no element-type filter here, so a text child (whose
  // name is empty) is also reported as unexpected.
  for (pugi::xml_node p : node.children()) {
    if (std::string(p.name()) != "property") unexpected(p, node.name());
    readStored(p, g);
  }
}

// Read what a table element's table, row or cell keeps (<object>): the object
// is made now, and the layout takes it for the element.
void readTablePart(pugi::xml_node node, FileObject &owner, Element &e) {
  // An element with no definition reads as type 0 and therefore fails the check below.
  auto *def = find<ElementDef>(e.def, FO_ElementDef);
  int type = def ? def->elementType : 0;
  auto *doc = dynamic_cast<Document *>(&owner);
  // Only a Document can own these objects. An element that already has an object is rejected, so a
  // second <object> in the same element is a fault.
  if (!doc || e.object || (type != FV_ElemTable && type != FV_ElemTableRow && type != FV_ElemTableCell))
    throw Malformed{"an <object> stands in element " + elementTag(e) + ", which is no table, row or cell",
                    node.offset_debug()};
  Owned *o = nullptr;
  if (type == FV_ElemTable) {
    auto &t = made(newOwned<Table>(*doc, FO_Tbl));
    t.element = e.handle();
    o = &t;
  } else if (type == FV_ElemTableRow) {
    auto &r = made(newOwned<Row>(*doc, FO_Row));
    r.element = e.handle();
    o = &r;
  } else {
    auto &c = made(newOwned<Cell>(*doc, FO_Cell));
    c.element = e.handle();
    // The bottom ruling is kept as the name text from the file, which is empty when the attribute
    // is absent.
    c.bottomRuling = node.attribute("bottom-ruling").value();
    o = &c;
  }
  // The element is linked to its object before the properties are read, so a failing property
  // leaves that link already made.
  e.object = o->handle();
  for (pugi::xml_node p : node.children()) {
    if (std::string(p.name()) != "property") unexpected(p, "object");
    readStored(p, *o);
  }
}

void readElement(pugi::xml_node node, FileObject &owner, F_ObjHandleT parent, F_ObjHandleT *root,
                 int depth = 0) {
  // checkDepth limits recursion, which grows by one for each nested <element>, element inside a
  // text frame or <table>.
  checkDepth(depth);
  std::string tag = need(node, "tag");
  if (tag.empty()) throw Malformed{"an <element> has an empty tag"};
  // newElement looks up the definition for the tag, which the type checks below then read through
  // e->def. When `root` is given it receives the handle at once, even if a later child then fails.
  F_ObjHandleT h = made(newElement(owner, parent, tag));
  if (root) *root = h;
  auto *e = find<Element>(h, FO_Element);
  readUnique(node, e->unique);
  for (pugi::xml_node child : node.children()) {
    std::string name = child.name();
    if (name == "property") {
      readStored(child, *e);
    } else if (name == "pgf") {
      Element::PgfSeed seed;
      readUnique(child, seed.unique);
      // A <pgf> without a format attribute seeds its paragraph with the format "Body".
      seed.format = child.attribute("format") ? child.attribute("format").value() : "Body";
      for (pugi::xml_node p : child.children()) {
        if (p.type() != pugi::node_element) continue;
        if (std::string(p.name()) != "property") unexpected(p, "pgf");
        // Seed properties are read as paragraph (FO_Pgf) properties with names in `owner`. They
        // are stored as (slot, value) pairs and applied later, when the paragraph is made.
        seed.stored.push_back(readProperty(p, FO_Pgf, &owner));
      }
      e->pgfSeed = std::make_unique<Element::PgfSeed>(std::move(seed));
    } else if (name == "marker" || name == "xref" || name == "variable") {
      // The object of a marker, cross-reference or variable element.
      auto *doc = dynamic_cast<Document *>(&owner);
      auto *def = find<ElementDef>(e->def, FO_ElementDef);
      uint8_t kind = name == "marker" ? FO_Marker : name == "xref" ? FO_XRef : FO_Var;
      if (!doc || !def || textObjectKind(def->elementType) != kind)
        throw Malformed{"a <" + name + "> stands in element " + tag + ", whose type (" +
                            std::to_string(def ? def->elementType : 0) + ") has none",
                        child.offset_debug()};
      // textObjectOf provides the element's object of this kind. The kind check above makes the
      // casts below pick the matching class.
      Object &o = made(state().store.find(textObjectOf(*doc, h, kind)));
      readUnique(child, static_cast<Owned &>(o).unique);
      // A missing attribute gives handle 0, meaning no format. A present one finds or makes a
      // format of that kind by name, even when the name is empty.
      auto format = [&](const char *attr, uint8_t formatKind) -> F_ObjHandleT {
        pugi::xml_attribute a = child.attribute(attr);
        return a ? made(newFormat(*doc, formatKind, a.value())) : 0;
      };
      if (auto *m = dynamic_cast<Marker *>(&o)) {
        m->text = child.text().get();
        m->type = format("type", FO_MarkerType);
      } else if (auto *x = dynamic_cast<XRef *>(&o)) {
        x->source = child.text().get();
        x->format = format("format", FO_XRefFmt);
        // The file path goes into the stored FP_XRefFile property slot, not into a field of the
        // cross-reference.
        if (pugi::xml_attribute path = child.attribute("path"))
          x->setSlot(state().props.find(FO_XRef, FP_XRefFile)->slot, Value{std::string(path.value())});
      } else {
        static_cast<Var &>(o).format = child.attribute("format").value();
      }
    } else if (name == "attribute") {
      // An attribute may have zero or more <value> children, and their order is kept.
      AttrValue a{need(child, "name"), {}};
      for (pugi::xml_node v : child.children("value")) a.values.emplace_back(v.text().get());
      e->attributes.push_back(std::move(a));
    } else if (name == "element") {
      readElement(child, owner, h, nullptr, depth + 1);
    } else if (name == "object") {
      readTablePart(child, owner, *e);
    } else if (name == "graphic") {
      // A <graphic> is allowed only in a graphic element of a Document. Every form of <graphic>
      // works through the element's anchored frame.
      auto *def = find<ElementDef>(e->def, FO_ElementDef);
      auto *doc = dynamic_cast<Document *>(&owner);
      if (!doc || !def || def->elementType != FV_ElemGraphic)
        throw Malformed{"a <graphic> stands in element " + tag + ", which is no graphic element (type 6)"};
      F_ObjHandleT frame = made(anchoredFrameOf(*doc, h));
      // frame="yes" means the properties belong to the anchored frame itself, so no graphic is
      // made for this child.
      if (std::string(child.attribute("frame").value()) == "yes") {
        readGraphicProperties(child, *state().store.find(frame));  // the frame's own geometry
        continue;
      }
      if (need(child, "kind") == "text-frame") {
        // A text frame with a flow of its own, whose structure stands inside.
        auto *flow = find<Flow>(made(newFrameFlow(*doc, frame)), FO_Flow);
        // Only <element> children are allowed, and only one of them. It becomes the root of the
        // frame's own flow and has no parent element.
        for (pugi::xml_node item : child.children()) {
          if (std::string(item.name()) != "element") unexpected(item, "graphic");
          if (flow->root)
            throw Malformed{"a text frame in element " + tag + " has two highest-level elements"};
          readElement(item, owner, 0, &flow->root, depth + 1);
        }
        continue;
      }
      // For the other kinds the graphic is made inside the anchored frame, and the inset path and
      // text default to empty.
      int kind = graphicKind(need(child, "kind"));
      F_ObjHandleT g = made(newGraphic(*doc, kind, child.attribute("path").value(), frame));
      find<Graphic>(g, static_cast<uint8_t>(kind))->text = child.attribute("text").value();
      readGraphicProperties(child, *state().store.find(g));
    } else if (name == "text") {
      // A <text> child becomes a child element with an empty tag that holds the characters and
      // their runs.
      auto *t = find<Element>(made(newElement(owner, h, "")), FO_Element);
      readUnique(child, t->unique);
      std::string text;
      readChars(child, text, t->chars, owner);
      setElementText(*t, std::move(text));
    } else {
      unexpected(child, "element");
    }
  }
}

void readDefinitions(pugi::xml_node defs, FileObject &f) {
  for (pugi::xml_node dn : defs.children()) {
    if (std::string(dn.name()) != "element-definition") unexpected(dn, "element-definitions");
    auto *d = find<ElementDef>(made(newElementDef(f, need(dn, "name"))), FO_ElementDef);
    // Without a "type" attribute the definition takes type 1. When present, the type must lie
    // between FV_ElemContainer and FV_ElemTableCell.
    d->elementType = dn.attribute("type") ? needInt(dn, "type", FV_ElemContainer, FV_ElemTableCell) : 1;
    d->textRange = std::string(dn.attribute("text-range").value()) == "yes";
    d->prefix = dn.attribute("prefix").value();
    for (pugi::xml_node an : dn.children()) {
      if (std::string(an.name()) != "attribute") unexpected(an, "element-definition");
      AttrDef a;
      a.name = need(an, "name");
      // Attribute types are limited to 0 to 9 and read-only modes to 0 to 3. min, max, choices and
      // defaults are kept as raw strings and are not checked against the type.
      a.type = an.attribute("type") ? needInt(an, "type", 0, 9) : 0;  // String ... IDReferences
      a.required = std::string(an.attribute("required").value()) == "yes";
      a.readOnly = an.attribute("read-only") ? needInt(an, "read-only", 0, 3) : 0;
      a.rangeMin = an.attribute("min").value();
      a.rangeMax = an.attribute("max").value();
      for (pugi::xml_node c : an.children("choice")) a.choices.emplace_back(c.text().get());
      for (pugi::xml_node v : an.children("default")) a.defaults.emplace_back(v.text().get());
      d->attributes.push_back(std::move(a));
    }
  }
}

}  // namespace

void readDocument(pugi::xml_node root, Document &doc) {
  constexpr int kMost = 1000000;
  // Each of these attributes is optional and, when present, must lie between 1 and kMost. Values
  // that are absent leave the Document's existing values.
  if (root.attribute("lines-per-frame")) doc.linesPerFrame = needInt(root, "lines-per-frame", 1, kMost);
  if (root.attribute("chars-per-line")) doc.charsPerLine = needInt(root, "chars-per-line", 1, kMost);
  doc.application = root.attribute("application").value();
  if (root.attribute("first-page")) doc.firstPageNumber = needInt(root, "first-page", 1, kMost);
  // Sections are read in file order and may repeat. A <pages> section must therefore come before
  // any <graphics> or <flow> that names a page, since pageNamed only sees pages made so far.
  for (pugi::xml_node section : root.children()) {
    std::string name = section.name();
    if (name == "property") {
      readStored(section, doc);
    } else if (name == "formats") {
      // Every format first, in file order, then their properties (which may
      // name other formats).
      std::vector<std::pair<pugi::xml_node, Object *>> read;
      for (pugi::xml_node fn : section.children()) {
        if (std::string(fn.name()) != "format") unexpected(fn, "formats");
        std::string kind = need(fn, "kind");
        auto it = std::find_if(std::begin(kFormatKinds), std::end(kFormatKinds),
                               [&](const FormatKind &k) { return kind == k.name; });
        // The kind is matched by name against kFormatKinds. This raises Malformed without a place,
        // so the message carries no line.
        if (it == std::end(kFormatKinds)) throw Malformed{"unknown format kind " + kind};
        read.emplace_back(fn, state().store.find(made(newFormat(doc, it->kind, need(fn, "name")))));
      }
      for (auto [fn, f] : read) {
        // The colour is set for every format, and is empty when the attribute is absent.
        static_cast<Format *>(f)->colour = fn.attribute("colour").value();  // a ruling format's
        for (pugi::xml_node p : fn.children()) {
          if (std::string(p.name()) != "property") unexpected(p, "format");
          readStored(p, *f);
        }
      }
    } else if (name == "element-definitions") {
      readDefinitions(section, doc);
    } else if (name == "pages") {
      for (pugi::xml_node pn : section.children()) {
        if (std::string(pn.name()) != "page") unexpected(pn, "pages");
        std::string kind = need(pn, "kind");
        int k = kind == "body"        ? FO_BodyPage
                : kind == "master"    ? FO_MasterPage
                : kind == "reference" ? FO_RefPage
                : kind == "hidden"    ? FO_HiddenPage
                                      : 0;
        if (!k) throw Malformed{"unknown page kind " + kind};
        F_ObjHandleT page = made(newPage(doc, k, pn.attribute("name").value()));
        // A body page keeps its master's name as text only; that name is not looked up here.
        if (k == FO_BodyPage) find<Page>(page, FO_BodyPage)->master = pn.attribute("master").value();
      }
    } else if (name == "graphics") {
      for (pugi::xml_node gn : section.children()) {
        int kind = graphicKind(gn.name());
        // The element name is the graphic kind. Only an inset must carry a path; the other kinds
        // get an empty one.
        F_ObjHandleT g = made(newGraphic(doc, kind, kind == FO_Inset ? need(gn, "path") : ""));
        auto *graphic = find<Graphic>(g, static_cast<uint8_t>(kind));
        graphic->text = gn.attribute("text").value();
        // A graphic may lie on a master, reference or hidden page, named by its page.
        if (pugi::xml_attribute on = gn.attribute("page");
            on && !(graphic->page = pageNamed(doc, on.value())))
          throw Malformed{std::string("a ") + gn.name() + " names no master, reference or hidden page " +
                          on.value()};
        readGraphicProperties(gn, *graphic);
      }
    } else if (name == "cross-references") {
      for (pugi::xml_node xn : section.children()) {
        if (std::string(xn.name()) != "xref") unexpected(xn, "cross-references");
        // Each <xref> only registers a path with the document; its children and other attributes
        // are ignored.
        made(newXRef(doc, xn.attribute("path").value()));
      }
    } else if (name == "flow") {
      F_ObjHandleT flow =
          made(newFlow(doc, need(section, "name"), std::string(section.attribute("main").value()) == "yes"));
      for (pugi::xml_node item : section.children()) {
        std::string what = item.name();
        if (what == "paragraph") {
          auto *p =
              find<Paragraph>(made(newParagraph(doc, flow, item.attribute("format").value(), "")), FO_Pgf);
          readUnique(item, p->unique);
          readChars(item, p->text, p->chars, doc);
          for (pugi::xml_node pp : item.children()) {
            if (pp.type() != pugi::node_element) continue;
            std::string part = pp.name();
            if (part == "property") {
              readStored(pp, *p);
            } else if (part == "marker") {
              auto &m = made(newOwned<Marker>(doc, FO_Marker));
              readUnique(pp, m.unique);
              m.pgf = p->handle();
              // An offset may lie anywhere from 0 to the text's length in characters, so a marker
              // may stand after the last character; it defaults to 0.
              m.offset = pp.attribute("offset") ? needInt(pp, "offset", 0, charLength(p->text)) : 0;
              m.text = pp.text().get();
              if (pugi::xml_attribute type = pp.attribute("type"))
                m.type = made(newFormat(doc, FO_MarkerType, type.value()));
              p->markers.push_back(m.handle());
            } else if (part == "variable") {
              auto &v = made(newOwned<Var>(doc, FO_Var));
              readUnique(pp, v.unique);
              v.pgf = p->handle();
              v.offset = pp.attribute("offset") ? needInt(pp, "offset", 0, charLength(p->text)) : 0;
              v.format = pp.attribute("format").value();
              // Variables are kept in the same markers list as markers, and text insets are added
              // to it as well.
              p->markers.push_back(v.handle());
            } else if (part == "text-inset") {
              auto &ti = made(newOwned<TextInset>(doc, FO_TiClient));
              readUnique(pp, ti.unique);
              ti.pgf = p->handle();
              ti.offset = pp.attribute("offset") ? needInt(pp, "offset", 0, charLength(p->text)) : 0;
              for (pugi::xml_node tp : pp.children()) {
                // Children of a text inset other than <property> and <text> are ignored without a
                // fault.
                if (std::string(tp.name()) == "property") readStored(tp, ti);
                if (std::string(tp.name()) == "text") ti.text = tp.text().get();
              }
              p->markers.push_back(ti.handle());
            } else if (part == "table") {
              // A table anchored in the paragraph: its element tree stands in no flow.
              pugi::xml_node en = pp.child("element");
              if (!en) throw Malformed{"a <table> holds no <element>", pp.offset_debug()};
              F_ObjHandleT top = 0;
              // The table's element tree is read with no parent and no flow. Its top element must
              // be defined as a table, and is anchored at the offset through anchorTable.
              readElement(en, doc, 0, &top);
              auto *e = find<Element>(top, FO_Element);
              auto *def = e ? find<ElementDef>(e->def, FO_ElementDef) : nullptr;
              if (!def || def->elementType != FV_ElemTable)
                throw Malformed{
                    "a <table> holds element " + (e ? elementTag(*e) : std::string()) + ", which is no table",
                    en.offset_debug()};
              int32_t offset = pp.attribute("offset") ? needInt(pp, "offset", 0, charLength(p->text)) : 0;
              made(anchorTable(doc, *p, offset, top));
            } else if (part != "chars" && part != "run") {
              unexpected(pp, "paragraph");
            }
          }
        } else if (what == "element") {
          auto *f = find<Flow>(flow, FO_Flow);
          if (f->root) throw Malformed{"flow " + f->name + " has two highest-level elements"};
          readElement(item, doc, 0, &f->root);
        } else {
          unexpected(item, "flow");
        }
      }
      // In a structured flow the elements make the paragraphs.
      auto *f = find<Flow>(flow, FO_Flow);
      auto *frame = find<TextFrame>(f->frames.front(), FO_TextFrame);
      // A flow may lie on a master or reference page, named by its page.
      if (pugi::xml_attribute on = section.attribute("page")) {
        // The flow's first frame is moved to the named page. Only master, reference and hidden
        // pages can be named here.
        F_ObjHandleT page = pageNamed(doc, on.value());
        if (!page)
          throw Malformed{"flow " + f->name + " names no master, reference or hidden page " + on.value()};
        frame->page = page;
      }
      // This is checked once all the items have been read, so paragraphs listed before the element
      // are caught as well.
      if (f->root && !frame->paragraphs.empty())
        throw Malformed{"flow " + f->name + " has paragraphs besides its elements"};
    } else {
      unexpected(section, "fm-document");
    }
  }
}

namespace {

void readComponents(pugi::xml_node parent, Book &book, F_ObjHandleT under, const files::WinPath &bookPath,
                    int depth = 0) {
  checkDepth(depth);
  for (pugi::xml_node n : parent.children()) {
    std::string name = n.name();
    // Inside a component, a <property> belongs to that component.
    if (name == "property" && under) {
      readStored(n, *find<BookComponent>(under, FO_BookComponent));
      continue;
    }
    // At the top level (under == 0) everything except <component> is skipped, because readBook has
    // already handled those sections.
    if (!under && name != "component") continue;  // the book's own sections: readBook
    if (name != "component") unexpected(n, parent.name());
    std::string type = need(n, "type");
    int t = type == "file"     ? FV_ComponentFile
            : type == "folder" ? FV_ComponentFolder
            : type == "group"  ? FV_ComponentGroup
                               : 0;
    if (!t) throw Malformed{"unknown component type " + type};
    std::string path;
    // A file path is resolved against the folder holding the book, so a relative path in the book
    // refers to files next to it. Folders and groups keep only their name.
    if (t == FV_ComponentFile) {
      files::WinPath folder = bookPath.parent();
      auto resolved = files::parse(need(n, "path"), &folder);
      if (!resolved) throw Malformed{"component path is malformed: " + need(n, "path")};
      path = resolved->text();
    } else {
      path = n.attribute("name").value();
    }
    F_ObjHandleT c = made(newComponent(book, under, t, path));
    auto *comp = find<BookComponent>(c, FO_BookComponent);
    comp->selected = std::string(n.attribute("selected").value()) == "yes";
    if (pugi::xml_attribute e = n.attribute("element")) {
      // The new element hangs under the enclosing component's element. When that component has
      // none, or at the top level, it hangs under the book's root.
      F_ObjHandleT parentElement = under ? find<BookComponent>(under, FO_BookComponent)->element : book.root;
      if (!book.root) throw Malformed{"a component names an element but the book has no structure"};
      comp->element = made(newElement(book, parentElement ? parentElement : book.root, e.value()));
      find<Element>(comp->element, FO_Element)->component = c;
    }
    // Nested <component> children are read with this component as their parent, one level deeper
    // for checkDepth.
    readComponents(n, book, c, bookPath, depth + 1);
  }
}

void readBook(pugi::xml_node root, Book &book, const files::WinPath &path) {
  // The root element is made before any component is read, so that components naming an element
  // have somewhere to attach it.
  if (pugi::xml_attribute r = root.attribute("root")) book.root = made(newElement(book, 0, r.value()));
  for (pugi::xml_node section : root.children()) {
    std::string name = section.name();
    if (name == "property") {
      readStored(section, book);
    } else if (name == "element-definitions") {
      readDefinitions(section, book);
    } else if (name == "component") {
      // Components are read in one pass below.
    } else {
      unexpected(section, "fm-book");
    }
  }
  // Components are read after every other section, in one pass over the root's children.
  readComponents(root, book, 0, path);
}

// Where a character reference to 0 (`&#0;`, `&#x00;`, ...) stands outside
// comments, CDATA sections and processing instructions, or npos. The parser
// would turn it into a NUL that silently cuts the text or name it stands in.
size_t nulReference(const std::string &bytes) {
  struct Skip {
    const char *open, *close;
  };
  // References inside comments, CDATA sections and processing instructions are never expanded by
  // the parser, so scanning jumps over them.
  static const Skip kSkips[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '<') {
      for (const Skip &skip : kSkips) {
        if (bytes.compare(i, std::strlen(skip.open), skip.open) != 0) continue;
        size_t end = bytes.find(skip.close, i + std::strlen(skip.open));
        // An unterminated section ends the scan, because the parser already rejects such a file.
        if (end == std::string::npos) return std::string::npos;  // the parser reports it
        i = end;
        break;
      }
      continue;
    }
    // Example: "&#x000;" moves j past "x", skips three zeros and finds ';', so the offset of '&'
    // is returned. "&#;" has no zeros and "&#10;" stops at '1', so neither matches.
    if (bytes[i] != '&' || bytes.compare(i, 2, "&#") != 0) continue;
    size_t j = i + 2;
    if (j < bytes.size() && bytes[j] == 'x') ++j;
    size_t digits = j;
    while (j < bytes.size() && bytes[j] == '0') ++j;
    if (j > digits && j < bytes.size() && bytes[j] == ';') return i;
  }
  return std::string::npos;
}

// Check the unique numbers a file gives its objects (each used once) and make
// the objects it does not number count on from the highest.
void takeUniques(pugi::xml_node root, FileObject &f) {
  // Every node with a "unique" attribute is visited, at any depth and in every section, before any
  // objects are made.
  struct Walker : pugi::xml_tree_walker {
    std::unordered_set<int32_t> seen;
    int32_t most = 0;
    bool for_each(pugi::xml_node &node) override {
      if (!node.attribute("unique")) return true;
      int32_t u = needInt(node, "unique", 1);
      // A repeated number is reported at its second occurrence, with that attribute's own place in
      // the file.
      if (!seen.insert(u).second)
        throw Malformed{"the unique number " + std::to_string(u) + " is given twice",
                        offsetOf(node, node.attribute("unique"))};
      most = std::max(most, u);
      return true;
    }
  } walker;
  root.traverse(walker);
  // Example: the numbers 3 and 7 set nextUnique to 8, and a file with no numbers sets it to 1. If
  // INT32_MAX is used, there is no number left to give.
  if (walker.most == INT32_MAX) throw Malformed{"the unique numbers run out"};
  f.nextUnique = walker.most + 1;
}

size_t lineOf(const std::string &bytes, ptrdiff_t offset) {
  if (offset < 0) return 1;
  return 1 + static_cast<size_t>(
                 std::count(bytes.begin(), bytes.begin() + std::min<ptrdiff_t>(offset, bytes.size()), '\n'));
}

}  // namespace

F_ObjHandleT readFileObject(const files::WinPath &path, std::string &error, int &code) {
  std::string unreachable;
  // On failure the handle 0 is returned and `error` gives the reason. `code` is set only when
  // object handles run out.
  std::optional<fs::path> host = files::toHost(path, files::Last::follow, &unreachable);
  if (!host) {
    error = path.text() + ": " + unreachable;
    return 0;
  }
  if (!files::isFile(path)) {
    error = path.text() + ": " + files::whyNoFile(path);
    return 0;
  }
  // Taken before the reading, so that a change made meanwhile shows at the next save.
  std::optional<files::FileStamp> stamp = files::stampOf(path);
  std::ifstream in(*host, std::ios::binary);
  // The whole file is read as raw bytes, so the parse below sees exactly what is on disk.
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // An ".xml" extension, matched in any case, marks the file for import; every other name is read
  // as the host's own format.
  bool xmlFile = F_StrICmp(fs::path(path.name()).extension().string().c_str(), ".xml") == 0;
  pugi::xml_document xml;
  auto parse = [&](const std::string &text, const std::string &where) {
    pugi::xml_parse_result parsed = xml.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_pi);
    if (!parsed) {
      error = path.text() + ": " + where + "line " + std::to_string(lineOf(text, parsed.offset)) + ": " +
              parsed.description();
      return false;
    }
    if (size_t at = nulReference(text); at != std::string::npos) {
      error = path.text() + ": " + where + "line " +
              std::to_string(lineOf(text, static_cast<ptrdiff_t>(at))) + ": a character reference to 0 (" +
              text.substr(at, text.find(';', at) - at + 1) + "), which no text or name may hold";
      return false;
    }
    return true;
  };
  // Both kinds of file must parse as XML in their raw form before any entity expansion.
  if (!parse(bytes, "")) return 0;
  // An imported file's own entities are expanded and the result parsed in its
  // place; a host file is written by the host and declares none.
  if (xmlFile) {
    EntityExpansion expansion = expandEntities(bytes);
    if (!expansion.fault.empty()) {
      error = path.text() + ": line " +
              std::to_string(lineOf(bytes, static_cast<ptrdiff_t>(expansion.offset))) + ": " +
              expansion.fault;
      return 0;
    }
    // Expanded text replaces the parsed tree only when expansion changed something. A fault there
    // is reported with lines counted in the expanded text.
    if (expansion.changed && !parse(expansion.text, "with its entities expanded, ")) return 0;
  }
  pugi::xml_node root = xml.document_element();
  std::string kind = root.name();
  if (!xmlFile && kind != "fm-document" && kind != "fm-book") {
    error = path.text() + ": not a document or book file (its root is <" + kind + ">)";
    return 0;
  }
  // The version must equal kFormatVersion exactly; a missing attribute reads as empty.
  if (!xmlFile && std::string(root.attribute("version").value()) != kFormatVersion) {
    error = path.text() + ": unknown format version \"" + root.attribute("version").value() + "\"";
    return 0;
  }
  F_ObjHandleT object = 0;
  try {
    if (xmlFile) {
      Document &doc = made(newDocument(path.text()));
      // The handle is recorded as soon as the object exists, so a fault later in reading can
      // delete the partly read object in the handlers below.
      object = doc.handle();
      importXml(xml, doc);
    } else if (kind == "fm-document") {
      Document &doc = made(newDocument(path.text()));
      object = doc.handle();
      // Unique numbers are checked, and nextUnique set, before reading, so objects made without a
      // saved number count on from above every saved one.
      takeUniques(root, doc);
      readDocument(root, doc);
      // A document with no flow gets a main flow named "A".
      if (doc.flows.empty()) made(newFlow(doc, "A", true));
    } else {
      Book &book = made(newBook(path.text()));
      object = book.handle();
      readBook(root, book, path);
    }
    // A file whose text needs more pages than a document may have opens as a
    // document edited past them is: the rest of the text stays on the last
    // page, so the layout's work stays bounded and the user keeps the text.
    if (auto *doc = find<Document>(object, FO_Doc)) {
      // Example: if the text needs more pages than kMostTextPages, the needed count is kept in
      // textPagesWanted and one transcript line is written.
      int64_t pages = textPagesNeeded(*doc);
      if (pages > Document::kMostTextPages) {
        doc->textPagesWanted = pages;  // reported here, not again at the first layout
        fdk::host::transcript().record("layout-limited", path.text() + ": the text needs " +
                                                             std::to_string(pages) + " pages; after " +
                                                             std::to_string(Document::kMostTextPages) +
                                                             " the rest stays on the last one");
      }
    }
  } catch (const Malformed &m) {
    // Faults that carry a place report a line counted in the original bytes; the others give only
    // the path and the message.
    std::string line = m.offset >= 0 ? "line " + std::to_string(lineOf(bytes, m.offset)) + ": " : "";
    error = path.text() + ": " + line + m.what;
    deleteFileObject(object);
    return 0;
  } catch (const OutOfHandles &) {
    error = path.text() + ": the host ran out of object handles";
    code = FE_NoMemory;
    deleteFileObject(object);
    return 0;
  }
  // The title is the file's name without its folder. onDisk is the stamp taken before reading,
  // which stays empty when stampOf gave none.
  auto *f = static_cast<FileObject *>(state().store.find(object));
  f->title = path.name();
  f->onDisk = stamp;
  return object;
}

}  // namespace fdk::model
