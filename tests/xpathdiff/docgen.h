// Documents for the differential test and the XPath benchmark, made from a seed
// so every run sees the same ones: a structured document of a given number of
// elements, and a DocBook-style manual of a given size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hb::xpathdiff {

// The XML of a structured document of about `elements` elements (untagged texts
// counted): doc > sec > (title, para, list > item > para, note > para, fig, sec),
// paragraphs of text with emph and code inside, the attributes id (unique,
// "e1", "e2", ...), role (intro, body, summary or aside) and n (1 to 20) on
// some elements, titles from a short list. No whitespace between elements, no
// two texts side by side and no empty text, so the stand-in's tree and the XML
// read back from its export correspond node for node.
std::string generatedDocument(uint32_t seed, int elements);

// The titles and words generatedDocument takes its texts from.
extern const char *const kGeneratedTitles[7];

// The XML of a DocBook-style manual of about `bytes` bytes, indented as such
// files are written: book > info, preface, chapter > section > (para with
// emphasis, literal, link and xref; itemizedlist, orderedlist, programlisting,
// note, table > tgroup > thead/tbody > row > entry), with ids on chapters and
// sections.
std::string docbookManual(uint32_t seed, size_t bytes);

}  // namespace hb::xpathdiff
