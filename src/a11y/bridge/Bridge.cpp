// The accessibility module: whether the desktop asks for accessibility, ATK's root and events,
// and GLib's main context run from the program's own message loop.
#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Ours before GLib's: its TRUE and FALSE are macros, the Windows layer's are constants.
#include "a11y/Host.h"
#include "a11y/bridge/AccTracker.h"
#include "a11y/bridge/AtkNode.h"

#include <gio/gio.h>

namespace a11y {

namespace {

using vcl::TAccessible;

class TAtkBridge;
TAtkBridge* bridge = nullptr;
THost host;

// The bridge library is opened only when accessibility is asked for: a start without a
// screen reader loads nothing of it, nor the D-Bus libraries it brings.
class TBridgeLibrary {
 public:
  bool Open() {
    if (handle_) return true;
    handle_ = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return false;
    init_ = reinterpret_cast<int (*)(int*, char***)>(dlsym(handle_, "atk_bridge_adaptor_init"));
    cleanup_ = reinterpret_cast<void (*)()>(dlsym(handle_, "atk_bridge_adaptor_cleanup"));
    return init_ && cleanup_;
  }
  int Init() { return init_ ? init_(nullptr, nullptr) : -1; }
  // The library stays loaded: it leaves handlers behind in GLib's types.
  void Cleanup() {
    if (cleanup_) cleanup_();
  }

 private:
  void* handle_ = nullptr;
  int (*init_)(int*, char***) = nullptr;
  void (*cleanup_)() = nullptr;
};

// Either of the two settings the bus launcher keeps is a request for accessibility.
bool AsksForAccessibility(GVariant* properties) {
  gboolean enabled = FALSE, reader = FALSE;
  g_variant_lookup(properties, "IsEnabled", "b", &enabled);
  g_variant_lookup(properties, "ScreenReaderEnabled", "b", &reader);
  return enabled || reader;
}

class TAtkBridge final : public vcl::TAccObserver, public TAccSink, public vcl::TLoopSource {
 public:
  TAtkBridge() : context_(g_main_context_default()), tracker_(*host.root, *this) {}
  ~TAtkBridge() override;

  void Watch();
  void Connect();
  void Listened() { listened_ = true; }

  AtkObject* Wrap(TAccessible* node);

  void NodeGone(TAccessible* node) override;

  void StateChanged(TAccessible* node, vcl::TAccState state, bool on) override {
    AtkObject* object = Wrap(node);
    for (AtkStateType t : AtkStatesOf(state)) atk_object_notify_state_change(object, t, on);
  }
  void NameChanged(TAccessible* node) override { g_object_notify(G_OBJECT(Wrap(node)), "accessible-name"); }
  void DescriptionChanged(TAccessible* node) override {
    g_object_notify(G_OBJECT(Wrap(node)), "accessible-description");
  }
  void TextChanged(TAccessible* node, const std::string& before, const std::string& after) override;
  void ValueChanged(TAccessible* node) override { g_object_notify(G_OBJECT(Wrap(node)), "accessible-value"); }
  void ChildAdded(TAccessible* parent, int index, TAccessible* child) override {
    AtkObject* c = Wrap(child);
    g_signal_emit_by_name(Wrap(parent), "children-changed::add", static_cast<guint>(index), c);
  }
  void ChildRemoved(TAccessible* parent, int index, TAccessible* child) override {
    // A child never handed out is unknown to the other side: nothing to take back.
    if (AtkObject* c = Find(child))
      g_signal_emit_by_name(Wrap(parent), "children-changed::remove", static_cast<guint>(index), c);
  }
  void SelectionChanged(TAccessible* node) override {
    AtkObject* object = Wrap(node);
    if (ATK_IS_SELECTION(object)) g_signal_emit_by_name(object, "selection-changed");
  }
  void ActiveDescendantChanged(TAccessible* container, TAccessible* child) override {
    AtkObject* c = Wrap(child);
    g_signal_emit_by_name(Wrap(container), "active-descendant-changed", c);
  }
  void FocusMoved(TAccessible* node) override {
    AtkObject* object = Wrap(node);
    atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    // The older focus event, which some clients still wait for.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(object);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  void WindowEvent(TAccessible* window, TWindowEvent event) override {
    AtkObject* object = event == TWindowEvent::Destroy ? Find(window) : Wrap(window);
    if (!object || !ATK_IS_WINDOW(object)) return;
    static const char* const kNames[] = {"create", "destroy", "activate", "deactivate"};
    g_signal_emit_by_name(object, kNames[static_cast<int>(event)]);
  }

