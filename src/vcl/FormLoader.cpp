// The form loader: objects, properties, events, fields and references applied to a root component.
#include "vcl/FormLoader.h"

#include <exception>
#include <vector>

#include "vcl/Resources.h"

namespace vcl {

namespace {

// Applies a parsed form description to an existing root component. Run checks the root's class,
// sets its properties and builds the children depth first; only then come the deferred actions,
// the check for missing fields and the Loaded calls. ApplyProperties records the current line,
// property and class, which Defer copies for later messages. Failures before the Loaded calls
// mostly pass through Guard or Fail, which turn them into an EFormError with file and line.
class Loader : public TLoadContext {
 public:
  Loader(TComponent& root, const std::string& fileName) : root_(root), file_(fileName) {}

  void Run(const TDfmObject& top) {
    const TClassInfo* info = TClassRegistry::Find(top.className);
    if (!info) Fail(top.line, "unknown class '" + top.className + "'");
    // The root already exists, so its class must match the description; nested objects are created
    // from theirs.
    if (!SameText(info->Name(), root_.ClassName()))
      Fail(top.line, "the description is of class " + top.className + ", not " + root_.ClassName());
    rootInfo_ = info;
    root_.SetLoading(true);
    loaded_.push_back(&root_);
    try {
      if (!top.name.empty()) root_.SetName(top.name);
    } catch (const rtl::Exception& e) {
      Fail(top.line, e.Message());
    }
    ApplyProperties(root_, *info, top);
    for (const TDfmObject& child : top.children) Build(child, root_);
    // Every component exists by now, so a reference to one described further down can be resolved.
    for (auto& [line, action] : deferred_) Guard(line, action);
    for (const std::string& field : rootInfo_->FieldNames())
      if (!root_.FindComponent(field)) Fail(top.line, "component '" + field + "' of " + info->Name() + " is missing");
    // Loaded may run handlers; their failures are not the description's.
    for (TComponent* c : loaded_) c->Loaded();
  }

  TComponent& Root() override { return root_; }
  void Defer(std::function<void()> action) override {
    // Built now, because property_ and className_ will name something else by the time the action
    // runs.
    std::string suffix = " for property '" + property_ + "' of " + className_;
    deferred_.emplace_back(line_, [action = std::move(action), suffix] {
      try {
        action();
      } catch (const EPropertyError& e) {
        throw EPropertyError(e.Message() + suffix);
      }
    });
  }
  TComponent& Lookup(const std::string& name) override {
    // The root answers to its own name before its components are searched.
    if (SameText(name, root_.Name())) return root_;
    TComponent* c = root_.FindComponent(name);
    if (!c) throw EPropertyError("unknown component '" + name + "'");
    return *c;
  }
  std::string ReadResource(const std::string& name) override {
    auto data = Resources::Find(name);
    if (!data) throw EPropertyError("unknown resource '" + name + "'");
    return std::string(*data);
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& message) { throw EFormError(file_, line, message); }

  void Guard(int line, const std::function<void()>& action) {
    try {
      // An EFormError already carries its line and passes unchanged; wrapping it again would
      // replace that with this one.
      action();
    } catch (const EFormError&) {
      throw;
    } catch (const rtl::Exception& e) {
      Fail(line, e.Message());
    } catch (const std::bad_alloc&) {
      Fail(line, "Out of memory");
    }
  }

  void Build(const TDfmObject& obj, TComponent& parent) {
    const TClassInfo* info = TClassRegistry::Find(obj.className);
    if (!info) Fail(obj.line, "unknown class '" + obj.className + "'");
    TComponent* c = nullptr;
    // The root owns components at every depth, while SetParentComponent below sets the container.
    // A button on a panel is owned by the form and has the panel as parent.
    Guard(obj.line, [&] { c = info->Create(&root_); });
    if (!c) Fail(obj.line, "class '" + obj.className + "' cannot be created");
    // Set before the name and properties, so that setters can already see the component is
    // loading.
    c->SetLoading(true);
    loaded_.push_back(c);
    Guard(obj.line, [&] {
      if (!obj.name.empty()) c->SetName(obj.name);
    });
    if (!obj.name.empty()) {
      // A name without a field in the root's class is allowed. Where there is one, the binder gets
      // the component and returns false if it does not suit.
      if (const TFieldBinder* bind = rootInfo_->FindField(obj.name); bind && !(*bind)(root_, c))
        Fail(obj.line, "field '" + obj.name + "' of " + rootInfo_->Name() + " is not of class " + obj.className);
    }
    Guard(obj.line, [&] { c->SetParentComponent(&parent); });
    // Properties are applied with the parent in place and before any child exists.
    ApplyProperties(*c, *info, obj);
    for (const TDfmObject& child : obj.children) Build(child, *c);
  }

  void ApplyProperties(TComponent& c, const TClassInfo& info, const TDfmObject& obj) {
    for (const TDfmProperty& p : obj.properties) {
      line_ = p.line;
      property_ = p.name;
      className_ = info.Name();
      // Events are looked up first, so a name known as an event never reaches the property
      // setters.
      if (const TEventSetter* event = info.FindEvent(p.name)) {
        if (p.value.kind != TPropValue::Ident) Fail(p.line, "handler name expected for event '" + p.name + "'");
        // Handlers come from the root's class even for nested components, and are bound to the
        // root object.
        const THandlerFactory* handler = rootInfo_->FindHandler(p.value.text);
        if (!handler) Fail(p.line, "unknown handler '" + p.value.text + "' of " + rootInfo_->Name());
        if (!(*event)(c, (*handler)(root_)))
          Fail(p.line, "handler '" + p.value.text + "' does not suit event '" + p.name + "' of " + info.Name());
        continue;
      }
      const TPropertySetter* setter = info.FindProperty(p.name);
      if (!setter) Fail(p.line, "unknown property '" + p.name + "' of " + info.Name());
      Guard(p.line, [&] {
        try {
          (*setter)(c, p.value, *this);
        } catch (const EPropertyError& e) {
          // Adds the property and class to the message; Guard then adds the line. Other exceptions
          // keep their own text.
          throw EPropertyError(e.Message() + " for property '" + p.name + "' of " + info.Name());
        }
      });
    }
  }

  TComponent& root_;
  std::string file_;
  const TClassInfo* rootInfo_ = nullptr;
  int line_ = 0;
  std::string property_, className_;
  std::vector<std::pair<int, std::function<void()>>> deferred_;
  std::vector<TComponent*> loaded_;
};

}  // namespace

void TFormLoader::Load(TComponent& root, std::string_view text, const std::string& fileName) {
  // The whole text is parsed before the root is touched, so a syntax error leaves it as it was.
  TDfmObject top = TFormParser::Parse(text, fileName);
  Loader(root, fileName).Run(top);
}

void TFormLoader::LoadFromResource(TComponent& root) {
  const TClassInfo* info = TClassRegistry::Find(root.ClassName());
  // Without a registered resource name, the class name loses its first letter: TMainForm loads
  // "MainForm.dfm".
  std::string name = info && !info->ResourceName().empty() ? info->ResourceName() : root.ClassName().substr(1) + ".dfm";
  auto data = Resources::Find(name);
  if (!data) throw rtl::EInvalidOperation("Resource " + name + " not found");
  Load(root, *data, name);
}

}  // namespace vcl
