// Reading and writing the host's document and book files (XML through pugixml),
// and XML import and export of a document's structure. docs/file-format.md
// describes the format.
#include "docfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <pugixml.hpp>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>
#include <fdk_host/host.h>

#include "docs.h"
#include "files.h"
#include "state.h"
#include "text.h"
#include "xmlentities.h"

namespace fs = std::filesystem;

namespace fdk::model {

namespace {

constexpr const char *kFormatVersion = "1";

// How deep elements and components may nest in a file; deeper files are refused
// rather than read by ever deeper recursion.
constexpr int kMaxDepth = 1000;

struct FormatKind {
  uint8_t kind;
  const char *name;
};
constexpr FormatKind kFormatKinds[] = {
    {FO_PgfFmt, "paragraph"}, {FO_CharFmt, "character"},      {FO_CondFmt, "condition"},
    {FO_Color, "colour"},     {FO_TblFmt, "table"},           {FO_XRefFmt, "cross-reference"},
    {FO_VarFmt, "variable"},  {FO_MarkerType, "marker-type"}, {FO_RulingFmt, "ruling"},
};

// A fault in a file: thrown while reading, turned into the message at the top,
// with the line of the file's text at `offset` when that is known.
struct Malformed {
  std::string what;
  ptrdiff_t offset = -1;
};
// The host ran out of handles while reading: the reading ends like a fault.
struct OutOfHandles {};

// The handle a builder made, or the end of the reading when it made none.
F_ObjHandleT made(F_ObjHandleT h) {
  if (!h) throw OutOfHandles{};
  return h;
}
template <class T>
T &made(T *obj) {
  if (!obj) throw OutOfHandles{};
  return *obj;
}

template <class T>
T *find(F_ObjHandleT h, uint8_t kind) {
  return state().store.findAs<T>(h, kind);
}

void checkDepth(int depth) {
  if (depth > kMaxDepth)
    throw Malformed{"elements or components nest more than " + std::to_string(kMaxDepth) + " deep"};
}

// ---------------------------------------------------------------- writing

std::string toText(const pugi::xml_document &xml, bool indent) {
  std::ostringstream out;
  xml.save(out, "  ", indent ? pugi::format_default : pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// Properties whose values are objects of the document (a colour, condition
// tags): a file names them, since handles do not outlive the session.
struct NamedValue {
  int num;
  uint8_t kind;
};
constexpr NamedValue kNamedValues[] = {{FP_TextColor, FO_Color}, {FP_InCond, FO_CondFmt}};

const NamedValue *namedValue(int num) {
  for (const NamedValue &n : kNamedValues)
    if (n.num == num) return &n;
  return nullptr;
}

// Write a property as a <property> child: `value` for integers, `text` for
// strings, <item> and <int> children for lists; an object (kNamedValues) as
// `name`, a list of them as <item>s, and an object that is gone not at all.
void writeProperty(pugi::xml_node node, int num, const Value &v) {
  if (const NamedValue *named = namedValue(num)) {
    std::vector<std::string> names;
    auto nameOf = [&](int32_t h) {
      Object *o = state().store.find(static_cast<F_ObjHandleT>(h), named->kind);
      if (o) names.push_back(o->name);
      return o != nullptr;
    };
    if (const auto *i = std::get_if<int32_t>(&v)) {
      if (!*i || !nameOf(*i)) return;
      node.append_child("property").append_attribute("num") = num;
      node.last_child().append_attribute("name") = names.front().c_str();
    } else if (const auto *ints = std::get_if<std::vector<int32_t>>(&v)) {
      for (int32_t h : *ints) nameOf(h);
      pugi::xml_node p = node.append_child("property");
      p.append_attribute("num") = num;
      for (const auto &name : names) p.append_child("item").text() = name.c_str();
    }
    return;
  }
  pugi::xml_node p = node.append_child("property");
  p.append_attribute("num") = num;
  if (const auto *i = std::get_if<int32_t>(&v)) {
    p.append_attribute("value") = *i;
  } else if (const auto *s = std::get_if<std::string>(&v)) {
    p.append_attribute("text") = s->c_str();
  } else if (const auto *list = std::get_if<std::vector<std::string>>(&v)) {
    for (const auto &item : *list) p.append_child("item").text() = item.c_str();
  } else if (const auto *ints = std::get_if<std::vector<int32_t>>(&v)) {
    for (int32_t item : *ints) p.append_child("int").text() = item;
  }
}

// Write the stored properties an object has set, as <property> children (all
// but `except`, which the caller writes its own way or not at all).
void writeStored(pugi::xml_node node, const Object &o, int except = -1) {
  for (const auto &[num, desc] : state().props.storedProperties(o.kind())) {
    const Value *v = o.slot(desc->slot);
    if (v && num != except) writeProperty(node, num, *v);
  }
}

// Write a text with the properties of its characters: plain, or (when it has
// runs, or `more` children follow) as <chars> followed by its <run>s.
void writeChars(pugi::xml_node node, const std::string &text, const CharRuns &runs, bool more = false) {
  if (runs.empty() && !more) {
    node.text() = text.c_str();
    return;
  }
  node.append_child("chars").text() = text.c_str();
  for (const CharRun &r : runs) {
    pugi::xml_node rn = node.append_child("run");
    rn.append_attribute("length") = r.length;
    for (const auto &[num, value] : r.props) writeProperty(rn, num, value);
  }
}

// A format-like object's name, or "" for none.
std::string nameOf(F_ObjHandleT h) {
  Object *o = state().store.find(h);
  return o ? o->name : std::string();
}

// The kinds of graphic the file names.
int graphicKind(const std::string &word) {
  if (word == "inset") return FO_Inset;
  if (word == "rectangle") return FO_Rectangle;
  if (word == "line") return FO_Line;
  if (word == "text-line") return FO_TextLine;
  throw Malformed{"unknown graphic kind " + word};
}

const char *graphicWord(int kind) {
  return kind == FO_Inset      ? "inset"
         : kind == FO_Line     ? "line"
         : kind == FO_TextLine ? "text-line"
                               : "rectangle";
}

// The master, reference or hidden page of that name, or 0.
F_ObjHandleT pageNamed(const Document &doc, const std::string &name) {
  for (const auto *pages : {&doc.masterPages, &doc.refPages, &doc.hiddenPages})
    for (F_ObjHandleT h : *pages)
      if (auto *pg = state().store.find(h); pg && static_cast<Page *>(pg)->name == name) return h;
  return 0;
}

// The name under which a file names a page of the document: that of a master,
// reference or hidden page; "" for a body page.
std::string pageName(F_ObjHandleT page) {
  uint8_t kind = static_cast<uint8_t>(page >> 24);
  auto *pg = state().store.find(page);
  return pg && (kind == FO_MasterPage || kind == FO_RefPage || kind == FO_HiddenPage)
             ? static_cast<Page *>(pg)->name
             : std::string();
}

// The stored file path of an imported graphic.
std::string insetPath(const Object &g) {
  const Value *v = g.slot(state().props.find(FO_Inset, FP_InsetFile)->slot);
  return v ? std::get<std::string>(*v) : std::string();
}

// Write what the table, row or cell of a table element keeps (its stored
// properties, a cell's bottom ruling) as an <object> child; nothing when it
// keeps nothing. Title and body elements name their table too, but only the
// element the object was made for writes it.
void writeTablePart(pugi::xml_node node, const Element &e) {
  auto *o = dynamic_cast<Owned *>(state().store.find(e.object));
  if (!o || (o->kind() != FO_Tbl && o->kind() != FO_Row && o->kind() != FO_Cell)) return;
  F_ObjHandleT madeFor = o->kind() == FO_Tbl   ? static_cast<Table *>(o)->element
                         : o->kind() == FO_Row ? static_cast<Row *>(o)->element
                                               : static_cast<Cell *>(o)->element;
  if (madeFor != e.handle()) return;
  pugi::xml_node on = node.append_child("object");
  if (o->kind() == FO_Cell && !static_cast<Cell *>(o)->bottomRuling.empty())
    on.append_attribute("bottom-ruling") = static_cast<Cell *>(o)->bottomRuling.c_str();
  writeStored(on, *o);
  if (!on.first_child() && !on.first_attribute()) node.remove_child(on);
}

// Write what a paragraph keeps besides its text: its stored properties (its
// number string is the session's only).
void writeParagraphProperties(pugi::xml_node node, const Paragraph &p) {
  writeStored(node, p, FP_PgfNumString);
}

// Write an element and what it holds as an <element> child of `parent`, at
// `depth` as the reader counts it. Throws Malformed where the reader would
// refuse the nesting.
void writeElement(pugi::xml_node parent, const Element &e, const Document *doc, int depth = 0) {
  std::string tag = elementTag(e);
  if (!e.def) {
    pugi::xml_node tn = parent.append_child("text");
    tn.append_attribute("unique") = e.unique;
    writeChars(tn, e.text, e.chars);
    return;
  }
  checkDepth(depth);
  pugi::xml_node node = parent.append_child("element");
  node.append_attribute("tag") = tag.c_str();
  node.append_attribute("unique") = e.unique;
  writeStored(node, e);
  // The paragraph the element makes: what the file keeps of it, or what it
  // kept when it has not been laid out since.
  auto made = doc ? doc->blockParagraph.find(e.handle()) : decltype(doc->blockParagraph)::const_iterator{};
  if (const Paragraph *p =
          doc && made != doc->blockParagraph.end() ? find<Paragraph>(made->second, FO_Pgf) : nullptr) {
    pugi::xml_node pn = node.append_child("pgf");
    pn.append_attribute("unique") = p->unique;
    pn.append_attribute("format") = p->format.c_str();
    writeParagraphProperties(pn, *p);
  } else if (e.pgfSeed) {
    pugi::xml_node pn = node.append_child("pgf");
    pn.append_attribute("unique") = e.pgfSeed->unique;
    pn.append_attribute("format") = e.pgfSeed->format.c_str();
    for (const auto &[slot, value] : e.pgfSeed->stored)
      for (const auto &[num, desc] : state().props.storedProperties(FO_Pgf))
        if (desc->slot == slot) writeProperty(pn, num, value);
  }
  if (auto *m = find<Marker>(e.object, FO_Marker); m && m->element == e.handle()) {
    pugi::xml_node mn = node.append_child("marker");
    mn.append_attribute("unique") = m->unique;
    if (find<Format>(m->type, FO_MarkerType)) mn.append_attribute("type") = nameOf(m->type).c_str();
    mn.text() = m->text.c_str();
  }
  if (auto *x = find<XRef>(e.object, FO_XRef); x && x->element == e.handle()) {
    pugi::xml_node xn = node.append_child("xref");
    xn.append_attribute("unique") = x->unique;
    if (find<Format>(x->format, FO_XRefFmt)) xn.append_attribute("format") = nameOf(x->format).c_str();
    const Value *file = x->slot(state().props.find(FO_XRef, FP_XRefFile)->slot);
    if (file) xn.append_attribute("path") = std::get<std::string>(*file).c_str();
    xn.text() = x->source.c_str();
  }
  if (auto *v = find<Var>(e.object, FO_Var); v && v->element == e.handle()) {
    pugi::xml_node vn = node.append_child("variable");
    vn.append_attribute("unique") = v->unique;
    vn.append_attribute("format") = v->format.c_str();
  }
  for (const auto &a : e.attributes) {
    pugi::xml_node an = node.append_child("attribute");
    an.append_attribute("name") = a.name.c_str();
    for (const auto &v : a.values) an.append_child("value").text() = v.c_str();
  }
  writeTablePart(node, e);
  if (auto *frame = find<Graphic>(e.object, FO_AFrame)) {
    if (!state().props.storedProperties(FO_AFrame).empty()) {
      pugi::xml_node fn = node.append_child("graphic");
      fn.append_attribute("frame") = "yes";
      writeStored(fn, *frame);
      if (!fn.first_child()) node.remove_child(fn);
    }
    for (F_ObjHandleT h : frame->graphics) {
      Object *g = state().store.find(h);
      if (!g) continue;
      if (auto *text = find<TextFrame>(h, FO_TextFrame)) {
        pugi::xml_node tn = node.append_child("graphic");
        tn.append_attribute("kind") = "text-frame";
        auto *flow = find<Flow>(text->flow, FO_Flow);
        if (auto *root = flow ? find<Element>(flow->root, FO_Element) : nullptr)
          writeElement(tn, *root, doc, depth + 1);
        continue;
      }
      pugi::xml_node gn = node.append_child("graphic");
      gn.append_attribute("kind") = graphicWord(g->kind());
      if (g->kind() == FO_Inset) gn.append_attribute("path") = insetPath(*g).c_str();
      if (g->kind() == FO_TextLine) gn.append_attribute("text") = static_cast<Graphic *>(g)->text.c_str();
      writeStored(gn, *g, 852);
    }
  }
  for (F_ObjHandleT child : e.children)
    if (auto *c = find<Element>(child, FO_Element)) writeElement(node, *c, doc, depth + 1);
}

void writeDefinitions(pugi::xml_node root, const FileObject &f) {
  if (f.elementDefs.empty()) return;
  pugi::xml_node defs = root.append_child("element-definitions");
  for (F_ObjHandleT h : f.elementDefs) {
    auto *d = find<ElementDef>(h, FO_ElementDef);
    if (!d) continue;
    pugi::xml_node dn = defs.append_child("element-definition");
    dn.append_attribute("name") = d->name.c_str();
    dn.append_attribute("type") = d->elementType;
    if (d->textRange) dn.append_attribute("text-range") = "yes";
    if (!d->prefix.empty()) dn.append_attribute("prefix") = d->prefix.c_str();
    for (const auto &a : d->attributes) {
      pugi::xml_node an = dn.append_child("attribute");
      an.append_attribute("name") = a.name.c_str();
      an.append_attribute("type") = a.type;
      if (a.required) an.append_attribute("required") = "yes";
      if (a.readOnly) an.append_attribute("read-only") = a.readOnly;
      if (!a.rangeMin.empty()) an.append_attribute("min") = a.rangeMin.c_str();
      if (!a.rangeMax.empty()) an.append_attribute("max") = a.rangeMax.c_str();
      for (const auto &c : a.choices) an.append_child("choice").text() = c.c_str();
      for (const auto &v : a.defaults) an.append_child("default").text() = v.c_str();
    }
  }
}

// A component path as the book file keeps it: relative to the book's folder
// when it lies below it.
std::string relativeTo(const files::WinPath &bookPath, const std::string &path) {
  auto p = files::parse(path);
  files::WinPath folder = bookPath.parent();
  if (!p || p->root != folder.root || p->parts.size() <= folder.parts.size() ||
      !std::equal(folder.parts.begin(), folder.parts.end(), p->parts.begin(),
                  [](const auto &a, const auto &b) { return F_StrICmp(a.c_str(), b.c_str()) == 0; }))
    return path;
  std::string rel;
  for (size_t i = folder.parts.size(); i < p->parts.size(); ++i)
    rel += (rel.empty() ? "" : "\\") + p->parts[i];
  return rel;
}

// Write book components as <component> children of `parent`, at `depth` as
// the reader counts it. Throws Malformed where the reader would refuse the
// nesting.
void writeComponents(pugi::xml_node parent, const std::vector<F_ObjHandleT> &list,
                     const files::WinPath &bookPath, int depth = 0) {
  checkDepth(depth);
  for (F_ObjHandleT h : list) {
    auto *c = find<BookComponent>(h, FO_BookComponent);
    if (!c) continue;
    pugi::xml_node n = parent.append_child("component");
    n.append_attribute("type") = c->type == FV_ComponentFile     ? "file"
                                 : c->type == FV_ComponentFolder ? "folder"
                                                                 : "group";
    n.append_attribute(c->type == FV_ComponentFile ? "path" : "name") =
        (c->type == FV_ComponentFile ? relativeTo(bookPath, c->name) : c->name).c_str();
    if (c->selected) n.append_attribute("selected") = "yes";
    if (auto *e = find<Element>(c->element, FO_Element))
      n.append_attribute("element") = elementTag(*e).c_str();
    writeStored(n, *c);
    writeComponents(n, c->children, bookPath, depth + 1);
  }
}

// ---------------------------------------------------------------- reading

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
  ptrdiff_t at = node.offset_debug();
  if (at < 0 || !attr) return at;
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
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end) throw Malformed{where + " is not a number: " + host::escape(text), offset};
  if (errno == ERANGE || v < least || v > most)
    throw Malformed{where + " must lie between " + std::to_string(least) + " and " + std::to_string(most) +
                        ": " + host::escape(text),
                    offset};
  return static_cast<int32_t>(v);
}

// Read the attribute `attr` of `node` as a number from `least` to `most`; a
// missing attribute or any other value is a fault.
int32_t needInt(pugi::xml_node node, const char *attr, int64_t least = INT32_MIN, int64_t most = INT32_MAX) {
  return number(need(node, attr), node, attr, offsetOf(node, node.attribute(attr)), least, most);
}

[[noreturn]] void unexpected(pugi::xml_node node, const char *where) {
  throw Malformed{"unexpected <" + std::string(node.name()) + "> in <" + where + ">", node.offset_debug()};
}

// Read the value of a <property> of type `type` (FT_...); objects named in it
// (kNamedValues) are those of `names`, made when missing.
Value readValue(pugi::xml_node p, int type, FileObject *names) {
  if (const NamedValue *named = namedValue(needInt(p, "num"))) {
    if (!names) throw Malformed{"property " + std::to_string(named->num) + " names objects of no document"};
    if (type == FT_Ints) {
      std::vector<int32_t> items;
      for (pugi::xml_node i : p.children("item"))
        items.push_back(static_cast<int32_t>(made(newFormat(*names, named->kind, i.text().get()))));
      return Value{std::move(items)};
    }
    return Value{static_cast<int32_t>(made(newFormat(*names, named->kind, need(p, "name"))))};
  }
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
  int num = needInt(p, "num");
  const PropDesc *d = state().props.find(kind, num);
  if (!d || d->slot < 0) throw Malformed{"property " + std::to_string(num) + " is not kept for this object"};
  return {d->slot, readValue(p, d->type, names)};
}

void readStored(pugi::xml_node p, Object &o) {
  FileObject *names = findFileObject(o.handle());
  if (auto *owned = dynamic_cast<Owned *>(&o)) names = findFileObject(owned->owner);
  auto [slot, value] = readProperty(p, o.kind(), names);
  o.setSlot(slot, std::move(value));
}

// Read a text with the properties of its characters (writeChars); the other
// children of `node` are the caller's.
void readChars(pugi::xml_node node, std::string &text, CharRuns &runs, FileObject &names) {
  pugi::xml_node chars = node.child("chars");
  if (!chars) {
    text = node.text().get();
    return;
  }
  text = chars.text().get();
  for (pugi::xml_node rn : node.children("run")) {
    CharRun run{needInt(rn, "length", 0), {}};
    for (pugi::xml_node p : rn.children()) {
      if (p.type() != pugi::node_element) continue;
      if (std::string(p.name()) != "property") unexpected(p, "run");
      int num = needInt(p, "num");
      int type = textPropType(num);
      if (!type)
        throw Malformed{"property " + std::to_string(num) + " is no property of text", p.offset_debug()};
      run.props[num] = readValue(p, type, &names);
    }
    runs.push_back(std::move(run));
  }
}

// The unique number an object was saved with (its own is kept when it has none).
void readUnique(pugi::xml_node node, int32_t &unique) {
  if (node.attribute("unique")) unique = needInt(node, "unique", 1);
}

void readGraphicProperties(pugi::xml_node node, Object &g) {
  for (pugi::xml_node p : node.children()) {
    if (std::string(p.name()) != "property") unexpected(p, node.name());
    readStored(p, g);
  }
}

// Read what a table element's table, row or cell keeps (<object>): the object
// is made now, and the layout takes it for the element.
void readTablePart(pugi::xml_node node, FileObject &owner, Element &e) {
  auto *def = find<ElementDef>(e.def, FO_ElementDef);
  int type = def ? def->elementType : 0;
  auto *doc = dynamic_cast<Document *>(&owner);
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
    c.bottomRuling = node.attribute("bottom-ruling").value();
    o = &c;
  }
  e.object = o->handle();
  for (pugi::xml_node p : node.children()) {
    if (std::string(p.name()) != "property") unexpected(p, "object");
    readStored(p, *o);
  }
}

void readElement(pugi::xml_node node, FileObject &owner, F_ObjHandleT parent, F_ObjHandleT *root,
                 int depth = 0) {
  checkDepth(depth);
  std::string tag = need(node, "tag");
  if (tag.empty()) throw Malformed{"an <element> has an empty tag"};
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
      seed.format = child.attribute("format") ? child.attribute("format").value() : "Body";
      for (pugi::xml_node p : child.children()) {
        if (p.type() != pugi::node_element) continue;
        if (std::string(p.name()) != "property") unexpected(p, "pgf");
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
      Object &o = made(state().store.find(textObjectOf(*doc, h, kind)));
      readUnique(child, static_cast<Owned &>(o).unique);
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
        if (pugi::xml_attribute path = child.attribute("path"))
          x->setSlot(state().props.find(FO_XRef, FP_XRefFile)->slot, Value{std::string(path.value())});
      } else {
        static_cast<Var &>(o).format = child.attribute("format").value();
      }
    } else if (name == "attribute") {
      AttrValue a{need(child, "name"), {}};
      for (pugi::xml_node v : child.children("value")) a.values.emplace_back(v.text().get());
      e->attributes.push_back(std::move(a));
    } else if (name == "element") {
      readElement(child, owner, h, nullptr, depth + 1);
    } else if (name == "object") {
      readTablePart(child, owner, *e);
    } else if (name == "graphic") {
      auto *def = find<ElementDef>(e->def, FO_ElementDef);
      auto *doc = dynamic_cast<Document *>(&owner);
      if (!doc || !def || def->elementType != FV_ElemGraphic)
        throw Malformed{"a <graphic> stands in element " + tag + ", which is no graphic element (type 6)"};
      F_ObjHandleT frame = made(anchoredFrameOf(*doc, h));
      if (std::string(child.attribute("frame").value()) == "yes") {
        readGraphicProperties(child, *state().store.find(frame));  // the frame's own geometry
        continue;
      }
      if (need(child, "kind") == "text-frame") {
        // A text frame with a flow of its own, whose structure stands inside.
        auto *flow = find<Flow>(made(newFrameFlow(*doc, frame)), FO_Flow);
        for (pugi::xml_node item : child.children()) {
          if (std::string(item.name()) != "element") unexpected(item, "graphic");
          if (flow->root)
            throw Malformed{"a text frame in element " + tag + " has two highest-level elements"};
          readElement(item, owner, 0, &flow->root, depth + 1);
        }
        continue;
      }
      int kind = graphicKind(need(child, "kind"));
      F_ObjHandleT g = made(newGraphic(*doc, kind, child.attribute("path").value(), frame));
      find<Graphic>(g, static_cast<uint8_t>(kind))->text = child.attribute("text").value();
      readGraphicProperties(child, *state().store.find(g));
    } else if (name == "text") {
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
    d->elementType = dn.attribute("type") ? needInt(dn, "type", FV_ElemContainer, FV_ElemTableCell) : 1;
    d->textRange = std::string(dn.attribute("text-range").value()) == "yes";
    d->prefix = dn.attribute("prefix").value();
    for (pugi::xml_node an : dn.children()) {
      if (std::string(an.name()) != "attribute") unexpected(an, "element-definition");
      AttrDef a;
      a.name = need(an, "name");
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

void readDocument(pugi::xml_node root, Document &doc) {
  constexpr int kMost = 1000000;
  if (root.attribute("lines-per-frame")) doc.linesPerFrame = needInt(root, "lines-per-frame", 1, kMost);
  if (root.attribute("chars-per-line")) doc.charsPerLine = needInt(root, "chars-per-line", 1, kMost);
  doc.application = root.attribute("application").value();
  if (root.attribute("first-page")) doc.firstPageNumber = needInt(root, "first-page", 1, kMost);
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
        if (it == std::end(kFormatKinds)) throw Malformed{"unknown format kind " + kind};
        read.emplace_back(fn, state().store.find(made(newFormat(doc, it->kind, need(fn, "name")))));
      }
      for (auto [fn, f] : read) {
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
        if (k == FO_BodyPage) find<Page>(page, FO_BodyPage)->master = pn.attribute("master").value();
      }
    } else if (name == "graphics") {
      for (pugi::xml_node gn : section.children()) {
        int kind = graphicKind(gn.name());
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
              p->markers.push_back(v.handle());
            } else if (part == "text-inset") {
              auto &ti = made(newOwned<TextInset>(doc, FO_TiClient));
              readUnique(pp, ti.unique);
              ti.pgf = p->handle();
              ti.offset = pp.attribute("offset") ? needInt(pp, "offset", 0, charLength(p->text)) : 0;
              for (pugi::xml_node tp : pp.children()) {
                if (std::string(tp.name()) == "property") readStored(tp, ti);
                if (std::string(tp.name()) == "text") ti.text = tp.text().get();
              }
              p->markers.push_back(ti.handle());
            } else if (part == "table") {
              // A table anchored in the paragraph: its element tree stands in no flow.
              pugi::xml_node en = pp.child("element");
              if (!en) throw Malformed{"a <table> holds no <element>", pp.offset_debug()};
              F_ObjHandleT top = 0;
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
        F_ObjHandleT page = pageNamed(doc, on.value());
        if (!page)
          throw Malformed{"flow " + f->name + " names no master, reference or hidden page " + on.value()};
        frame->page = page;
      }
      if (f->root && !frame->paragraphs.empty())
        throw Malformed{"flow " + f->name + " has paragraphs besides its elements"};
    } else {
      unexpected(section, "fm-document");
    }
  }
}

