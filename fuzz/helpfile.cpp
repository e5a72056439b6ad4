// Fuzz target of the help file parser: any bytes parse or fail with EHelpFileError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "help/HelpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    help::HelpFile file = help::HelpFile::Parse(text, "fuzz.hlp");
    // What a viewer would walk: every topic, paragraph and link must hold together.
    const help::HelpTopic& contents = file.Contents();
    if (contents.title.empty()) __builtin_trap();
    for (const help::HelpTopic& topic : file.Topics()) {
      if (topic.context != 0 && file.FindContext(topic.context) != &topic) __builtin_trap();
      for (const help::HelpParagraph& paragraph : topic.paragraphs) {
        if (paragraph.runs.empty()) __builtin_trap();
        for (const help::HelpRun& run : paragraph.runs) {
          if (run.text.empty()) __builtin_trap();
          if (!run.link.empty() && !file.FindId(run.link)) __builtin_trap();
        }
      }
    }
  } catch (const help::EHelpFileError&) {
  }
  return 0;
}
