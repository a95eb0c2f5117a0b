/*
 * Turns a string into display lines in three passes: prefixes are taken out, the rest is split at
 * line breaks, and each paragraph is wrapped or shaped whole. The underline mark travels with its
 * character through the passes, because its column is known only once tabs are expanded. Empty
 * text gives no lines, but an empty paragraph gives one empty line.
 */
#include "gdi/text_layout.h"

namespace wpl::gdi {

namespace {

constexpr int kTabColumns = 8;

// A character of the text after prefix processing.
struct Char {
  char c;
  bool underlined;
};
using Chars = std::vector<Char>;

// With prefixes on, "&Cut && x" becomes "Cut & x" with only the C marked.
Chars TakePrefixes(std::string_view text, bool prefixes) {
  Chars out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (prefixes && text[i] == '&') {
      if (++i == text.size()) break;  // a lone '&' at the end shows nothing
      out.push_back(Char{text[i], text[i] != '&'});
    } else {
      out.push_back(Char{text[i], false});
    }
  }
  return out;
}

std::vector<Chars> Paragraphs(const Chars& chars, bool singleLine) {
  std::vector<Chars> paras(1);
  for (size_t i = 0; i < chars.size(); ++i) {
    const char c = chars[i].c;
    // In single-line mode CR and LF stay in the text as ordinary characters.
    if (singleLine || (c != '\r' && c != '\n')) {
      paras.back().push_back(chars[i]);
      continue;
    }
    if (c == '\r' && i + 1 < chars.size() && chars[i + 1].c == '\n') ++i;
    paras.emplace_back();
  }
  // A break at the very end starts no further line.
  if (paras.size() > 1 && paras.back().empty()) paras.pop_back();
  return paras;
}

// A tab runs to the next multiple of 8: 3 columns from column 5, 8 from column 8.
int Advance(char c, int col, bool expandTabs) {
  return c == '\t' && expandTabs ? kTabColumns - col % kTabColumns : 1;
}

TextLine Shape(const Chars& p, size_t begin, size_t end, bool expandTabs) {
  TextLine line;
  for (size_t i = begin; i < end; ++i) {
    const int col = static_cast<int>(line.shown.size());
    if (p[i].underlined) line.underline.push_back(col);
    if (p[i].c == '\t' && expandTabs) {
      line.shown.append(Advance('\t', col, true), ' ');
    } else {
      line.shown.push_back(p[i].c);
    }
  }
  return line;
}

// Greedy word wrap: a line takes words while they fit; the spaces where it
// breaks belong to no line.
void Wrap(const Chars& p, int columns, bool expandTabs,
          std::vector<TextLine>& out) {
  const size_t n = p.size();
  size_t i = 0;
  // The body runs at least once, so an empty paragraph still yields a line.
  do {
    const size_t start = i;
    size_t end = i;
    int col = 0;
    for (size_t j = i; j < n;) {
      size_t k = j;
      int c = col;
      while (k < n && p[k].c == ' ') ++k, ++c;
      size_t m = k;
      while (m < n && p[m].c != ' ') c += Advance(p[m++].c, c, expandTabs);
      if (m == k) break;  // only spaces are left
      // The first word is taken even if too long, so the loop always moves on. With 5 columns, "aa
      // bb cc" gives "aa bb" and "cc".
      if (c > columns && end > start) break;
      end = m;
      col = c;
      j = m;
    }
    out.push_back(Shape(p, start, end, expandTabs));
    i = end;
    while (i < n && p[i].c == ' ') ++i;
  } while (i < n);
}

}  // namespace

std::vector<TextLine> LayoutText(std::string_view text, WORD format,
                                 int columns) {
  std::vector<TextLine> lines;
  if (text.empty()) return lines;
  const bool singleLine = format & DT_SINGLELINE;
  const bool expandTabs = format & DT_EXPANDTABS;
  const Chars chars = TakePrefixes(text, !(format & DT_NOPREFIX));
  for (const Chars& para : Paragraphs(chars, singleLine)) {
    if (format & DT_WORDBREAK && !singleLine) {
      Wrap(para, columns, expandTabs, lines);
    } else {
      lines.push_back(Shape(para, 0, para.size(), expandTabs));
    }
  }
  return lines;
}

}  // namespace wpl::gdi