void readComponents(pugi::xml_node parent, Book &book, F_ObjHandleT under, const files::WinPath &bookPath,
                    int depth = 0) {
  checkDepth(depth);
  for (pugi::xml_node n : parent.children()) {
    std::string name = n.name();
    if (name == "property" && under) {
      readStored(n, *find<BookComponent>(under, FO_BookComponent));
      continue;
    }
    if (!under && name != "component") continue;  // the book's own sections: readBook
    if (name != "component") unexpected(n, parent.name());
    std::string type = need(n, "type");
    int t = type == "file"     ? FV_ComponentFile
            : type == "folder" ? FV_ComponentFolder
            : type == "group"  ? FV_ComponentGroup
                               : 0;
    if (!t) throw Malformed{"unknown component type " + type};
    std::string path;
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
      F_ObjHandleT parentElement = under ? find<BookComponent>(under, FO_BookComponent)->element : book.root;
      if (!book.root) throw Malformed{"a component names an element but the book has no structure"};
      comp->element = made(newElement(book, parentElement ? parentElement : book.root, e.value()));
      find<Element>(comp->element, FO_Element)->component = c;
    }
    readComponents(n, book, c, bookPath, depth + 1);
  }
}

void readBook(pugi::xml_node root, Book &book, const files::WinPath &path) {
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
  readComponents(root, book, 0, path);
}

