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
  std::uint64_t owner = 0;      // the owner window's handle, opaque
  std::string directory;        // the requester's current folder, Unix form
  std::string dosDirectory;     // the same in DOS form, as the requester keeps it
  std::string file;             // the help file name as given, e.g. "Lumora.hlp"
  bool operator==(const HelpRequest&) const = default;
};

class HelpProtocol {
 public:
  static constexpr std::size_t kMaxLine = 16384;

  // "LUMORA-HELP/1 cmd=1 data=10 owner=1a2b dir=... dosdir=... file=...\n"
  static std::string Encode(const HelpRequest& request);
  // One line, with or without its newline; nothing for anything malformed.
  static std::optional<HelpRequest> Decode(std::string_view line);

  // $XDG_RUNTIME_DIR/lumora-help when that folder is ours and private, else
  // /tmp/lumora-help-<uid>.
  static std::string SocketPath();

  // Whether a connected socket's peer runs as our user (SO_PEERCRED).
  static bool PeerIsSameUser(int fd);
};

}  // namespace win
