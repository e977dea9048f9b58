/*
 * Reads a tree of objects with properties from text and writes one back in the same syntax. Parse
 * takes word after word from the Lexer: "object" opens a node, "end" closes it, and any other word
 * is a property whose value ReadValue reads. Value readers report trouble through `err`, which
 * Parse turns into a SyntaxError with the line. Format walks the finished tree and leaves each
 * value to FormatValue.
 */
#include "platform/definition/grammar.h"

#include <cctype>

namespace definition {

namespace {

// Keeps a reference to the text, which must outlive it. Newlines are passed only in SkipSpace, so
// line_ stays right; a new reader must not step over one by itself.
class Lexer {
 public:
  explicit Lexer(const std::string& s) : s_(s) {}
  int line() const { return line_; }

  void SkipSpace() {
    while (p_ < s_.size()) {
      char c = s_[p_];
      if (c == '\n') {
        ++line_;
        ++p_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++p_;
      } else if (c == '/' && p_ + 1 < s_.size() && s_[p_ + 1] == '/') {
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;
      } else {
        break;
      }
    }
  }
  bool AtEnd() {
    SkipSpace();
    return p_ >= s_.size();
  }
  // Skips space and comments first, so even an Accept that fails moves up to the next token. '\0'
  // stands for the end.
  char Peek() {
    SkipSpace();
    return p_ < s_.size() ? s_[p_] : '\0';
  }
  bool Accept(char c) {
    if (Peek() == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // The dot belongs to a word, so a dotted property name comes as one piece. The cast keeps bytes
  // above 127 from reaching isalnum as negative numbers.
  static bool IdentChar(char c) { return std::isalnum((unsigned char)c) || c == '_' || c == '.'; }
  std::string Word() {
    SkipSpace();
    size_t b = p_;
    while (p_ < s_.size() && IdentChar(s_[p_])) ++p_;
    return s_.substr(b, p_ - b);
  }
  // Reads one value; returns false with `err` on a syntax error.
  bool ReadValue(Value& out, std::string& err) {
    // The first character alone picks the reader, which then steps over its own opening sign.
    char c = Peek();
    if (c == '-' || std::isdigit((unsigned char)c)) return ReadNumber(out, err);
    if (c == '\'' || c == '#') return ReadString(out, err);
    if (c == '[') return ReadSet(out, err);
    if (c == '{') return ReadBinary(out, err);
    std::string w = Word();
    if (w.empty()) {
      err = "Wert erwartet";
      return false;
    }
    if (w == "True" || w == "true") {
      out = true;
    } else if (w == "False" || w == "false") {
      out = false;
    } else {
      out = Ident{w};
    }
    return true;
  }

 private:
  bool ReadNumber(Value& out, std::string& err) {
    bool neg = Accept('-');
    size_t b = p_;
    while (p_ < s_.size() && std::isdigit((unsigned char)s_[p_])) ++p_;
    // No space is skipped after the minus, so "- 5" ends here. At most 18 digits always fit into
    // int64_t, so stoll cannot throw for range.
    if (b == p_ || (p_ - b) > 18) {
      err = "Zahl erwartet";
      return false;
    }
    int64_t v = std::stoll(s_.substr(b, p_ - b));
    out = neg ? -v : v;
    return true;
  }

  bool ReadSet(Value& out, std::string& err) {
    ++p_;
    SetValue set;
    // "[]" gives an empty set, and a comma before the closing bracket is accepted, as the loop
    // looks for ] again after it.
    while (!Accept(']')) {
      std::string w = Word();
      if (w.empty()) {
        err = "Name oder ] erwartet";
        return false;
      }
      set.push_back(w);
      if (Peek() != ']' && !Accept(',')) {
        err = ", oder ] erwartet";
        return false;
      }
    }
    out = set;
    return true;
  }

  bool ReadBinary(Value& out, std::string& err) {
    ++p_;
    Binary bytes;
    // The high digit waiting for its low one, or -1. For "4F" it holds 4, then 4 * 16 + 15 gives
    // the byte 79. Space and line breaks may stand between any two digits.
    int half = -1;
    for (;;) {
      SkipSpace();
      if (p_ >= s_.size()) {
        err = "} fehlt";
        return false;
      }
      char h = s_[p_++];
      if (h == '}') break;
      int d = std::isdigit((unsigned char)h) ? h - '0'
              : (h >= 'A' && h <= 'F')      ? h - 'A' + 10
              : (h >= 'a' && h <= 'f')      ? h - 'a' + 10
                                            : -1;
      if (d < 0) {
        err = "Hexadezimalziffer erwartet";
        return false;
      }
      if (half < 0) {
        half = d;
      } else {
        bytes.push_back(uint8_t(half * 16 + d));
        half = -1;
      }
    }
    if (half >= 0) {
      err = "ungerade Zahl von Hexadezimalziffern";
      return false;
    }
    out = bytes;
    return true;
  }

  // Joins quoted pieces and # codes until something else follows: 'a''b'#33 gives a'b!. Peek skips
  // line breaks between the pieces, so a long text may go on in the next line, though no quoted
  // piece may contain a break.
  bool ReadString(Value& out, std::string& err) {
    std::string text;
    for (;;) {
      char c = Peek();
      if (c == '\'') {
        ++p_;
        for (;;) {
          if (p_ >= s_.size() || s_[p_] == '\n') {
            err = "Text ohne Ende";
            return false;
          }
          if (s_[p_] == '\'') {
            if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
              text += '\'';
              p_ += 2;
              continue;
            }
            ++p_;
            break;
          }
          text += s_[p_++];
        }
      } else if (c == '#') {
        ++p_;
        size_t b = p_;
        while (p_ < s_.size() && std::isdigit((unsigned char)s_[p_])) ++p_;
        // Three digits at most keep stoi in range; the check below then holds the code to one
        // byte.
        if (b == p_ || p_ - b > 3) {
          err = "Zeichencode erwartet";
          return false;
        }
        int code = std::stoi(s_.substr(b, p_ - b));
        if (code > 255) {
          err = "Zeichencode zu groß";
          return false;
        }
        text += char(code);
      } else {
        break;
      }
    }
    out = text;
    return true;
  }

  const std::string& s_;
  size_t p_ = 0;
  int line_ = 1;
};

}  // namespace

Object Parse(std::string_view text) {
  const std::string s(text);
  Lexer lx(s);
  // The open objects, innermost last, pointing into the vectors that own them. A push_back may
  // move the elements of its list, but none of those is open then: a sibling is added only after
  // the one before was popped.
  std::vector<Object*> stack;
  std::vector<Object> roots;
  while (!lx.AtEnd()) {
    // AtEnd has already skipped to the word, so this is the word's own line, also for errors found
    // further on.
    const int line = lx.line();
    std::string w = lx.Word();
    if (w.empty()) throw SyntaxError(lx.line(), "unerwartetes Zeichen '" + std::string(1, lx.Peek()) + "'");
    if (w == "object") {
      Object n;
      n.line = line;
      n.name = lx.Word();
      if (!lx.Accept(':')) throw SyntaxError(line, ": nach dem Objektnamen erwartet");
      n.cls = lx.Word();
      if (n.name.empty() || n.cls.empty()) throw SyntaxError(line, "Objektname und Klasse erwartet");
      // Only object names refuse the dot; Word lets it through for classes and properties.
      if (n.name.find('.') != std::string::npos) throw SyntaxError(line, "Ungültiger Objektname " + n.name);
      std::vector<Object>& list = stack.empty() ? roots : stack.back()->children;
      list.push_back(std::move(n));
      stack.push_back(&list.back());
    } else if (w == "end") {
      if (stack.empty()) throw SyntaxError(line, "end ohne object");
      stack.pop_back();
    } else {
      if (stack.empty()) throw SyntaxError(line, "Eigenschaft außerhalb eines Objekts");
      if (!lx.Accept('=')) throw SyntaxError(line, "= nach " + w + " erwartet");
      Value v;
      std::string err;
      if (!lx.ReadValue(v, err)) throw SyntaxError(lx.line(), err);
      stack.back()->props.push_back({w, std::move(v), line});
    }
  }
  if (!stack.empty()) throw SyntaxError(lx.line(), "end fehlt für " + stack.back()->name);
  // Empty text fails here as well as a second object at top level.
  if (roots.size() != 1) throw SyntaxError(lx.line(), "genau ein Wurzelobjekt erwartet");
  return std::move(roots.front());
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  }
  return true;
}

// Gives the value in the syntax ReadValue reads. `indent` matters only for binary data, whose rows
// stand two columns deeper.
std::string FormatValue(const Value& v, int indent) {
  struct Visitor {
    int indent;
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(const std::string& s) const {
      std::string out;
      bool open = false;
      for (unsigned char c : s) {
        // Control characters must leave the quotes, since ReadString refuses a line break inside
        // them: a, newline, b becomes 'a'#10'b'. `open` tells whether a quote is still to be
        // closed.
        if (c < 32 || c == 127) {
          if (open) out += '\'';
          open = false;
          out += '#' + std::to_string(int(c));
        } else {
          if (!open) out += '\'';
          open = true;
          if (c == '\'') out += '\'';
          out += char(c);
        }
      }
      if (open) out += '\'';
      if (out.empty()) out = "''";
      return out;
    }
    std::string operator()(const Ident& id) const { return id.name; }
    std::string operator()(const SetValue& set) const {
      std::string out = "[";
      for (size_t i = 0; i < set.size(); ++i) out += (i ? ", " : "") + set[i];
      return out + "]";
    }
    std::string operator()(const Binary& b) const {
      static const char* hex = "0123456789ABCDEF";
      std::string out = "{";
      for (size_t i = 0; i < b.size(); ++i) {
        // Starts a new row every 32 bytes, that is 64 digits; empty data stays "{}".
        if (i % 32 == 0) out += "\n" + std::string(size_t(indent + 2), ' ');
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
      }
      return out + "}";
    }
  };
  return std::visit(Visitor{indent}, v);
}

namespace {

// Writes properties before children, each level two columns deeper, and closes with the "end" that
// Parse needs to pop the object.
void FormatObject(std::string& out, const Object& o, int indent) {
  const std::string pad(size_t(indent), ' ');
  out += pad + "object " + o.name + ": " + o.cls + "\n";
  for (const Property& p : o.props) {
    out += pad + "  " + p.name + " = " + FormatValue(p.value, indent + 2) + "\n";
  }
  for (const Object& c : o.children) FormatObject(out, c, indent + 2);
  out += pad + "end\n";
}

}  // namespace

std::string Format(const Object& root) {
  std::string out;
  FormatObject(out, root, 0);
  return out;
}

}  // namespace definition