// The values of an XML attribute for an attribute of `type` (0 when the
// definition does not declare it): Integers, Reals and IDReferences take one
// value per blank-separated word, as export joins them (their values hold no
// blanks); every other type, Strings included, takes the whole text as one
// value, so that no text a user typed is ever cut at its blanks.
std::vector<std::string> importedValues(const char *text, int type) {
  if (type != FV_AttrIntegers && type != FV_AttrReals && type != FV_AttrIdReferences) return {text};
  std::vector<std::string> values;
  std::istringstream words(text);
  for (std::string word; words >> word;) values.push_back(word);
  return values;
}

// Import an XML file: its root element becomes the main flow's highest-level
// element; XML attributes become attributes, text becomes untagged text.
void importXmlElement(pugi::xml_node node, Document &doc, F_ObjHandleT parent, F_ObjHandleT *root,
                      int depth = 0) {
  checkDepth(depth);
  F_ObjHandleT h = made(newElement(doc, parent, node.name()));
  if (root) *root = h;
  auto *e = find<Element>(h, FO_Element);
  auto *def = find<ElementDef>(e->def, FO_ElementDef);
  for (pugi::xml_attribute a : node.attributes()) {
    int type = 0;
    for (const AttrDef &d : def ? def->attributes : std::vector<AttrDef>{})
      if (d.name == a.name()) type = d.type;
    e->attributes.push_back({a.name(), importedValues(a.value(), type)});
  }
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) {
      importXmlElement(child, doc, h, nullptr, depth + 1);
    } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      F_ObjHandleT t = made(newElement(doc, h, ""));
      setElementText(*find<Element>(t, FO_Element), child.value());
    }
  }
}

