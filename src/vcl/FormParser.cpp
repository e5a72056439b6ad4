// The form description parser: tokens with line numbers, then objects, properties and values.
//
// Syntax, one item a line, indentation free:
//   object Name: TClass ... end          an object and what it holds
//   Name.Sub = value                     a property
//   value: -12 | Ident | 'text' ('' is a quote; #13 a character; + continues on the
//          next line) | [a, b] | ('a' 'b') | (1 2)
//   # or // starts a comment
#include "vcl/FormParser.h"

#include <cctype>

namespace vcl {

namespace {

// Turns description text into a TDfmObject tree in one pass, with one token of lookahead. The
// Lexer cuts the text into tokens stamped with their line; the Parser holds the next unread token
// in tok_ and descends through Object, Property and Value, which each leave tok_ on the first
// token after what they read. Nothing is looked up here: class names, property names and
// identifiers go into the tree as text, with line numbers for later messages. The first mistake
// throws EFormError through Fail, so no partial tree comes back.
enum class Tok { End, Ident, Integer, String, Symbol };

// Only the member that fits kind is filled: text for Ident, String and Symbol, integer for
// Integer. End carries the line where the text ran out.
struct Token {
  Tok kind = Tok::End;
  std::string text;
  std::int64_t integer = 0;
  int line = 1;
};

class Lexer {
 public:
  Lexer(std::string_view text, const std::string& fileName) : s_(text), file_(fileName) {}

  Token Next() {
    SkipBlanks();
    Token t;
    // Taken after the blanks, so the line is where the token begins, not where the last one ended.
    t.line = line_;
    if (pos_ >= s_.size()) return t;
    char c = s_[pos_];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t start = pos_;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
      t.kind = Tok::Ident;
      t.text = std::string(s_.substr(start, pos_ - start));
      return t;
    }
    // A minus belongs to the number only when a digit or '$' follows directly; otherwise it comes
    // out as a Symbol, which Value refuses.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
        (c == '-' && pos_ + 1 < s_.size() &&
         (std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])) || s_[pos_ + 1] == '$'))) {
      t.kind = Tok::Integer;
      t.integer = Number();
      return t;
    }
    if (c == '\'' || c == '#') {
      t.kind = Tok::String;
      t.text = String();
      return t;
    }
    ++pos_;
    t.kind = Tok::Symbol;
    t.text = std::string(1, c);
    return t;
  }

  [[noreturn]] void Fail(int line, const std::string& message) const { throw EFormError(file_, line, message); }

 private:
  // A '#' opens a comment only as the first non-blank of a line; further along it starts a
  // character code. The comment loop stops before the newline, so that the newline branch counts
  // the line and sets lineStart_ again.
  void SkipBlanks() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
        lineStart_ = true;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if ((c == '#' && lineStart_) || (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/')) {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
    lineStart_ = false;
  }

  // Reads an optional '-', an optional '$' for hexadecimal, then digits. "-$1F" gives 1, then 1 *
  // 16 + 15 = 31, and returns -31.
  std::int64_t Number() {
    bool negative = s_[pos_] == '-';
    if (negative) ++pos_;
    bool hex = pos_ < s_.size() && s_[pos_] == '$';
    if (hex) ++pos_;
    std::size_t start = pos_;
    std::int64_t value = 0;
    const std::int64_t limit = std::int64_t{1} << 40;  // far beyond any 32-bit property
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      int digit;
      if (std::isdigit(static_cast<unsigned char>(c))) digit = c - '0';
      else if (hex && std::isxdigit(static_cast<unsigned char>(c))) digit = std::tolower(c) - 'a' + 10;
      else break;
      value = value * (hex ? 16 : 10) + digit;
      // Checked after each digit, so value is at most 2^40 before the next multiplication, and 16
      // times that still fits 64 bits. However long the number, it fails before it can overflow.
      if (value > limit) Fail(line_, "number out of range");
      ++pos_;
    }
    if (pos_ == start) Fail(line_, "number expected");
    // Refuses "12ab" as one bad number instead of reading 12 and then an identifier.
    if (pos_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
      Fail(line_, "invalid number");
    return negative ? -value : value;
  }

  // Quoted pieces and #nn character codes, joined; '+' at a line's end continues it.
  std::string String() {
    std::string out;
    for (;;) {
      if (pos_ < s_.size() && s_[pos_] == '\'') {
        ++pos_;
        for (;;) {
          // A quoted piece must close on its own line; longer texts are joined with '+'.
          if (pos_ >= s_.size() || s_[pos_] == '\n') Fail(line_, "unterminated string");
          if (s_[pos_] == '\'') {
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
              out += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          out += s_[pos_++];
        }
      } else if (pos_ < s_.size() && s_[pos_] == '#') {
        ++pos_;
        std::size_t start = pos_;
        int code = 0;
        // At most four digits are taken, so code cannot overflow: #13 is 13, #0065 is 65, and #256
        // fails the check below.
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])) && pos_ - start < 4)
          code = code * 10 + (s_[pos_++] - '0');
        if (pos_ == start || code > 255) Fail(line_, "invalid character code");
        out += static_cast<char>(code);
      } else {
        break;
      }
      // A '+' joins the next piece, which may stand on the next line.
      std::size_t save = pos_;
      int saveLine = line_;
      // Looks ahead for a further piece, perhaps across newlines and comments. The position and
      // line were saved because the look may find nothing that belongs to this string.
      SkipBlanks();
      if (pos_ < s_.size() && s_[pos_] == '+') {
        ++pos_;
        SkipBlanks();
        if (pos_ >= s_.size() || (s_[pos_] != '\'' && s_[pos_] != '#')) Fail(line_, "string expected after '+'");
      } else if (pos_ < s_.size() && s_[pos_] == '#' && line_ == saveLine) {
        // #13'text' runs on without a '+'
      } else if (pos_ < s_.size() && s_[pos_] == '\'' && line_ == saveLine && save == pos_) {
      } else {
        // No further piece: step back to just behind the last one, so that Next counts the skipped
        // newlines again. Without restoring line_ they would count twice. A quoted piece after a
        // blank also ends up here, which keeps 'a' 'b' in a list as two items.
        pos_ = save;
        line_ = saveLine;
        lineStart_ = false;
        break;
      }
    }
    return out;
  }

  std::string_view s_;
  std::string file_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool lineStart_ = true;
};

