/*
 * XMP metadata: a document's metadata packet (document property 2262) replaced
 * by one that carries a single named field. Callers pass plain text; the value
 * is escaped here so the packet stays well-formed XML whatever it holds.
 */
#include <string>

#include "hb_docs.h"
#include "hb_strings.h"

/* The namespaces the packet declares, by prefix. */
#define XMP_NS_RDF "http://www.w3.org/1999/02/22-rdf-syntax-ns#"
#define XMP_NS_IX "http://ns.adobe.com/iX/1.0/"
#define XMP_NS_PDF "http://ns.adobe.com/pdf/1.3/"
#define XMP_NS_BJ "http://ns.adobe.com/xap/1.0/bj/"
#define XMP_NS_RIGHTS "http://ns.adobe.com/xap/1.0/rights/"
#define XMP_NS_DC "http://purl.org/dc/elements/1.1/"

/*
 * Return `text` with the five characters XML gives meaning to (& < > ' ")
 * written as entities, so it fits in element content and in attribute values
 * quoted either way. NULL reads as "". This routine cannot fail.
 */
static std::string xmlEscaped(ConStringT text) {
  std::string out;
  for (const char *c = text ? text : ""; *c; ++c) {
    switch (*c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += *c;
    }
  }
  return out;
}

/*
 * Return the rdf:Description that carries the field `name` with the escaped
 * `value`: the keywords, job reference and web statement forms by their own
 * schemas, everything else as Dublin Core (empty for a name it does not know).
 * Names compare without regard to case. This routine cannot fail.
 */
static std::string description(ConStringT name, const std::string &value) {
  const std::string start = "<rdf:Description about=''";
  if (hb_StrIEqual(name, "Keywords"))
    return start + " xmlns:pdf='" XMP_NS_PDF "' pdf:Keywords='" + value + "'></rdf:Description>";
  if (hb_StrIEqual(name, "Job Reference"))
    return start + " xmlns:xapBJ='" XMP_NS_BJ "'><xapBJ:JobRef><rdf:Bag><rdf:li>" + value +
           "</rdf:li></rdf:Bag></xapBJ:JobRef></rdf:Description>";
  if (hb_StrIEqual(name, "Web Statement"))
    return start + " xmlns:xapRights='" XMP_NS_RIGHTS "' xapRights:Marked='False' xapRights:WebStatement='" +
           value + "'></rdf:Description>";
  std::string field;
  if (hb_StrIEqual(name, "Author")) {
    field = "<dc:creator><rdf:Seq><rdf:li>" + value + "</rdf:li></rdf:Seq></dc:creator>";
  } else if (hb_StrIEqual(name, "Title")) {
    field = "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + value + "</rdf:li></rdf:Alt></dc:title>";
  } else if (hb_StrIEqual(name, "Subject")) {
    field = "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" + value +
            "</rdf:li></rdf:Alt></dc:description>";
  } else if (hb_StrIEqual(name, "Copyright")) {
    field = "<dc:rights><rdf:Alt><rdf:li xml:lang='x-default'>" + value + "</rdf:li></rdf:Alt></dc:rights>";
  }
  return start + " xmlns:dc='" XMP_NS_DC "'>" + field + "</rdf:Description>";
}

/*
 * Replace the XMP metadata of `doc` by a packet that carries the field `name`
 * with the plain text `value` (escaped for XML here). Nothing is returned; a
 * document the host does not know keeps nothing and FA_errno says why.
 */
void hb_SetXmpMetadata(F_ObjHandleT doc, ConStringT name, ConStringT value) {
  std::string packet =
      "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
      "<x:xapmeta xmlns:x='adobe:ns:meta/' x:xaptk='XMP toolkit 2.8.1-28, framework 1.5'>"
      "<rdf:RDF xmlns:rdf='" XMP_NS_RDF "' xmlns:iX='" XMP_NS_IX "'>";
  packet += description(name, xmlEscaped(value));
  packet += "</rdf:RDF></x:xapmeta><?xpacket end='w'?>";
  F_ApiSetString(0, doc, FP_XmpMetadata, packet.c_str());
}