// Where a character reference to 0 (`&#0;`, `&#x00;`, ...) stands outside
// comments, CDATA sections and processing instructions, or npos. The parser
// would turn it into a NUL that silently cuts the text or name it stands in.
size_t nulReference(const std::string &bytes) {
  struct Skip {
    const char *open, *close;
  };
  static const Skip kSkips[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '<') {
      for (const Skip &skip : kSkips) {
        if (bytes.compare(i, std::strlen(skip.open), skip.open) != 0) continue;
        size_t end = bytes.find(skip.close, i + std::strlen(skip.open));
        if (end == std::string::npos) return std::string::npos;  // the parser reports it
        i = end;
        break;
      }
      continue;
    }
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
  struct Walker : pugi::xml_tree_walker {
    std::unordered_set<int32_t> seen;
    int32_t most = 0;
    bool for_each(pugi::xml_node &node) override {
      if (!node.attribute("unique")) return true;
      int32_t u = needInt(node, "unique", 1);
      if (!seen.insert(u).second)
        throw Malformed{"the unique number " + std::to_string(u) + " is given twice",
                        offsetOf(node, node.attribute("unique"))};
      most = std::max(most, u);
      return true;
    }
  } walker;
  root.traverse(walker);
  if (walker.most == INT32_MAX) throw Malformed{"the unique numbers run out"};
  f.nextUnique = walker.most + 1;
}

