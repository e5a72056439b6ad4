// ShellExecuteA over GIO, the desktop handle and window names.
#include "win/WinShell.h"

#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>

#include "win/DosPath.h"
#include "win/UriEscape.h"
#include "win/WinError.h"

namespace {

// Opens documents and URIs with the desktop's default applications and keeps the window names that
// records show. ShellExecuteA hands the request to an installed recorder or, without one, sends a
// URI to LaunchUri and a resolved path to LaunchFile. Both give 42 or an SE_ERR_* code, and Result
// casts that number to the handle type callers compare. The names and the recorder pointer sit in
// one State() object under one mutex, so code holding that mutex must not call WindowName.
struct Names {
  std::mutex mutex;
  std::map<HWND, std::string> names;
  win::RecordingShell* recorder = nullptr;
};

Names& State() {
  static Names names;
  return names;
}

HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

INT ShellErrorFromWin(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NOT_READY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED: return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY: return SE_ERR_OOM;
    case ERROR_SHARING_VIOLATION: return SE_ERR_SHARE;
    default: return SE_ERR_DDEFAIL;
  }
}

// A GError code has meaning only within its domain, so the domain is checked first; a null or
// foreign error gives SE_ERR_DDEFAIL.
INT ShellErrorFromGio(const GError* e) {
  if (e == nullptr || e->domain != G_IO_ERROR) return SE_ERR_DDEFAIL;
  switch (e->code) {
    case G_IO_ERROR_NOT_FOUND: return SE_ERR_FNF;
    case G_IO_ERROR_PERMISSION_DENIED: return SE_ERR_ACCESSDENIED;
    case G_IO_ERROR_NOT_SUPPORTED: return SE_ERR_NOASSOC;
    default: return SE_ERR_DDEFAIL;
  }
}

// Enters the launch directory for the child to inherit, and returns afterwards.
class DirectoryForLaunch {
 public:
  // getcwd with a null buffer allocates one, which must be freed here. If the current folder
  // cannot be read there is no way back, so the directory is not changed at all.
  explicit DirectoryForLaunch(const std::string& unixDir) {
    if (unixDir.empty()) return;
    if (char* cwd = getcwd(nullptr, 0)) {
      saved_ = cwd;
      std::free(cwd);
      entered_ = chdir(unixDir.c_str()) == 0;
    }
  }
  ~DirectoryForLaunch() {
    if (entered_ && chdir(saved_.c_str()) != 0) {
      // The folder went away meanwhile; the next folder change sets it again.
    }
  }

 private:
  std::string saved_;
  bool entered_ = false;
};

// The scheme is the text before the first colon, "mailto" for "mailto:a". The list borrows the
// string's buffer, so only the list itself is freed, and uri must live until the launch returns.
INT LaunchUri(const std::string& uri) {
  GError* error = nullptr;
  std::string scheme = uri.substr(0, uri.find(':'));
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme.c_str());
  if (handler == nullptr) return SE_ERR_NOASSOC;
  GList* uris = g_list_append(nullptr, const_cast<char*>(uri.c_str()));
  gboolean ok = g_app_info_launch_uris(handler, uris, nullptr, &error);
  g_list_free(uris);
  g_object_unref(handler);
  INT code = ok ? 42 : ShellErrorFromGio(error);
  if (error) g_error_free(error);
  return code;
}

INT LaunchFile(const std::string& unixPath) {
  GFile* file = g_file_new_for_path(unixPath.c_str());
  GError* error = nullptr;
  GFileInfo* info =
      g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, &error);
  if (info == nullptr) {
    INT code = ShellErrorFromGio(error);
    g_error_free(error);
    g_object_unref(file);
    return code;
  }
  const char* type = g_file_info_get_content_type(info);
  GAppInfo* app = type ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
  // type points into info, so info is released only after the lookup.
  g_object_unref(info);
  if (app == nullptr) {
    g_object_unref(file);
    return SE_ERR_NOASSOC;
  }
  // The list does not take over the reference to file, which is released after the launch. error
  // is still null here, as GLib requires, because the query succeeded.
  GList* files = g_list_append(nullptr, file);
  gboolean ok = g_app_info_launch(app, files, nullptr, &error);
  g_list_free(files);
  g_object_unref(app);
  g_object_unref(file);
  INT code = ok ? 42 : ShellErrorFromGio(error);
  if (error) g_error_free(error);
  return code;
}

}  // namespace