  int Prepare(std::vector<pollfd>& fds) override;
  void Dispatch(const std::vector<pollfd>& fds) override;

 private:
  static void OnBus(GObject*, GAsyncResult* result, gpointer);
  static void OnAppeared(GDBusConnection* connection, const gchar*, const gchar*, gpointer);
  static void OnStatus(GObject* source, GAsyncResult* result, gpointer);
  static void OnChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                        gpointer);
  // The object of a node, live or gone since the last sync, without making one.
  AtkObject* Find(TAccessible* node) const;

  GMainContext* context_;
  std::vector<GPollFD> polls_;
  int pollCount_ = 0;
  gint priority_ = 0;
  bool prepared_ = false;
  bool dispatching_ = false;
  TAccTracker tracker_;
  std::unordered_map<TAccessible*, AtkObject*> objects_;
  std::vector<std::pair<TAccessible*, AtkObject*>> gone_;
  TBridgeLibrary library_;
  GCancellable* cancel_ = g_cancellable_new();
  GDBusConnection* session_ = nullptr;
  guint nameWatch_ = 0, subscription_ = 0;
  bool connected_ = false;
  bool listened_ = false;
  bool tracking_ = false;
};

AtkObject* RootObject() { return bridge ? bridge->Wrap(host.root) : nullptr; }

// The bridge hooks into ATK's signals only once a client listens for events; what
// happened before that reaches nobody, so the tracker starts telling from then on.
guint (*atkAddListener)(GSignalEmissionHook, const gchar*) = nullptr;
guint AddListener(GSignalEmissionHook hook, const gchar* event) {
  guint id = atkAddListener ? atkAddListener(hook, event) : 0;
  if (bridge && id) bridge->Listened();
  return id;
}
// Screen readers take their own keys (Orca's modifier, its review keys) before the program
// sees them: the bridge registers here for every key, and a listener that answers true
// keeps it.
struct TKeyListener {
  AtkKeySnoopFunc function;
  gpointer data;
};
std::map<guint, TKeyListener> keyListeners;
guint nextKeyListener = 1;

bool SnoopKey(const vcl::TBackendEvent& event) {
  if (keyListeners.empty() || (event.keySym == 0 && event.keyName.empty())) return false;
  std::string text = event.keyName;
  if (text.empty() && event.keySym >= 0x20 && event.keySym < 0x7f) text.assign(1, static_cast<char>(event.keySym));
  AtkKeyEventStruct key{};
  key.type = event.kind == vcl::TEventKind::KeyDown ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  key.state = event.keyState;
  key.keyval = event.keySym;
  key.string = text.data();
  key.length = static_cast<gint>(text.size());
  key.keycode = static_cast<guint16>(event.keyCode);
  key.timestamp = static_cast<guint32>(g_get_monotonic_time() / 1000);
  bool kept = false;
  // A listener may come or go while it is told.
  std::map<guint, TKeyListener> listeners = keyListeners;
  for (const auto& [id, listener] : listeners) kept = listener.function(&key, listener.data) || kept;
  return kept;
}

guint AddKeyListener(AtkKeySnoopFunc function, gpointer data) {
  if (!function) return 0;
  guint id = nextKeyListener++;
  keyListeners[id] = {function, data};
  if (keyListeners.size() == 1) host.setKeySnooper(SnoopKey);
  return id;
}

void RemoveKeyListener(guint id) {
  keyListeners.erase(id);
  if (keyListeners.empty()) host.setKeySnooper(nullptr);
}

const gchar* ToolkitName() { return "Lumora"; }
const gchar* ToolkitVersion() { return "2.1"; }

void TAtkBridge::Watch() {
  // An accessibility bus named outright is a request in itself.
  if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address && *address) {
    Connect();
    return;
  }
  g_bus_get(G_BUS_TYPE_SESSION, cancel_, OnBus, nullptr);
}

