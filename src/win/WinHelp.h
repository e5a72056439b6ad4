// WinHelpA: help requests to the help engine, a separate program started on demand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/WinDef.h"

using ULONG_PTR = std::uintptr_t;

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETCONTENTS = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FORCEFILE = 0x0009;
constexpr UINT HELP_FINDER = 0x000B;

// Sends one request over the per-user socket (win::HelpProtocol). When nothing listens,
// starts lumora-help from our own executable's folder and waits briefly for it, except
// for HELP_QUIT, which is only sent to an engine that runs (TRUE either way). FALSE when
// no engine could be reached.
BOOL WinHelpA(HWND hwndMain, LPCSTR helpFile, UINT command, ULONG_PTR data);

namespace win {

// "HELP_CONTEXT", ..., or the number for a command without a name here.
std::string HelpCommandName(UINT command);

// While installed, WinHelpA reaches no engine and appends one line per request:
//   WinHelp hwnd=<name> file=<null|'...'> cmd=<name> data=<n>
// hands the line it would have sent to engine, when set (an engine in this process, for
// the scenario driver), then returns result.
struct RecordingHelp {
  std::vector<std::string> records;
  BOOL result = TRUE;
  std::function<void(const std::string& line)> engine;
};
void UseRecordingHelp(RecordingHelp* help);

// The engine program to start (default: lumora-help beside /proc/self/exe); for tests.
void SetHelpEngineProgram(std::string path);

}  // namespace win
