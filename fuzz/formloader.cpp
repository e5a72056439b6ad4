// Fuzz target: form descriptions through the parser and the loader; only EFormError may leave.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vcl/FormLoader.h"
#include "vcl/FormParser.h"
#include "vcl/Forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    vcl::TFormParser::Parse(text, "fuzz.dfm");
  } catch (const vcl::EFormError&) {
  }
  {
    vcl::TForm form(nullptr);
    try {
      vcl::TFormLoader::Load(form, text, "fuzz.dfm");
    } catch (const vcl::EFormError&) {
    }
  }
  return 0;
}