// The structure application an XML file names in its <?FM application "NAME"?>
// instruction before the root element, or "".
std::string namedApplication(const pugi::xml_document &xml) {
  for (pugi::xml_node n : xml.children()) {
    if (n.type() == pugi::node_element) break;
    if (n.type() != pugi::node_pi || std::string(n.name()) != "FM") continue;
    std::string value = n.value();
    const std::string lead = "application \"";
    if (value.compare(0, lead.size(), lead) == 0 && value.size() > lead.size() && value.back() == '"')
      return value.substr(lead.size(), value.size() - lead.size() - 1);
  }
  return "";
}

// The text of an element of a host document file: its <text> children joined.
std::string elementText(pugi::xml_node element) {
  std::string text;
  for (pugi::xml_node t : element.children("text")) text += t.text().get();
  return text;
}

// The template of the XML application `name` in the host's global
// structapps.fm ("$STRUCTDIR" standing for its Structure folder), or "" when
// the file, the application or its template is missing.
std::string applicationTemplate(const std::string &name) {
  const std::string structDir = state().fmHome + "\\Structure";
  auto list = files::parse(structDir + "\\structapps.fm");
  auto host = list ? files::toHost(*list) : std::nullopt;
  pugi::xml_document xml;
  if (!host || !files::isFile(*list) || !xml.load_file(host->c_str())) return "";
  struct Walker : pugi::xml_tree_walker {
    std::string name, found;
    bool for_each(pugi::xml_node &node) override {
      if (std::string(node.attribute("tag").value()) != "XMLApplication") return true;
      std::string app, templ;
      for (pugi::xml_node c : node.children("element")) {
        std::string tag = c.attribute("tag").value();
        if (tag == "ApplicationName") app = elementText(c);
        if (tag == "Template") templ = elementText(c);
      }
      if (app != name) return true;
      found = templ;
      return false;  // the first application of that name counts
    }
  } walker;
  walker.name = name;
  xml.traverse(walker);
  if (walker.found.compare(0, 10, "$STRUCTDIR") == 0) walker.found = structDir + walker.found.substr(10);
  return walker.found;
}