namespace win {

void SetWindowName(HWND hwnd, std::string name) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.names[hwnd] = std::move(name);
}

void ForgetWindowName(HWND hwnd) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.names.erase(hwnd);
}

// A registered name wins over "desktop"; a handle with neither shows as hex, such as 0x1a2b.
std::string WindowName(HWND hwnd) {
  if (hwnd == nullptr) return "null";
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    auto it = s.names.find(hwnd);
    if (it != s.names.end()) return it->second;
  }
  if (hwnd == GetDesktopWindow()) return "desktop";
  char text[32];
  std::snprintf(text, sizeof text, "%#llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hwnd)));
  return text;
}

// The text it's becomes 'it''s' and a tab becomes <09>, so a record stays on one line. Bytes from
// 0x80 up pass unchanged.
std::string QuoteForRecord(LPCSTR text) {
  if (text == nullptr) return "null";
  std::string out = "'";
  for (const char* p = text; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (c == '\'') {
      out += "''";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02x>", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "'";
}

// The pointer is kept, not owned: the recorder must outlive its installation.
void UseRecordingShell(RecordingShell* shell) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.recorder = shell;
}

bool LooksLikeUri(std::string_view file) {
  auto colon = file.find(':');
  // A single letter before the colon is a drive, not a scheme.
  if (colon == std::string_view::npos || colon < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(file[0]))) return false;
  // "http:" passes; "a b:c" fails at the space, and so does a path with a slash before its colon.
  for (std::size_t i = 1; i < colon; ++i) {
    char c = file[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

std::string EscapeUri(std::string_view uri) {
  // The URI's own delimiters and escapes stay as they are.
  return UriEscape(uri, "!#$%&'()*+,/:;=?@[]");
}

}  // namespace win

// The address of a static is unique and never null, which is all the handle needs; the int behind
// it is not read.
HWND GetDesktopWindow() {
  static int desktop;
  return reinterpret_cast<HWND>(&desktop);
}

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCmd) {
  {
    auto& s = State();
    std::unique_lock lock(s.mutex);
    if (win::RecordingShell* recorder = s.recorder) {
      // WindowName takes this same non-recursive mutex, so it must be released before the line is
      // built.
      lock.unlock();
      std::string line = "ShellExecute hwnd=" + win::WindowName(hwnd) + " op=" + win::QuoteForRecord(operation) +
                         " file=" + win::QuoteForRecord(file) + " params=" + win::QuoteForRecord(parameters) +
                         " dir=" + win::QuoteForRecord(directory) + " show=" + std::to_string(showCmd);
      recorder->records.push_back(std::move(line));
      return Result(recorder->result);
    }
  }
  // GIO reaps the applications it started from its main context, which nothing else here
  // runs: let it collect those that have ended since the last request.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  if (file == nullptr || *file == '\0') return Result(SE_ERR_FNF);
  if (operation != nullptr && *operation != '\0' && std::string_view(operation) != "open") {
    return Result(SE_ERR_NOASSOC);
  }
  if (win::LooksLikeUri(file)) return Result(LaunchUri(win::EscapeUri(file)));
  std::string unixPath, unixDir;
  DWORD error = 0;
  if (!win::ResolveDosPath(file, unixPath, error)) return Result(ShellErrorFromWin(error));
  if (directory != nullptr && *directory != '\0') {
    if (!win::ResolveDosPath(directory, unixDir, error)) return Result(SE_ERR_PNF);
    struct stat st;
    if (stat(unixDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Result(SE_ERR_PNF);
  }
  // Lives until LaunchFile has returned, so the child starts in the folder and the process then
  // goes back. An empty unixDir changes nothing.
  DirectoryForLaunch inDirectory(unixDir);
  return Result(LaunchFile(unixPath));
}
