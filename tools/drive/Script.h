// The scenario driver's script: lines of words and quoted strings, read whole before anything runs.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace drive {

// A script that cannot run as written: exit code 2.
struct EScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Token {
  enum Kind { Word, String, Set };
  Kind kind = Word;
  std::string text;                // the word, or the string without its quotes
  std::vector<std::string> items;  // the members of a set
};

struct Command {
  int line = 0;
  std::string source;  // the line as written, for messages
  std::vector<Token> tokens;

  const std::string& Verb() const { return tokens.front().text; }
  std::size_t Size() const { return tokens.size(); }
  bool Is(std::size_t i, const char* word) const {
    return i < tokens.size() && tokens[i].kind == Token::Word && tokens[i].text == word;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw EScriptError("line " + std::to_string(line) + ": " + what + ": " + source);
  }
  const Token& At(std::size_t i) const {
    if (i >= tokens.size()) Fail("missing argument");
    return tokens[i];
  }
  std::string StringAt(std::size_t i) const {
    const Token& t = At(i);
    if (t.kind == Token::Set) Fail("a string was expected");
    return t.text;
  }
  int IntAt(std::size_t i) const {
    const Token& t = At(i);
    try {
      std::size_t used = 0;
      int v = std::stoi(t.text, &used);
      if (used != t.text.size()) throw std::invalid_argument(t.text);
      return v;
    } catch (const std::exception&) {
      Fail("'" + t.text + "' is not a number");
    }
  }
};

// Strings in single quotes as in the form files: '' stands for a quote, backslashes are
// literal. A '#' outside a string begins a comment. Sets stand in brackets.
inline std::vector<Token> SplitLine(const std::string& text, int line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  auto fail = [&](const std::string& what) {
    throw EScriptError("line " + std::to_string(line) + ": " + what + ": " + text);
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token t;
    if (c == '\'') {
      t.kind = Token::String;
      ++i;
      for (;;) {
        if (i >= text.size()) fail("unterminated string");
        if (text[i] == '\'') {
          if (i + 1 < text.size() && text[i + 1] == '\'') {
            t.text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text += text[i++];
      }
    } else if (c == '[') {
      t.kind = Token::Set;
      std::size_t end = text.find(']', i);
      if (end == std::string::npos) fail("unterminated set");
      std::string inner = text.substr(i + 1, end - i - 1);
      std::stringstream parts(inner);
      std::string item;
      while (std::getline(parts, item, ',')) {
        std::size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
        if (a != std::string::npos) t.items.push_back(item.substr(a, b - a + 1));
      }
      i = end + 1;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\'')
        t.text += text[i++];
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

inline std::vector<Command> ReadScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw EScriptError("cannot read the script " + path);
  std::vector<Command> commands;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    Command c;
    c.line = line;
    c.source = text;
    c.tokens = SplitLine(text, line);
    if (c.tokens.empty()) continue;
    if (c.tokens.front().kind != Token::Word) c.Fail("a line begins with a command");
    commands.push_back(std::move(c));
  }
  return commands;
}

}  // namespace drive