// Give a document imported from XML its structure application: the
// application's name, and the formats and element definitions (types,
// attributes) of its template, so that its elements are typed and tables
// become tables. An application without a template (not listed, or its file
// missing) leaves bare definitions, and the transcript says so; a template
// that is no document file refuses the import.
void applyApplication(Document &doc, const std::string &name) {
  std::string templ = applicationTemplate(name);
  auto path = templ.empty() ? std::nullopt : files::parse(templ);
  auto host = path && files::isFile(*path) ? files::toHost(*path) : std::nullopt;
  if (!host) {
    fdk::host::transcript().record(
        "xml-application",
        name + ": " + (templ.empty() ? "no template" : templ + " missing") + ", bare element definitions");
    doc.application = name;
    return;
  }
  pugi::xml_document xml;
  if (!xml.load_file(host->c_str()) || std::string(xml.document_element().name()) != "fm-document")
    throw Malformed{"the template " + templ + " of application " + name + " is no document file"};
  pugi::xml_document wanted;
  pugi::xml_node root = wanted.append_child("fm-document");
  for (const char *section : {"formats", "element-definitions"})
    if (pugi::xml_node n = xml.document_element().child(section)) root.append_copy(n);
  try {
    readDocument(root, doc);
  } catch (const Malformed &m) {
    throw Malformed{"the template " + templ + " of application " + name + ": " + m.what};
  }
  doc.application = name;  // the template's own reading left it empty
  fdk::host::transcript().record("xml-application", name + ": template " + templ);
}

size_t lineOf(const std::string &bytes, ptrdiff_t offset) {
  if (offset < 0) return 1;
  return 1 + static_cast<size_t>(
                 std::count(bytes.begin(), bytes.begin() + std::min<ptrdiff_t>(offset, bytes.size()), '\n'));
}

}  // namespace

