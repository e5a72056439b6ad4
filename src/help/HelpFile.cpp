// Parser of the help file's text form (docs/helpfile.md describes the format).
#include "help/HelpFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>

#include "win/Utf8.h"

namespace help {

// Turns the text of a help file into topics that can be looked up by id or context number, and
// reports malformed text with its line. HelpFile::Load reads the bytes under a size cap and hands
// them to Parse, which runs one HelpFileParser over them. Each line is cleaned, then skipped,
// obeyed as a directive or queued as a piece of the open paragraph; flushing that paragraph parses
// its markup into runs. Links are resolved last, through topic, paragraph and run indexes noted on
// the way, so stored elements must keep their positions.
EHelpFileError::EHelpFileError(const std::string& fileName, int line, const std::string& what)
    : rtl::Exception(fileName + "(" + std::to_string(line) + "): " + what), line_(line) {}

std::string HelpParagraph::PlainText() const {
  std::string text;
  for (const HelpRun& run : runs) text += run.text;
  return text;
}

// The parser refuses a second @contents, so the first marked topic found is the only one.
const HelpTopic& HelpFile::Contents() const {
  for (const HelpTopic& topic : topics_)
    if (topic.contents) return topic;
  return topics_.front();  // Parse never yields a file without topics
}

// The map holds indexes, not pointers, so it stays right while the vector grows during parsing.
// Context 0 is never entered and gives null.
const HelpTopic* HelpFile::FindContext(int context) const {
  auto it = byContext_.find(context);
  return it == byContext_.end() ? nullptr : &topics_[it->second];
}

// The map's transparent comparison takes the view without building a string. The pointer returned
// leads into topics_ and must not outlive this object.
const HelpTopic* HelpFile::FindId(std::string_view id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &topics_[it->second];
}

namespace {

// Counts the groups already open, so a ninth level is refused.
constexpr std::size_t MaxNesting = 8;

bool IsIdStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdChar(char c) { return IsIdStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

// The leading letter keeps ids apart from context numbers: a link target "12" can only be a
// number, while "t12" can only be an id.
bool IsId(std::string_view s) {
  return !s.empty() && s.size() <= 64 && IsIdStart(s[0]) && std::all_of(s.begin(), s.end(), IsIdChar);
}

// Spaces are enough here, as Clean has already turned tabs into spaces. The result is a view into
// the argument's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// One pass over the lines; paragraphs are collected line by line and their inline
// markup parsed when a blank line, a directive or the end of the topic closes them.
class HelpFileParser {
 public:
  // Keeps a view and a reference, not copies, so both arguments must outlive the parser.
  HelpFileParser(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

  HelpFile Run() {
    // Editors may open the file with a byte order mark.
    std::size_t pos = text_.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    int number = 0;
    while (pos < text_.size()) {
      std::size_t end = text_.find('\n', pos);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(pos, end - pos);
      // May land one past the end after a last line without a newline; the loop test then ends the
      // pass.
      pos = end + 1;
      ++number;
      // Must come before Clean, which would refuse the carriage return as a control character.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Line(number, Clean(number, line));
    }
    // The last paragraph may have no blank line or directive after it to close it.
    FlushParagraph();
    if (file_.topics_.empty()) Fail(std::max(number, 1), "the file holds no topic");
    // Checked only now because @title may follow other header directives of its topic.
    for (const HelpTopic& topic : file_.topics_)
      if (topic.title.empty()) Fail(topic.line, "topic '" + topic.id + "' has no @title");
    // Waits for the end so that a link can lead to a topic defined further down.
    ResolveLinks();
    return std::move(file_);
  }

 private:
  // Places a link run by indexes, since pointers would dangle when the vectors reallocate.
  struct PendingLink {
    std::size_t topic, paragraph, run;
    std::string target;
    int line;
  };
  // One source line of the open paragraph, with its number so that a markup error names the line
  // it is on, not the paragraph's first.
  struct Piece {
    int line;
    std::string text;
  };
  // An open markup group. The serial tells two neighbouring links to the same target apart, and
  // hasText is what lets a closing brace refuse an empty group.
  struct Group {
    char kind;  // 'b', 'i' or 'l'
    int line;
    std::string target;
    int serial = 0;
    bool hasText = false;
  };

  [[noreturn]] void Fail(int line, const std::string& what) const { throw EHelpFileError(fileName_, line, what); }

  // Checks the encoding and turns tabs into spaces; other control characters are errors.
  std::string Clean(int number, std::string_view line) const {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      // Zero marks a broken sequence; otherwise it is the character's length in bytes, so a
      // multibyte character is copied whole.
      std::size_t n = win::Utf8Length(line, i);
      if (n == 0) Fail(number, "text is not valid UTF-8");
      if (c == '\t') {
        out += ' ';
      } else if (c < 0x20 || c == 0x7F) {
        Fail(number, "control character " + std::to_string(c) + " in text");
      } else {
        out.append(line.substr(i, n));
      }
      i += n;
    }
    return out;
  }

  // '#' and '@' count only in the first column: an indented '@' is ordinary text. A '#' line
  // returns before any flush, so it does not split the paragraph around it.
  void Line(int number, std::string_view line) {
    if (!line.empty() && line[0] == '#') return;
    std::string_view trimmed = Trim(line);
    if (trimmed.empty()) {
      FlushParagraph();
    } else if (line[0] == '@') {
      // Has to run before the directive: FlushParagraph appends to the last topic, and after
      // @topic that would be the new one.
      FlushParagraph();
      Directive(number, line);
    } else {
      TextLine(number, trimmed);
    }
  }

  void Directive(int number, std::string_view line) {
    std::size_t space = line.find(' ');
    // Without a space the length is npos, which takes the whole line as the word.
    std::string_view word = line.substr(0, space);
    std::string_view argument = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
    if (word == "@help") {
      if (!file_.topics_.empty() || !file_.title_.empty()) Fail(number, "@help must come once, before the first topic");
      if (argument.empty()) Fail(number, "@help needs the file's title");
      file_.title_ = argument;
    } else if (word == "@topic") {
      if (!IsId(argument)) Fail(number, "'" + std::string(argument) + "' is not a valid topic id");
      if (file_.FindId(argument)) Fail(number, "topic '" + std::string(argument) + "' is defined twice");
      // Entered before the topic is appended, so the size is the index the topic is about to get.
      file_.byId_.emplace(argument, file_.topics_.size());
      HelpTopic& topic = file_.topics_.emplace_back();
      topic.id = argument;
      topic.line = number;
    } else if (word == "@title" || word == "@context" || word == "@contents") {
      HeaderDirective(number, word, argument);
    } else if (word == "@heading") {
      Current(number, word);
      if (argument.empty()) Fail(number, "@heading needs a text");
      // The heading goes through the same queue as text, so its markup is parsed too. Line has
      // just emptied the queue, and the flush below makes the heading a paragraph of its own and
      // resets the kind.
      pieces_.push_back({number, std::string(argument)});
      kind_ = HelpParagraphKind::Heading;
      FlushParagraph();
    } else {
      Fail(number, "unknown directive '" + std::string(word) + "'");
    }
  }

  HelpTopic& Current(int number, std::string_view word) {
    if (file_.topics_.empty()) Fail(number, std::string(word) + " outside a topic");
    return file_.topics_.back();
  }

  void HeaderDirective(int number, std::string_view word, std::string_view argument) {
    HelpTopic& topic = Current(number, word);
    // Reliable because Line flushed any open text before calling Directive.
    if (!topic.paragraphs.empty()) Fail(number, std::string(word) + " must come before the topic's text");
    if (word == "@title") {
      if (!topic.title.empty()) Fail(number, "topic '" + topic.id + "' has a second @title");
      if (argument.empty()) Fail(number, "@title needs a text");
      topic.title = argument;
    } else if (word == "@context") {
      // 0 can stand for "none yet", as ContextNumber never yields it.
      if (topic.context != 0) Fail(number, "topic '" + topic.id + "' has a second @context");
      std::optional<int> context = ContextNumber(argument);
      if (!context) Fail(number, "'" + std::string(argument) + "' is not a context number (1 to 2147483647)");
      if (file_.FindContext(*context)) Fail(number, "context " + std::string(argument) + " is used twice");
      topic.context = *context;
      file_.byContext_.emplace(*context, file_.topics_.size() - 1);
    } else {
      if (!argument.empty()) Fail(number, "@contents takes no argument");
      if (hasContents_) Fail(number, "a second topic is marked @contents");
      topic.contents = hasContents_ = true;
    }
  }

  // Takes digits only, since from_chars would accept a minus sign. "007" gives 7; "0" and
  // "2147483648" give nothing, the latter because it overflows int.
  static std::optional<int> ContextNumber(std::string_view s) {
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || value <= 0) return std::nullopt;
    return value;
  }

  void TextLine(int number, std::string_view text) {
    Current(number, "text");
    // The text arrives trimmed, so a dash followed by a space always has something after it; a
    // lone "-" stays text. Later lines without a dash continue the item.
    bool item = text.size() >= 2 && text[0] == '-' && text[1] == ' ';
    if (item) {
      FlushParagraph();
      kind_ = HelpParagraphKind::Item;
      text = Trim(text.substr(2));
    }
    pieces_.push_back({number, std::string(text)});
  }

  void FlushParagraph() {
    // Returning early also guards topics_.back() below: before the first topic nothing can be
    // queued, since text and headings go through Current first.
    if (pieces_.empty()) {
      kind_ = HelpParagraphKind::Text;
      return;
    }
    HelpTopic& topic = file_.topics_.back();
    HelpParagraph paragraph;
    paragraph.kind = kind_;
    paragraph.line = pieces_.front().line;
    // The index passed is the one push_back gives the paragraph next; pending links rely on it.
    ParseInline(paragraph, file_.topics_.size() - 1, topic.paragraphs.size());
    topic.paragraphs.push_back(std::move(paragraph));
    pieces_.clear();
    kind_ = HelpParagraphKind::Text;
  }

  // Inline markup: {b text}, {i text}, {link target text}, and \ before { } \ # @ -;
  // any other backslash is text, so DOS paths need no escapes.
  // Runs of spaces, and the line breaks inside a paragraph, become one space.
  void ParseInline(HelpParagraph& paragraph, std::size_t topicIndex, std::size_t paragraphIndex) {
    std::vector<Group> groups;
    std::vector<int> runSerial;  // which link group a run belongs to, 0 for none
    int serials = 0;
    // Starting as true drops the space that is appended before the first piece.
    bool lastWasSpace = true;
    // Adds one byte to the last run, or starts a new run when the style or the link changes. "a {b
    // c} d" becomes "a ", a bold "c" and " d".
    auto append = [&](char c) {
      if (c == ' ' && lastWasSpace) return;
      lastWasSpace = c == ' ';
      HelpRun style;
      int serial = 0;
      // Open groups add up, so a link inside bold text is both.
      for (const Group& g : groups) {
        style.bold |= g.kind == 'b';
        style.italic |= g.kind == 'i';
        if (g.kind == 'l') {
          style.link = g.target;
          serial = g.serial;
        }
      }
      if (paragraph.runs.empty() || runSerial.back() != serial || paragraph.runs.back().bold != style.bold ||
          paragraph.runs.back().italic != style.italic) {
        // Noted before the run is added, so the size is its index. A link with mixed styles gets
        // an entry for each run: "{link setup see {b this}}" leaves two, for "see " and "this".
        if (serial != 0)
          links_.push_back({topicIndex, paragraphIndex, paragraph.runs.size(), style.link, groups.back().line});
        paragraph.runs.push_back(std::move(style));
        runSerial.push_back(serial);
      }
      paragraph.runs.back().text += c;
      // Text counts for all open groups, the outer ones included. Spaces do not, so a group
      // holding only spaces is reported as empty.
      if (c != ' ')
        for (Group& g : groups) g.hasText = true;
    };

    for (std::size_t p = 0; p < pieces_.size(); ++p) {
      const Piece& piece = pieces_[p];
      const std::string& s = piece.text;
      // Stands for the line break between pieces, and merges with a space already there.
      append(' ');
      for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // A backslash that ends a line is text, because the escape looks no further than its own
        // piece.
        if (c == '\\' && i + 1 < s.size() && std::string_view("{}\\#@-").find(s[i + 1]) != std::string_view::npos) {
          append(s[++i]);
        } else if (c == '{') {
          // The index returned is that of the space ending the tag, and the loop's increment moves
          // on to the text. Serials start at 1, as 0 means no link; the gaps left by bold and
          // italic groups do not matter.
          i = OpenGroup(piece, i, groups, ++serials);
        } else if (c == '}') {
          if (groups.empty()) Fail(piece.line, "'}' closes nothing");
          if (!groups.back().hasText) Fail(piece.line, "empty {" + GroupName(groups.back()) + "}");
          groups.pop_back();
        } else {
          append(c);
        }
      }
    }
    if (!groups.empty()) Fail(groups.back().line, "{" + GroupName(groups.back()) + " is not closed");
    // Collapsing leaves at most one space at the end. It can be a run of its own, as in "{link x
    // {b a} }", where the space is a link run after the bold one; then the run goes together with
    // its pending link, which would otherwise point past the last run.
    if (!paragraph.runs.empty() && paragraph.runs.back().text.back() == ' ') {
      paragraph.runs.back().text.pop_back();
      if (paragraph.runs.back().text.empty()) {
        if (runSerial.back() != 0) links_.pop_back();
        paragraph.runs.pop_back();
      }
    }
    if (paragraph.runs.empty()) Fail(paragraph.line, "paragraph without text");
  }

