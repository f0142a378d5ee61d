// Writing the host's own document and book files, as docs/file-format.md
// describes them: everything the model holds, in XML a person can read and
// edit, refused with the reason where the reader would refuse the file. The
// reading is docfile.cpp's.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include <fdk/fdk_api.h>
#include <fdk/fdk_kit.h>

#include "docfile.h"
#include "docfile_internal.h"
#include "docs.h"
#include "files.h"
#include "state.h"

namespace fdk::model {

std::string toText(const pugi::xml_document &xml, bool indent) {
  std::ostringstream out;
  xml.save(out, "  ", indent ? pugi::format_default : pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

namespace {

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

// The word a file names a graphic of `kind` by (graphicKind reads it).
const char *graphicWord(int kind) {
  return kind == FO_Inset      ? "inset"
         : kind == FO_Line     ? "line"
         : kind == FO_TextLine ? "text-line"
                               : "rectangle";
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

}  // namespace fdk::model
