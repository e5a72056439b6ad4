// Help requests between the viewer and the help engine: one line of text over a local
// socket (docs/help-protocol.md). Shared by WinHelpA and the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win {

struct HelpRequest {
  unsigned command = 0;         // HELP_CONTEXT, HELP_QUIT, HELP_CONTENTS, ...
  std::uint64_t data = 0;
  std::uint64_t client = 0;     // the requesting process: unique per process, never 0
  std::uint64_t owner = 0;      // the owner window's handle, opaque, within its process
  std::string file;             // the help file name as given, e.g. "Lumora.hlp"
  bool operator==(const HelpRequest&) const = default;
};

class HelpProtocol {
 public:
  static constexpr std::size_t kMaxLine = 16384;

  // "LUMORA-HELP/2 cmd=1 data=10 client=9f3c... owner=1 file=Lumora.hlp\n"
  static std::string Encode(const HelpRequest& request);
  // One line, with or without its newline; nothing for anything malformed.
  static std::optional<HelpRequest> Decode(std::string_view line);

  // $XDG_RUNTIME_DIR/lumora-help when that folder is ours and private, else
  // /tmp/lumora-help-<uid>.
  static std::string SocketPath();

  // Whether a connected socket's peer runs as our user (SO_PEERCRED).
  static bool PeerIsSameUser(int fd);

  // This process's identity as a requester, drawn at random once.
  static std::uint64_t ClientId();
};

}  // namespace win