void TAtkBridge::OnBus(GObject*, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  GDBusConnection* connection = g_bus_get_finish(result, &error);
  if (!connection) {
    g_error_free(error);
    return;
  }
  if (!bridge) {
    g_object_unref(connection);
    return;
  }
  bridge->session_ = connection;
  // The bus launcher is started on demand by others; it is only watched here.
  bridge->nameWatch_ = g_bus_watch_name_on_connection(connection, "org.a11y.Bus", G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                      OnAppeared, nullptr, nullptr, nullptr);
  bridge->subscription_ = g_dbus_connection_signal_subscribe(
      connection, "org.a11y.Bus", "org.freedesktop.DBus.Properties", "PropertiesChanged", "/org/a11y/bus",
      "org.a11y.Status", G_DBUS_SIGNAL_FLAGS_NONE, OnChanged, nullptr, nullptr);
}

void TAtkBridge::OnAppeared(GDBusConnection* connection, const gchar*, const gchar*, gpointer) {
  if (!bridge) return;
  g_dbus_connection_call(connection, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll",
                         g_variant_new("(s)", "org.a11y.Status"), G_VARIANT_TYPE("(a{sv})"),
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, bridge->cancel_, OnStatus, nullptr);
}

void TAtkBridge::OnStatus(GObject* source, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (!reply) {
    g_error_free(error);
    return;
  }
  GVariant* properties = g_variant_get_child_value(reply, 0);
  if (bridge && AsksForAccessibility(properties)) bridge->Connect();
  g_variant_unref(properties);
  g_variant_unref(reply);
}

