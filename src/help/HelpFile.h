// The help file: its text form parsed into topics, paragraphs and styled runs.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/SysUtils.h"

namespace help {

// A malformed help file; the message names the file and the line ("Lumora.hlp(12): ...").
class EHelpFileError : public rtl::Exception {
 public:
  EHelpFileError(const std::string& fileName, int line, const std::string& what);
  int Line() const { return line_; }

 private:
  int line_;
};

// A stretch of text in one style. A link run names the topic it leads to by its id.
struct HelpRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  std::string link;

  bool operator==(const HelpRun&) const = default;
};

enum class HelpParagraphKind { Text, Heading, Item };

struct HelpParagraph {
  HelpParagraphKind kind = HelpParagraphKind::Text;
  std::vector<HelpRun> runs;
  int line = 0;

  std::string PlainText() const;
};

struct HelpTopic {
  std::string id;
  std::string title;
  int context = 0;  // 0: reached by id or link only
  bool contents = false;
  std::vector<HelpParagraph> paragraphs;
  int line = 0;
};

class HelpFile {
 public:
  // Larger files are refused before they are read.
  static constexpr std::size_t MaxFileSize = 4 * 1024 * 1024;

  // Throws EHelpFileError for any malformed input.
  static HelpFile Parse(std::string_view text, const std::string& fileName);
  // Reads and parses a file; rtl::EFOpenError when it cannot be read.
  static HelpFile Load(const std::string& path);

  const std::string& Title() const { return title_; }
  const std::vector<HelpTopic>& Topics() const { return topics_; }
  // The topic marked as contents, or else the first.
  const HelpTopic& Contents() const;
  const HelpTopic* FindContext(int context) const;
  const HelpTopic* FindId(std::string_view id) const;

 private:
  friend class HelpFileParser;
  std::string title_;
  std::vector<HelpTopic> topics_;
  std::map<std::string, std::size_t, std::less<>> byId_;
  std::map<int, std::size_t> byContext_;
};

}  // namespace help
