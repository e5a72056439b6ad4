// The GIO, GObject and GLib calls of the shell and help requests, loaded when the first one is made.
#include <gio/gio.h>

#include "win/LazyLibrary.h"

namespace {
// GObject and GLib come with GIO: its symbols' lookup finds theirs.
win::LazyLibrary gio("libgio-2.0.so.0");
}  // namespace

// Each line here defines a C function under GLib's own name, so callers such as UriEscape use the
// usual headers and calls. The function looks up its symbol in gio the first time it runs, keeps
// the pointer in a static and forwards its arguments; later calls skip the lookup, and threads
// racing on the first call wait for one initialisation. The parameter types must agree with the
// header, which declares the same name, and the last list must repeat the parameter names in
// order, since the pointer's type is built from the parameters alone.
LUMORA_LAZY_CALL(gio, GAppInfo*, g_app_info_get_default_for_uri_scheme, (const char* s), (s))
LUMORA_LAZY_CALL(gio, GAppInfo*, g_app_info_get_default_for_type, (const char* t, gboolean local), (t, local))
LUMORA_LAZY_CALL(gio, gboolean, g_app_info_launch_uris, (GAppInfo * a, GList* uris, GAppLaunchContext* c, GError** e),
                 (a, uris, c, e))
LUMORA_LAZY_CALL(gio, gboolean, g_app_info_launch, (GAppInfo * a, GList* files, GAppLaunchContext* c, GError** e),
                 (a, files, c, e))
LUMORA_LAZY_CALL(gio, GFile*, g_file_new_for_path, (const char* path), (path))
LUMORA_LAZY_CALL(gio, GFileInfo*, g_file_query_info,
                 (GFile * f, const char* attributes, GFileQueryInfoFlags flags, GCancellable* c, GError** e),
                 (f, attributes, flags, c, e))
LUMORA_LAZY_CALL(gio, const char*, g_file_info_get_content_type, (GFileInfo * info), (info))
LUMORA_LAZY_CALL(gio, GQuark, g_io_error_quark, (void), ())
LUMORA_LAZY_CALL(gio, void, g_object_unref, (gpointer object), (object))
LUMORA_LAZY_CALL(gio, GList*, g_list_append, (GList * list, gpointer data), (list, data))
LUMORA_LAZY_CALL(gio, void, g_list_free, (GList * list), (list))
LUMORA_LAZY_CALL(gio, void, g_error_free, (GError * error), (error))
LUMORA_LAZY_CALL(gio, gboolean, g_main_context_iteration, (GMainContext * context, gboolean mayBlock),
                 (context, mayBlock))
LUMORA_LAZY_CALL(gio, void, g_free, (gpointer memory), (memory))
LUMORA_LAZY_CALL(gio, char*, g_uri_escape_string, (const char* s, const char* allowed, gboolean utf8),
                 (s, allowed, utf8))
LUMORA_LAZY_CALL(gio, char*, g_uri_unescape_segment, (const char* s, const char* end, const char* illegal),
                 (s, end, illegal))