void TAtkBridge::OnChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant* parameters, gpointer) {
  if (!bridge || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
  GVariant* changed = g_variant_get_child_value(parameters, 1);
  if (AsksForAccessibility(changed)) bridge->Connect();
  g_variant_unref(changed);
}

void TAtkBridge::Connect() {
  if (connected_) return;
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = RootObject;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  util->add_key_event_listener = AddKeyListener;
  util->remove_key_event_listener = RemoveKeyListener;
  if (util->add_global_event_listener != AddListener) {
    atkAddListener = util->add_global_event_listener;
    util->add_global_event_listener = AddListener;
  }
  if (!library_.Open() || library_.Init() != 0) return;
  connected_ = true;
  host.setObserver(this);
}

TAtkBridge::~TAtkBridge() {
  g_cancellable_cancel(cancel_);
  g_object_unref(cancel_);
  if (connected_) library_.Cleanup();
  host.setObserver(nullptr);
  if (session_) {
    if (subscription_) g_dbus_connection_signal_unsubscribe(session_, subscription_);
    g_object_unref(session_);
  }
  if (nameWatch_) g_bus_unwatch_name(nameWatch_);
  for (auto& [node, object] : objects_) {
    DetachAtkNode(object);
    g_object_unref(object);
  }
  for (auto& [node, object] : gone_) g_object_unref(object);
}

AtkObject* TAtkBridge::Wrap(TAccessible* node) {
  if (!node) return nullptr;
  auto found = objects_.find(node);
  if (found != objects_.end()) return found->second;
  AtkObject* object = NewAtkNode(node);
  objects_[node] = object;
  // What the other side is given, it is told about once anyone listens.
  if (tracking_) tracker_.Track(node);
  return object;
}

AtkObject* TAtkBridge::Find(TAccessible* node) const {
  auto found = objects_.find(node);
  if (found != objects_.end()) return found->second;
  for (const auto& [n, object] : gone_)
    if (n == node) return object;
  return nullptr;
}

void TAtkBridge::NodeGone(TAccessible* node) {
  if (tracking_) tracker_.Forget(node);
  auto found = objects_.find(node);
  if (found == objects_.end()) return;
  AtkObject* object = found->second;
  objects_.erase(found);
  DetachAtkNode(object);
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  // Kept until the next sync has told its parent.
  gone_.emplace_back(node, object);
}

void TAtkBridge::TextChanged(TAccessible* node, const std::string& before, const std::string& after) {
  AtkObject* object = Wrap(node);
  if (!ATK_IS_TEXT(object)) return;
  auto valid = [](const std::string& s) {
    gchar* v = g_utf8_make_valid(s.data(), static_cast<gssize>(s.size()));
    std::string out = v;
    g_free(v);
    return out;
  };
  std::string was = valid(before), now = valid(after);
  if (!was.empty())
    g_signal_emit_by_name(object, "text-remove", 0, static_cast<gint>(g_utf8_strlen(was.c_str(), -1)), was.c_str());
  if (!now.empty())
    g_signal_emit_by_name(object, "text-insert", 0, static_cast<gint>(g_utf8_strlen(now.c_str(), -1)), now.c_str());
}

int TAtkBridge::Prepare(std::vector<pollfd>& fds) {
  if (dispatching_ || prepared_) return -1;
  if (connected_ && listened_) {
    // Someone listens from now on: every object handed out so far is watched too.
    if (!tracking_)
      for (const auto& [node, object] : objects_) tracker_.Track(node);
    tracking_ = true;
    tracker_.Sync();
  }
  for (auto& [node, object] : gone_) g_object_unref(object);
  gone_.clear();
  if (!g_main_context_acquire(context_)) return -1;
  g_main_context_prepare(context_, &priority_);
  gint timeout = -1;
  if (polls_.empty()) polls_.resize(8);
  for (;;) {
    pollCount_ = g_main_context_query(context_, priority_, &timeout, polls_.data(), static_cast<gint>(polls_.size()));
    if (pollCount_ <= static_cast<int>(polls_.size())) break;
    polls_.resize(static_cast<std::size_t>(pollCount_));
  }
  for (int i = 0; i < pollCount_; ++i)
    fds.push_back(
        {polls_[static_cast<std::size_t>(i)].fd, static_cast<short>(polls_[static_cast<std::size_t>(i)].events), 0});
  prepared_ = true;
  return timeout;
}

void TAtkBridge::Dispatch(const std::vector<pollfd>& fds) {
  if (!prepared_) return;
  for (int i = 0; i < pollCount_ && i < static_cast<int>(fds.size()); ++i)
    polls_[static_cast<std::size_t>(i)].revents = static_cast<gushort>(fds[static_cast<std::size_t>(i)].revents);
  dispatching_ = true;
  if (g_main_context_check(context_, priority_, polls_.data(), pollCount_)) g_main_context_dispatch(context_);
  dispatching_ = false;
  prepared_ = false;
  g_main_context_release(context_);
}

}  // namespace

AtkObject* AtkObjectOf(TAccessible* node) { return bridge ? bridge->Wrap(node) : nullptr; }

void DeferAction(AtkObject* object, std::function<void(TAccessible&)> action) {
  if (!bridge) return;
  g_object_ref(object);
  host.queueCall([object, action = std::move(action)] {
    // The node may have gone since it was asked.
    if (TAccessible* node = AtkNodeTarget(object)) action(*node);
    g_object_unref(object);
  });
}

}  // namespace a11y

// The module's entry points (a11y/Host.h): the only names it shows.
extern "C" __attribute__((visibility("default"))) bool LumoraAccessibilityStart(const a11y::THost* given) {
  using namespace a11y;
  if (bridge || !given || given->version != THost::kVersion || !given->root || !given->setObserver ||
      !given->setLoopSource || !given->queueCall || !given->setKeySnooper)
    return false;
  host = *given;
  bridge = new TAtkBridge;
  host.setLoopSource(bridge);
  bridge->Watch();
  return true;
}

extern "C" __attribute__((visibility("default"))) void LumoraAccessibilityStop() {
  using namespace a11y;
  if (!bridge) return;
  host.setLoopSource(nullptr);
  host.setKeySnooper(nullptr);
  keyListeners.clear();
  delete bridge;
  bridge = nullptr;
}
