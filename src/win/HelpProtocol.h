// Help requests between the viewer and the help engine: one line of text over a local
// socket (docs/help-protocol.md). Shared by WinHelpA and the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "win/WinDef.h"

namespace win {

struct HelpRequest {
  unsigned command = 0;  // HELP_CONTEXT, HELP_QUIT, HELP_CONTENTS, ...
  std::uint64_t data = 0;
  std::uint64_t client = 0;       // the requesting process: unique per process, never 0
  std::uint64_t owner = 0;        // the owner window's handle, opaque, within its process
  std::optional<RECT> ownerRect;  // that window on the screen, when it shows
  std::string file;               // the help file name as given, e.g. "Lumora.hlp"
  bool operator==(const HelpRequest&) const = default;
};

class HelpProtocol {
 public:
  static constexpr std::size_t kMaxLine = 16384;
  // An engine started with this argument and a descriptor number writes kReady (or
  // why it cannot serve, one line) there once it listens, then closes it.
  static constexpr std::string_view kReadyArgument = "--ready-fd=";
  static constexpr std::string_view kReady = "ready";

  // "LUMORA-HELP/2 cmd=1 data=10 client=9f3c... owner=1 rect=40,30,604,440 file=Lumora.hlp\n"
  static std::string Encode(const HelpRequest& request);
  // One line, with or without its newline; nothing for anything malformed.
  static std::optional<HelpRequest> Decode(std::string_view line);

  // Where the socket lives: $XDG_RUNTIME_DIR/lumora-help when that folder is ours and
  // private, else help in lumora-<uid> under $TMPDIR (when absolute) or /tmp, a folder of
  // ours alone. That folder is made (mode 0700) when create is set; one that is not a
  // folder (a link included), is another user's, or that others may enter, is never
  // used. Nothing when there is no usable place, with the reason in problem (left empty
  // when the folder is merely missing and create was not set).
  static std::optional<std::string> SocketPath(bool create, std::string* problem = nullptr);

  // Whether a connected socket's peer runs as our user (SO_PEERCRED).
  static bool PeerIsSameUser(int fd);

  // This process's identity as a requester, drawn at random once.
  static std::uint64_t ClientId();
};

}  // namespace win
