// Counting the characters of UTF-8 text: character lengths and byte offsets,
// an element's text that keeps its count of characters through edits
// (ElementText), and a structured paragraph's text made from its runs.
#include "docs.h"

namespace fdk::model {

namespace {

const Element *element(F_ObjHandleT h) { return state().store.findAs<Element>(h, FO_Element); }

// The continuation bytes a UTF-8 sequence that starts with byte `c` has.
size_t extraBytes(unsigned char c) {
  return c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC0 && c < 0xE0 ? 1 : 0;
}

// The bytes of the character at byte `i`: a whole UTF-8 sequence, or one byte
// of an invalid one.
size_t sequenceLength(const std::string &text, size_t i) {
  const size_t extra = extraBytes(static_cast<unsigned char>(text[i]));
  size_t k = 1;
  while (k <= extra && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) ++k;
  return k == extra + 1 ? k : 1;
}

}  // namespace

std::string paragraphText(const Paragraph &p) {
  if (!p.block) return p.text;
  size_t bytes = 0;
  for (const TextRun &run : p.runs)
    if (const Element *e = element(run.element)) bytes += e->text.size();
  std::string text;
  text.reserve(bytes);
  for (const TextRun &run : p.runs)
    if (const Element *e = element(run.element)) text += e->text.str();
  return text;
}

int32_t charLength(const std::string &text) {
  int32_t n = 0;
  for (size_t i = 0; i < text.size(); i += sequenceLength(text, i)) ++n;
  return n;
}

size_t byteIndex(const std::string &text, int32_t chars) {
  size_t i = 0;
  for (int32_t n = 0; n < chars && i < text.size(); ++n) i += sequenceLength(text, i);
  return i;
}

namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Count the characters of `text` as charLength does, into `chars`. Returns true
// when each of them is a whole UTF-8 sequence.
bool measure(const std::string &text, int32_t &chars) {
  bool whole = true;
  chars = 0;
  for (size_t i = 0; i < text.size(); ++chars) {
    const size_t k = sequenceLength(text, i);
    if (continuation(text[i]) || k != extraBytes(static_cast<unsigned char>(text[i])) + 1) whole = false;
    i += k;
  }
  return whole;
}

// Count the characters that begin in bytes `from` to `to` of a whole text.
int32_t startsIn(const std::string &text, size_t from, size_t to) {
  int32_t n = 0;
  for (size_t i = from; i < to; ++i) n += !continuation(text[i]);
  return n;
}

}  // namespace

ElementText &ElementText::operator=(std::string text) {
  bytes_ = std::move(text);
  recount();
  return *this;
}

void ElementText::recount() {
  whole_ = measure(bytes_, chars_);
  placeChars_ = 0;
  placeBytes_ = 0;
}

bool ElementText::startsCharacter(size_t at) const {
  return at >= bytes_.size() || !continuation(bytes_[at]);
}

size_t ElementText::byteAt(int32_t chars) const {
  if (!whole_) return byteIndex(bytes_, chars);
  if (chars <= 0) return 0;
  if (chars >= chars_) return bytes_.size();
  size_t i = placeBytes_;
  int32_t n = placeChars_;
  if (chars < n - chars) i = 0, n = 0;  // nearer the beginning than the place read last
  for (; n < chars; ++n)
    for (++i; i < bytes_.size() && continuation(bytes_[i]);) ++i;
  for (; n > chars; --n)
    for (--i; i > 0 && continuation(bytes_[i]);) --i;
  placeChars_ = n;
  placeBytes_ = i;
  return i;
}

void ElementText::insert(size_t at, const std::string &more) {
  const bool atStart = whole_ && startsCharacter(at);
  bytes_.insert(at, more);
  int32_t added = 0;
  if (!atStart || !measure(more, added)) return recount();
  chars_ += added;
  if (at < placeBytes_) placeBytes_ += more.size(), placeChars_ += added;
}

ElementText &ElementText::operator+=(const std::string &more) {
  insert(bytes_.size(), more);
  return *this;
}

void ElementText::resize(size_t n) {
  if (n >= bytes_.size()) {
    chars_ += static_cast<int32_t>(n - bytes_.size());  // NUL characters
    bytes_.resize(n);
    return;
  }
  const bool atStart = whole_ && startsCharacter(n);
  if (atStart) chars_ -= startsIn(bytes_, n, bytes_.size());
  bytes_.resize(n);
  if (!atStart) return recount();
  if (placeBytes_ > n) placeChars_ = 0, placeBytes_ = 0;
}

}  // namespace fdk::model
