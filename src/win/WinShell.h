// The shell: ShellExecuteA, GetDesktopWindow, and names for window handles in records.
#pragma once

#include <string>
#include <vector>

#include "win/WinDef.h"

using INT_PTR = std::intptr_t;

constexpr INT SW_HIDE = 0;
constexpr INT SW_SHOWNORMAL = 1;
constexpr INT SW_SHOWMINIMIZED = 2;
constexpr INT SW_SHOWMAXIMIZED = 3;
constexpr INT SW_SHOW = 5;

// Results of at most 32 are failures.
constexpr INT SE_ERR_FNF = 2;
constexpr INT SE_ERR_PNF = 3;
constexpr INT SE_ERR_ACCESSDENIED = 5;
constexpr INT SE_ERR_OOM = 8;
constexpr INT SE_ERR_SHARE = 26;
constexpr INT SE_ERR_DDEFAIL = 29;
constexpr INT SE_ERR_NOASSOC = 31;

// The desktop's default application for the file's content type, launched with the file
// itself (never a command line, never the file run as a program), in the given directory;
// a URI ("mailto:...", "http://...") through its scheme's handler, with the characters a
// URI cannot hold (spaces, ...) escaped here. The operation must be null or "open" (31
// otherwise); parameters are not passed to documents. Returns 42 on success, else an
// SE_ERR_* code. Cast the result to INT_PTR to compare it with 32.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCmd);

// A distinguished handle standing for the desktop; named "desktop" in records.
HWND GetDesktopWindow();

namespace win {

// Lets the component library name its windows so that records can say which one asked.
void SetWindowName(HWND hwnd, std::string name);
void ForgetWindowName(HWND hwnd);
// "null", "desktop", a registered name, or the handle in hex.
std::string WindowName(HWND hwnd);

// A string as records write it: in single quotes, a quote doubled; null as null.
std::string QuoteForRecord(LPCSTR text);

// While installed, ShellExecuteA launches nothing and appends one line per request:
//   ShellExecute hwnd=<name> op=<null|'..'> file='...' params=<null|'...'> dir=<null|'...'> show=<n>
// then returns result.
struct RecordingShell {
  std::vector<std::string> records;
  INT_PTR result = 42;
};
void UseRecordingShell(RecordingShell* shell);  // nullptr: the desktop again

// The escaping applied to URIs before they are handed on (exposed for tests).
std::string EscapeUri(std::string_view uri);
bool LooksLikeUri(std::string_view file);

}  // namespace win