class Parser {
 public:
  // Reads the first token at once, as the methods below expect tok_ to be filled; lex_ is declared
  // before tok_ and is ready by then.
  Parser(std::string_view text, const std::string& fileName) : lex_(text, fileName) { Advance(); }

  TDfmObject Top() {
    if (!IsIdent("object")) lex_.Fail(tok_.line, "'object' expected");
    TDfmObject obj = Object(0);
    // Object has already advanced past the final 'end', so tok_ shows whether anything but blanks
    // and comments follows.
    if (tok_.kind != Tok::End) lex_.Fail(tok_.line, "text after the final 'end'");
    return obj;
  }

 private:
  void Advance() { tok_ = lex_.Next(); }
  bool IsIdent(const char* word) const { return tok_.kind == Tok::Ident && SameText(tok_.text, word); }
  bool IsSymbol(char c) const { return tok_.kind == Tok::Symbol && tok_.text[0] == c; }
  std::string Ident(const char* what) {
    if (tok_.kind != Tok::Ident) lex_.Fail(tok_.line, std::string(what) + " expected");
    std::string s = tok_.text;
    Advance();
    return s;
  }
  void Expect(char c) {
    if (!IsSymbol(c)) lex_.Fail(tok_.line, std::string("'") + c + "' expected");
    Advance();
  }

  TDfmObject Object(int depth) {
    // The top object has depth 0, so 64 levels (0 to 63) are accepted and the recursion stays
    // bounded.
    if (depth >= TFormParser::kMaxDepth) lex_.Fail(tok_.line, "objects nested too deeply");
    TDfmObject obj;
    obj.line = tok_.line;
    Advance();  // object
    std::string first = Ident("component name");
    if (IsSymbol(':')) {
      Advance();
      obj.name = first;
      obj.className = Ident("class name");
    } else {
      // Without a colon the single identifier is the class: "object TPanel" gives className
      // "TPanel" and an empty name.
      obj.className = first;
    }
    for (;;) {
      if (tok_.kind == Tok::End) lex_.Fail(tok_.line, "'end' expected");
      // 'end' and 'object' are tested before Property is tried, so neither word can begin a
      // property name.
      if (IsIdent("end")) {
        Advance();
        return obj;
      }
      if (IsIdent("object")) {
        obj.children.push_back(Object(depth + 1));
        continue;
      }
      obj.properties.push_back(Property());
    }
  }

  TDfmProperty Property() {
    TDfmProperty p;
    p.line = tok_.line;
    p.name = Ident("property name");
    // The lexer gives the dot as a Symbol, so "Font.Name" arrives as three tokens and is joined
    // again into one name.
    while (IsSymbol('.')) {
      Advance();
      p.name += "." + Ident("property name");
    }
    Expect('=');
    p.value = Value();
    return p;
  }

  TPropValue Value() {
    TPropValue v;
    switch (tok_.kind) {
      case Tok::Integer:
        v.kind = TPropValue::Integer;
        v.integer = tok_.integer;
        Advance();
        return v;
      case Tok::Ident:
        v.kind = TPropValue::Ident;
        v.text = tok_.text;
        Advance();
        return v;
      case Tok::String:
        v.kind = TPropValue::String;
        v.text = tok_.text;
        Advance();
        return v;
      default: break;
    }
    if (IsSymbol('[')) {
      v.kind = TPropValue::Set;
      Advance();
      // "[]" gives an empty set, and a comma before the ']' is accepted. At the end of the text
      // Ident fails, so the loop cannot run on.
      while (!IsSymbol(']')) {
        v.items.push_back(Ident("set member"));
        if (IsSymbol(',')) Advance();
        else if (!IsSymbol(']')) lex_.Fail(tok_.line, "']' expected");
      }
      Advance();
      return v;
    }
    if (IsSymbol('(')) {
      v.kind = TPropValue::List;
      Advance();
      bool strings = false, numbers = false;
      while (!IsSymbol(')')) {
        if (tok_.kind == Tok::String) {
          strings = true;
          v.items.push_back(tok_.text);
        } else if (tok_.kind == Tok::Integer) {
          numbers = true;
          v.numbers.push_back(tok_.integer);
        } else {
          lex_.Fail(tok_.line, "')' expected");
        }
        // Checked on each item, so the message names the line of the first one that does not fit.
        if (strings && numbers) lex_.Fail(tok_.line, "a list holds strings or integers, not both");
        Advance();
      }
      // "(1 2)" fills numbers and sets numberList; "('a' 'b')" fills items. An empty "()" leaves
      // numberList false and so counts as a list of strings.
      v.numberList = numbers;
      Advance();
      return v;
    }
    lex_.Fail(tok_.line, "property value expected");
  }

  Lexer lex_;
  Token tok_;
};

}  // namespace

// The parser lives for this call only, so text need not outlive it: the lexer copies each token's
// text out of the view.
TDfmObject TFormParser::Parse(std::string_view text, const std::string& fileName) {
  return Parser(text, fileName).Top();
}

}  // namespace vcl