F_ObjHandleT readFileObject(const files::WinPath &path, std::string &error, int &code) {
  std::optional<fs::path> host = files::toHost(path);
  if (!host) {
    error = path.text() + ": " + files::kLeavesRoot;
    return 0;
  }
  if (!files::isFile(path)) {
    error = path.text() + ": no such file";
    return 0;
  }
  // Taken before the reading, so that a change made meanwhile shows at the next save.
  std::optional<files::FileStamp> stamp = files::stampOf(path);
  std::ifstream in(*host, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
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
    if (expansion.changed && !parse(expansion.text, "with its entities expanded, ")) return 0;
  }
  pugi::xml_node root = xml.document_element();
  std::string kind = root.name();
  if (!xmlFile && kind != "fm-document" && kind != "fm-book") {
    error = path.text() + ": not a document or book file (its root is <" + kind + ">)";
    return 0;
  }
  if (!xmlFile && std::string(root.attribute("version").value()) != kFormatVersion) {
    error = path.text() + ": unknown format version \"" + root.attribute("version").value() + "\"";
    return 0;
  }
  F_ObjHandleT object = 0;
  try {
    if (xmlFile) {
      Document &doc = made(newDocument(path.text()));
      object = doc.handle();
      if (std::string application = namedApplication(xml); !application.empty())
        applyApplication(doc, application);
      F_ObjHandleT flow = made(newFlow(doc, "A", true));
      importXmlElement(root, doc, 0, &find<Flow>(flow, FO_Flow)->root);
    } else if (kind == "fm-document") {
      Document &doc = made(newDocument(path.text()));
      object = doc.handle();
      takeUniques(root, doc);
      readDocument(root, doc);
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
  auto *f = static_cast<FileObject *>(state().store.find(object));
  f->title = path.name();
  f->onDisk = stamp;
  return object;
}

namespace {

// Say why a file cannot be saved as the reader would refuse it, with its path.
// Returns false.
bool refuseUnreadable(const files::WinPath &path, const Malformed &fault, std::string &error) {
  error = path.text() + ": cannot save: " + fault.what + ", more than a file may hold";
  return false;
}

// Build the file of a document. Throws Malformed for a document the reader
// would refuse.
void documentXml(const Document &doc, pugi::xml_document &xml) {
  pugi::xml_node root = xml.append_child("fm-document");
  root.append_attribute("version") = kFormatVersion;
  if (doc.linesPerFrame != Document::kDefaultLinesPerFrame)
    root.append_attribute("lines-per-frame") = doc.linesPerFrame;
  if (doc.charsPerLine != Document::kDefaultCharsPerLine)
    root.append_attribute("chars-per-line") = doc.charsPerLine;
  if (!doc.application.empty()) root.append_attribute("application") = doc.application.c_str();
  if (doc.firstPageNumber != 1) root.append_attribute("first-page") = doc.firstPageNumber;
  writeStored(root, doc);
  pugi::xml_node formats;
  for (const auto &k : kFormatKinds) {
    auto it = doc.formats.find(k.kind);
    if (it == doc.formats.end()) continue;
    for (F_ObjHandleT h : it->second) {
      Object *f = state().store.find(h);
      if (!f) continue;
      if (!formats) formats = root.append_child("formats");
      pugi::xml_node fn = formats.append_child("format");
      fn.append_attribute("kind") = k.name;
      fn.append_attribute("name") = f->name.c_str();
      if (const auto &colour = static_cast<Format *>(f)->colour; !colour.empty())
        fn.append_attribute("colour") = colour.c_str();
      writeStored(fn, *f);
    }
  }
  writeDefinitions(root, doc);
  pugi::xml_node pages = root.append_child("pages");
  auto writePages = [&](const std::vector<F_ObjHandleT> &list, const char *kind) {
    for (F_ObjHandleT h : list) {
      Object *o = state().store.find(h);
      if (!o) continue;
      auto *p = static_cast<Page *>(o);
      pugi::xml_node pn = pages.append_child("page");
      pn.append_attribute("kind") = kind;
      if (!p->name.empty()) pn.append_attribute("name") = p->name.c_str();
      if (!p->master.empty()) pn.append_attribute("master") = p->master.c_str();
    }
  };
  writePages(doc.masterPages, "master");
  writePages(doc.refPages, "reference");
  writePages(doc.hiddenPages, "hidden");
  writePages(doc.bodyPages, "body");
  // Graphics outside any frame; those of anchored frames go with their elements.
  pugi::xml_node gs;
  for (F_ObjHandleT h : doc.graphics) {
    auto *g = dynamic_cast<Graphic *>(state().store.find(h));
    if (!g || g->frame || g->kind() == FO_AFrame) continue;
    if (!gs) gs = root.append_child("graphics");
    pugi::xml_node gn = gs.append_child(graphicWord(g->kind()));
    if (g->kind() == FO_Inset) gn.append_attribute("path") = insetPath(*g).c_str();
    if (g->kind() == FO_TextLine) gn.append_attribute("text") = g->text.c_str();
    if (std::string page = pageName(g->page); !page.empty()) gn.append_attribute("page") = page.c_str();
    writeStored(gn, *g, 852);
  }
  pugi::xml_node xs;
  for (F_ObjHandleT h : doc.xrefs) {
    auto *x = find<XRef>(h, FO_XRef);
    if (!x || x->element) continue;  // one of an element goes with its element
    const Value *v = x->slot(state().props.find(FO_XRef, FP_XRefFile)->slot);
    if (!xs) xs = root.append_child("cross-references");
    xs.append_child("xref").append_attribute("path") = v ? std::get<std::string>(*v).c_str() : "";
  }
  for (F_ObjHandleT h : doc.flows) {
    auto *f = find<Flow>(h, FO_Flow);
    if (!f) continue;
    // A flow in a text frame of an anchored frame goes with the frame's element.
    if (auto *first = f->frames.empty() ? nullptr : find<TextFrame>(f->frames.front(), FO_TextFrame);
        first && first->frame)
      continue;
    pugi::xml_node fn = root.append_child("flow");
    fn.append_attribute("name") = f->name.c_str();
    if (h == doc.mainFlow) fn.append_attribute("main") = "yes";
    if (auto *first = f->frames.empty() ? nullptr : find<TextFrame>(f->frames.front(), FO_TextFrame)) {
      if (std::string page = pageName(first->page); !page.empty()) fn.append_attribute("page") = page.c_str();
    }
    for (F_ObjHandleT fr : f->frames) {
      auto *frame = find<TextFrame>(fr, FO_TextFrame);
      for (F_ObjHandleT ph : frame && !f->root ? frame->paragraphs : std::vector<F_ObjHandleT>{}) {
        auto *p = find<Paragraph>(ph, FO_Pgf);
        if (!p) continue;
        pugi::xml_node pn = fn.append_child("paragraph");
        pn.append_attribute("format") = p->format.c_str();
        pn.append_attribute("unique") = p->unique;
        bool stored = false;
        for (const auto &[num, desc] : state().props.storedProperties(FO_Pgf))
          stored = stored || (num != FP_PgfNumString && p->slot(desc->slot));
        writeChars(pn, paragraphText(*p), p->chars,
                   stored || !p->markers.empty() || !p->anchoredTables.empty());
        writeParagraphProperties(pn, *p);
        for (F_ObjHandleT mh : p->markers) {
          auto *m = find<Marker>(mh, FO_Marker);
          if (!m) continue;
          pugi::xml_node mn = pn.append_child("marker");
          mn.append_attribute("offset") = m->offset;
          mn.append_attribute("unique") = m->unique;
          if (find<Format>(m->type, FO_MarkerType)) mn.append_attribute("type") = nameOf(m->type).c_str();
          mn.text() = m->text.c_str();
        }
        for (F_ObjHandleT vh : p->markers) {
          auto *v = find<Var>(vh, FO_Var);
          if (!v) continue;
          pugi::xml_node vn = pn.append_child("variable");
          vn.append_attribute("offset") = v->offset;
          vn.append_attribute("unique") = v->unique;
          vn.append_attribute("format") = v->format.c_str();
        }
        for (F_ObjHandleT ih : p->markers) {
          auto *ti = find<TextInset>(ih, FO_TiClient);
          if (!ti) continue;
          pugi::xml_node in = pn.append_child("text-inset");
          in.append_attribute("offset") = ti->offset;
          in.append_attribute("unique") = ti->unique;
          writeStored(in, *ti);
          in.append_child("text").text() = ti->text.c_str();
        }
        for (F_ObjHandleT th : p->anchoredTables) {
          auto *t = find<Table>(th, FO_Tbl);
          auto *e = t ? find<Element>(t->element, FO_Element) : nullptr;
          if (!e) continue;
          pugi::xml_node tn = pn.append_child("table");
          tn.append_attribute("offset") = t->anchorOffset;
          writeElement(tn, *e, &doc);
        }
      }
    }
    if (auto *e = find<Element>(f->root, FO_Element)) writeElement(fn, *e, &doc);
  }
}

}  // namespace

bool writeDocument(const Document &doc, const files::WinPath &path, std::string &error) {
  pugi::xml_document xml;
  try {
    documentXml(doc, xml);
  } catch (const Malformed &fault) {
    return refuseUnreadable(path, fault, error);
  }
  return files::replaceFile(path, toText(xml, true), error);
}

bool writeBook(const Book &book, const files::WinPath &path, std::string &error) {
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("fm-book");
  root.append_attribute("version") = kFormatVersion;
  if (auto *e = find<Element>(book.root, FO_Element)) root.append_attribute("root") = elementTag(*e).c_str();
  writeStored(root, book);
  writeDefinitions(root, book);
  try {
    writeComponents(root, book.components, path);
  } catch (const Malformed &fault) {
    return refuseUnreadable(path, fault, error);
  }
  return files::replaceFile(path, toText(xml, true), error);
}

namespace {

// Read the UTF-8 character at `text[i]` and step `i` past it. Returns its code
// point, or -1 for a byte that starts no well-formed UTF-8 sequence (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a
// sequence cut short); `i` then steps one byte.
int32_t nextChar(std::string_view text, size_t &i) {
  unsigned char c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
  if (more < 0 || i + static_cast<size_t>(more) > text.size()) return -1;
  int32_t code = c & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  const int32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  i += static_cast<size_t>(more);
  return code;
}

// Whether XML can hold the character `c` in text (its Char production).
bool xmlChar(int32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether `c` may start an XML name, or (`first` false) stand in one.
bool xmlNameChar(int32_t c, bool first) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (c >= 0xC0 && c <= 0xD6) ||
      (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
      (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F) ||
      (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
      (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF))
    return true;
  return !first && ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
                    (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040);
}

// Whether `name` is an XML name: UTF-8 of a name-start character, then name
// characters, as XML 1.0 has them.
bool xmlName(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size();) {
    bool first = i == 0;
    int32_t c = nextChar(name, i);
    if (c < 0 || !xmlNameChar(c, first)) return false;
  }
  return true;
}

// Say why XML cannot hold `text` ("holds the control character U+0001, which
// XML cannot hold", "is not UTF-8: the byte 0xFF starts no character"), for
// the first fault in it, or "" when XML can hold it all.
std::string unfitForXml(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    int32_t c = nextChar(text, i);
    char said[96];
    if (c < 0) {
      std::snprintf(said, sizeof said, "is not UTF-8: the byte 0x%02X at %zu starts no character",
                    static_cast<unsigned char>(text[at]), at);
      return said;
    }
    if (!xmlChar(c)) {
      std::snprintf(said, sizeof said, "holds the %scharacter U+%04X, which XML cannot hold",
                    c < 0x20 ? "control " : "", static_cast<unsigned>(c));
      return said;
    }
  }
  return "";
}

// What a check of an export is handed: set by the tests and fuzz targets.
fdk::host::ExportCheck exportCheck = nullptr;

}  // namespace

bool writeXml(const Document &doc, const files::WinPath &path, const std::string &application,
              std::string &error) {
  // A name XML cannot take or a character it cannot hold would make a file no
  // reader accepts, and so would nesting deeper than the import reads: the save
  // is refused with the reason instead.
  std::string fault;
  auto unfit = [&](const std::string &text, const std::string &what) {
    std::string said = unfitForXml(text);
    if (!said.empty() && fault.empty()) fault = what + " " + said;
  };
  auto check = [&](const Element &e, int depth) {
    if (!e.def) {
      unfit(e.text, "the text");
      return;
    }
    const std::string tag = elementTag(e);
    if (!xmlName(tag)) fault = "\"" + tag + "\" is not an XML element name";
    if (depth > kMaxDepth && fault.empty())
      fault =
          "<" + tag + "> nests more than " + std::to_string(kMaxDepth) + " deep, more than a file may hold";
    for (const auto &a : e.attributes) {
      if (!fault.empty()) return;
      if (a.values.empty()) continue;
      if (!xmlName(a.name)) fault = "\"" + a.name + "\" (of <" + tag + ">) is not an XML attribute name";
      for (const auto &v : a.values) unfit(v, "attribute " + a.name + " of <" + tag + ">");
    }
  };
  unfit(application, "the application name");
  // A processing instruction ends at the first "?>": one inside the name would
  // cut it, and its reader would take another name.
  if (fault.empty() && application.find("?>") != std::string::npos)
    fault = "the application name holds \"?>\", which would end the instruction that names it";
  pugi::xml_document xml;
  pugi::xml_node decl = xml.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  if (!application.empty()) {
    pugi::xml_node pi = xml.append_child(pugi::node_pi);
    pi.set_name("FM");
    pi.set_value(("application \"" + application + "\"").c_str());
  }
  std::function<void(pugi::xml_node, const Element &, int)> add = [&](pugi::xml_node parent, const Element &e,
                                                                      int depth) {
    if (fault.empty()) check(e, depth);
    if (!fault.empty()) return;
    if (!e.def) {
      parent.append_child(pugi::node_pcdata).set_value(e.text.str().c_str());
      return;
    }
    pugi::xml_node n = parent.append_child(elementTag(e).c_str());
    // The attributes in the order F_ApiGetAttributes lists them (the
    // definition's first, then those it does not declare); one without a value
    // has nothing to write.
    // A name is written once, by the first attribute of that name with a value.
    std::unordered_set<std::string_view> written;
    auto write = [&](const AttrValue &a) {
      if (a.values.empty() || !written.insert(a.name).second) return;
      std::string joined;
      for (const auto &v : a.values) joined += (joined.empty() ? "" : " ") + v;
      n.append_attribute(a.name.c_str()) = joined.c_str();
    };
    auto *def = find<ElementDef>(e.def, FO_ElementDef);
    if (def && !def->attributes.empty() && !e.attributes.empty()) {
      std::unordered_map<std::string_view, std::vector<const AttrValue *>> byName;
      for (const auto &a : e.attributes) byName[a.name].push_back(&a);
      for (const AttrDef &d : def->attributes)
        if (auto named = byName.find(d.name); named != byName.end())
          for (const AttrValue *a : named->second) write(*a);
    }
    for (const auto &a : e.attributes) write(a);
    for (F_ObjHandleT c : e.children)
      if (auto *child = find<Element>(c, FO_Element)) add(n, *child, depth + 1);
  };
  auto *flow = find<Flow>(doc.mainFlow, FO_Flow);
  auto *root = flow ? find<Element>(flow->root, FO_Element) : nullptr;
  if (!root) {
    error = path.text() + ": the document has no structure to write as XML";
    return false;
  }
  add(xml, *root, 0);
  if (!fault.empty()) {
    error = path.text() + ": cannot write as XML: " + fault;
    return false;
  }
  const std::string bytes = toText(xml, false) + "\n";
  if (!files::replaceFile(path, bytes, error)) return false;
  if (exportCheck) exportCheck(path.text(), bytes);
  return true;
}

bool writeText(const Document &doc, const files::WinPath &path, std::string &error) {
  std::string out;
  for (F_ObjHandleT h : doc.flows) {
    auto *f = find<Flow>(h, FO_Flow);
    for (F_ObjHandleT fr : f ? f->frames : std::vector<F_ObjHandleT>{}) {
      auto *frame = find<TextFrame>(fr, FO_TextFrame);
      for (F_ObjHandleT ph : frame ? frame->paragraphs : std::vector<F_ObjHandleT>{})
        if (auto *p = find<Paragraph>(ph, FO_Pgf)) out += paragraphText(*p) + "\r\n";
    }
  }
  return files::replaceFile(path, out, error);
}

}  // namespace fdk::model

namespace fdk::host {

void checkExports(ExportCheck check) { fdk::model::exportCheck = check; }

}  // namespace fdk::host