  static std::string GroupName(const Group& g) { return g.kind == 'l' ? "link" : std::string(1, g.kind); }

  // Reads "{b ", "{i " or "{link target "; returns the index of the last character used.
  std::size_t OpenGroup(const Piece& piece, std::size_t i, std::vector<Group>& groups, int serial) const {
    const std::string& s = piece.text;
    // Searches this piece only, so a tag, and a link's target with it, cannot continue on the next
    // line.
    std::size_t nameEnd = s.find(' ', i + 1);
    if (nameEnd == std::string::npos) Fail(piece.line, "'{' needs a tag and a space before its text");
    std::string name = s.substr(i + 1, nameEnd - i - 1);
    if (groups.size() >= MaxNesting) Fail(piece.line, "markup nested too deeply");
    Group group{' ', piece.line, {}, serial};
    if (name == "b" || name == "i") {
      group.kind = name[0];
    } else if (name == "link") {
      for (const Group& g : groups)
        if (g.kind == 'l') Fail(piece.line, "a link inside a link");
      // A space directly after the tag's own means an empty target.
      std::size_t targetEnd = s.find(' ', nameEnd + 1);
      if (targetEnd == std::string::npos || targetEnd == nameEnd + 1)
        Fail(piece.line, "{link needs a target and a text");
      group.kind = 'l';
      group.target = s.substr(nameEnd + 1, targetEnd - nameEnd - 1);
      nameEnd = targetEnd;
    } else {
      Fail(piece.line, "unknown markup '{" + name + "'");
    }
    groups.push_back(std::move(group));
    return nameEnd;
  }

