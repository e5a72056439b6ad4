// Input/output error messages.
#include "rtl/SysUtils.h"

namespace rtl {

std::string InOutErrorMessage(int errorCode) {
  switch (errorCode) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    // Any other code stays readable by its number: 21 gives "I/O error 21".
    default: return "I/O error " + std::to_string(errorCode);
  }
}

// Returns the exception without throwing it; the code travels beside the text, so handlers needn't
// parse the message.
EInOutError InOutError(int errorCode) { return EInOutError(InOutErrorMessage(errorCode), errorCode); }

// Never returns, as its declaration promises.
void RaiseInOutError(int errorCode) { throw InOutError(errorCode); }

}  // namespace rtl