  // A target of digits names a context number, any other an id; links end up by id.
  void ResolveLinks() {
    for (const PendingLink& link : links_) {
      const HelpTopic* target = nullptr;
      // A number outside the context range, such as "0", is not an id either, so it falls through
      // to the unknown topic error.
      if (std::optional<int> context = ContextNumber(link.target)) {
        target = file_.FindContext(*context);
      } else if (IsId(link.target)) {
        target = file_.FindId(link.target);
      }
      if (!target) Fail(link.line, "link to unknown topic '" + link.target + "'");
      HelpRun& run = file_.topics_[link.topic].paragraphs[link.paragraph].runs[link.run];
      // Replaces a context number by the topic's id, so that users of the runs need only FindId.
      run.link = target->id;
    }
  }

  std::string_view text_;
  const std::string& fileName_;
  HelpFile file_;
  std::vector<Piece> pieces_;
  HelpParagraphKind kind_ = HelpParagraphKind::Text;
  std::vector<PendingLink> links_;
  bool hasContents_ = false;
};

HelpFile HelpFile::Parse(std::string_view text, const std::string& fileName) {
  // Repeated here for text that does not come through Load.
  if (text.size() > MaxFileSize) throw EHelpFileError(fileName, 1, "the file is larger than 4 MiB");
  return HelpFileParser(text, fileName).Run();
}

HelpFile HelpFile::Load(const std::string& path) {
  // Errors name the file without its folder. For a path without a slash npos + 1 wraps to 0, which
  // keeps it whole.
  std::string_view full = path;
  const std::string name(full.substr(full.find_last_of('/') + 1));
  // The name may have been swapped since it was found: not through a link, never waiting
  // for a writer or a device, and what was opened is checked, not the name.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw rtl::EFOpenError(path);
  // Closes the descriptor on every way out, including the throws below and those from Parse.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw rtl::EFOpenError(path);
  if (static_cast<std::uint64_t>(st.st_size) > MaxFileSize)
    throw EHelpFileError(name, 1, "the file is larger than 4 MiB");
  // Read to the end, not to the size seen: the file may be growing.
  std::string text;
  // The spare byte lets a file of unchanged size reach its end without growing the buffer: 100
  // bytes are read into 101, and the next read returns 0.
  text.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    // A full buffer means that the file has grown. The buffer doubles up to one byte over the
    // limit, and filling that byte proves the file too large. Each resize adds room, so read is
    // never asked for 0 bytes, whose result would look like the end.
    if (used == text.size()) {
      if (used > MaxFileSize) throw EHelpFileError(name, 1, "the file is larger than 4 MiB");
      text.resize(std::min(text.size() * 2, MaxFileSize + 1));
    }
    ssize_t n = read(fd, text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw rtl::EReadError();
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  // Cuts the unused zero bytes, which Clean would refuse as control characters.
  text.resize(used);
  return Parse(text, name);
}

}  // namespace help
