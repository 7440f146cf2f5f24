// Loading scene files, templates and data assets.
#include "engine/content/Content.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/Placement.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"

namespace jp {

// Builds object trees, templates and data assets from JSON files under one root folder.
// BuildSceneFile and FileTemplate::Build both make a LoadContext, let BuildObject recurse through
// the JSON, then call ResolveAll to connect references once the tree is complete. Inside, failures
// travel as LoadError; the public loading calls catch it and return a message that LoadMessage
// puts together from the context's current paths. Templates and asset files are cached by file
// name after their first success, and the context's callbacks lead nested files back through those
// same caches.
std::string LoadMessage(const std::string& kind, const std::string& file, const std::string& objectPath,
                        const std::string& fieldPath, const std::string& reason) {
  std::string m = kind + " " + file;
  if (!objectPath.empty()) m += ", object " + objectPath;
  if (!fieldPath.empty()) m += ", field " + fieldPath;
  return m + ": " + reason;
}

namespace {

// A template file: its JSON is parsed once; every Build() makes a fresh copy.
class FileTemplate : public ObjectTemplate {
 public:
  // Keeps a reference to the Content, which must outlive the template.
  FileTemplate(Content& content, std::string file, nlohmann::json object, PropJitter jitter)
      : content_(content), file_(std::move(file)), object_(std::move(object)), jitter_(jitter) {}
  const std::string& Name() const override { return file_; }
  const PropJitter& Jitter() const { return jitter_; }
  // Each call has its own context, so references written in the template resolve only within this
  // one copy. They are settled before the caller renames the root, so giving an instance another
  // name does not break them.
  std::unique_ptr<Object> Build(World& world, std::string& error) const override {
    LoadContext ctx = content_.MakeContext(&world, file_);
    try {
      std::unique_ptr<Object> root = content_.BuildObject(object_, ctx, "");
      ctx.ResolveAll({root.get()});
      return root;
    } catch (const LoadError& e) {
      error = LoadMessage("template", file_, ctx.objectPath, ctx.fieldPath, e.what());
      return nullptr;
    }
  }

 private:
  Content& content_;
  std::string file_;
  nlohmann::json object_;
  PropJitter jitter_;
};

// A field reader that meets a value the JSON library cannot convert fails like any other
// content error: with the file and the field.
template <class F>
auto ReadAsLoadError(F&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const nlohmann::json::exception& e) {
    throw LoadError(e.what());
  }
}

// The value must already be known to be an object, since only object iterators have keys.
void CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const char* what) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
    if (!ok) throw LoadError(std::string(what) + " has no field " + it.key());
  }
}

}  // namespace

// Invalid JSON comes out as LoadError, so callers need to catch only one type.
nlohmann::json ParseContentJson(const std::string& text) {
  // Building objects recurses once per level, so a file nested without end would take
  // the stack with it; no hand-made file comes near this.
  const auto bounded = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    // This LoadError is not one of the library's exceptions, so it passes the catch below and
    // keeps its own wording.
    if (depth > kMaxContentDepth)
      throw LoadError("nested deeper than " + std::to_string(kMaxContentDepth) + " levels");
    return true;
  };
  try {
    return nlohmann::json::parse(text, bounded);
  } catch (const nlohmann::json::exception& e) {
    // Parse errors, and numbers out of range (1e999) too.
    throw LoadError(std::string("not valid JSON: ") + e.what());
  }
}

Content::Content(std::filesystem::path root, const ComponentRegistry& registry)
    : root_(std::move(root)), registry_(registry) {}

// Works on the name alone and does not look at the disk. Whole path parts are compared, so
// "props/../a.json" is refused while "a..b.json" is allowed.
std::filesystem::path Content::Resolve(const std::string& file) const {
  const std::filesystem::path rel(file);
  if (file.empty() || rel.is_absolute()) throw LoadError("file name \"" + file + "\" must be relative to content/");
  for (const auto& part : rel)
    if (part == "..") throw LoadError("file name \"" + file + "\" must stay inside content/");
  return root_ / rel;
}

nlohmann::json Content::ReadJson(const std::string& file) const {
  const std::filesystem::path path = Resolve(file);
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) throw LoadError("cannot open " + path.string());
  return ParseContentJson(*text);
}

// Fills a local list and moves it into scenes_ only at the end, so a failed load leaves the
// previous list in place.
bool Content::LoadBuildList(std::string& error) {
  try {
    const nlohmann::json j = ReadJson("build.json");
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
      throw LoadError("expected {\"scenes\": [file, ...]}");
    std::vector<std::string> scenes;
    for (const auto& s : j["scenes"]) {
      if (!s.is_string()) throw LoadError("every scene entry must be a file name");
      scenes.push_back(s.get<std::string>());
    }
    scenes_ = std::move(scenes);
    return true;
  } catch (const LoadError& e) {
    error = LoadMessage("build list", "build.json", "", "", e.what());
    return false;
  }
}

// The name is the file name without folder or extension: "scenes/Level1.json" gives "Level1". An
// index outside the list gives an empty string.
std::string Content::SceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
  return std::filesystem::path(scenes_[buildIndex]).stem().string();
}

bool Content::BuildScene(int buildIndex, World& world, std::vector<std::unique_ptr<Object>>& roots,
                         std::string& error) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    error = "no scene " + std::to_string(buildIndex) + " in the build list";
    return false;
  }
  return BuildSceneFile(scenes_[buildIndex], world, roots, error);
}

// The callbacks hold this, so the context must not outlive the Content. They turn the error
// strings of the loading calls back into LoadError, which lets a failure in a nested file stop the
// outer file as well; the outer message then contains the inner one.
LoadContext Content::MakeContext(World* world, const std::string& file) {
  LoadContext ctx;
  ctx.world = world;
  ctx.registry = &registry_;
  ctx.file = file;
  ctx.loadTemplate = [this](const std::string& f) {
    std::string err;
    TemplateRef t = LoadTemplate(f, err);
    if (!t) throw LoadError(err);
    return t;
  };
  ctx.loadAsset = [this](const std::string& f, std::type_index type) {
    std::string err;
    auto a = LoadAssetOf(f, type, err);
    if (!a) throw LoadError(err);
    return a;
  };
  // Captures world and file by value because the callback lives on in the returned context. The
  // inline asset gets a context of its own, so reading it does not disturb the paths of the field
  // that holds it.
  ctx.loadInlineAsset = [this, world, file](const nlohmann::json& j, std::type_index type) {
    LoadContext inner = MakeContext(world, file);
    return LoadInlineAsset(j, type, inner);
  };
  return ctx;
}

// The caller's roots are replaced only on success; on failure they keep what they held.
bool Content::BuildSceneFile(const std::string& file, World& world, std::vector<std::unique_ptr<Object>>& roots,
                             std::string& error) {
  LoadContext ctx = MakeContext(&world, file);
  std::vector<std::unique_ptr<Object>> built;
  try {
    const nlohmann::json j = ReadJson(file);
    if (!j.is_object()) ThrowWrongType(j, "an object {\"objects\": [...]}");
    CheckKeys(j, {"objects", "generated"}, "a scene file");
    if (!j.contains("objects") || !j["objects"].is_array()) throw LoadError("expected \"objects\": [...]");
    for (const auto& o : j["objects"]) built.push_back(BuildObject(o, ctx, ""));
    std::vector<Object*> rootPtrs;
    for (auto& o : built) rootPtrs.push_back(o.get());
    // Runs after every root is built, so objects may refer to each other across roots and in
    // either direction.
    ctx.ResolveAll(rootPtrs);
  } catch (const LoadError& e) {
    error = LoadMessage("scene", file, ctx.objectPath, ctx.fieldPath, e.what());
    return false;  // `built` is freed here: nothing half-loaded is left
  }
  roots = std::move(built);
  return true;
}

// Works in a fixed order: name, template or empty object, own settings, jitter, field overrides,
// added components, children. Later steps build on earlier ones. The result may still have
// unresolved references, which the caller settles with ResolveAll.
std::unique_ptr<Object> Content::BuildObject(const nlohmann::json& j, LoadContext& ctx, const std::string& parentPath) {
  ctx.fieldPath.clear();
  if (!j.is_object()) {
    // This value has no name of its own yet, so the error is placed at its parent.
    ctx.objectPath = parentPath;
    ThrowWrongType(j, "an object description");
  }
  std::string name = "Object";
  if (j.contains("name")) {
    if (!j["name"].is_string()) {
      ctx.objectPath = parentPath;
      ctx.fieldPath = "name";
      ThrowWrongType(j["name"], "a string");
    }
    name = j["name"].get<std::string>();
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  ctx.objectPath = path;

  std::unique_ptr<Object> object;
  PropJitter jitter;
  if (j.contains("template")) {
    // An instance may set fields of its template's components, vary by its name, and
    // add components and children to what its template has.
    CheckKeys(j, {"template", "name", "tag", "active", "position", "rotation", "yaw", "scale", "jitter", "fields",
                  "components", "children"},
              "a template instance");
    ctx.fieldPath = "template";
    if (!j["template"].is_string()) ThrowWrongType(j["template"], "a template file name");
    TemplateRef tmpl = ctx.loadTemplate(j["template"].get<std::string>());
    std::string err;
    // The template is built in full first, so everything below changes a finished copy and leaves
    // the template itself untouched.
    object = tmpl->Build(*ctx.world, err);
    if (!object) throw LoadError(err);
    // Jitter belongs to templates read from files; an object from another kind of template starts
    // with the default.
    if (const auto* file = dynamic_cast<const FileTemplate*>(tmpl.get())) jitter = file->Jitter();
    // An instance without a name takes the name of the template's root object.
    if (!j.contains("name")) {
      name = object->name;
      ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    }
  } else {
    CheckKeys(j, {"name", "tag", "active", "position", "rotation", "yaw", "scale", "components", "children"},
              "an object");
    object = std::make_unique<Object>();
  }
  object->name = name;

  // Records the key even when it is absent, so that a throw in the block that follows already
  // names the right field.
  auto field = [&](const char* key) -> const nlohmann::json* {
    ctx.fieldPath = key;
    return j.contains(key) ? &j[key] : nullptr;
  };
  if (auto* v = field("tag")) {
    if (!v->is_string()) ThrowWrongType(*v, "a string");
    object->tag = v->get<std::string>();
  }
  if (auto* v = field("active")) {
    if (!v->is_boolean()) ThrowWrongType(*v, "true or false");
    object->SetActive(v->get<bool>());
  }
  // The transform settings replace what the template had, except yaw, which is added to it.
  if (auto* v = field("position")) {
    glm::vec3 p;
    ReadFloats(*v, &p[0], 3);
    object->SetLocalPosition(p);
  }
  if (auto* v = field("rotation")) {
    glm::vec3 e;
    ReadFloats(*v, &e[0], 3);
    object->SetLocalEulerAngles(e);
  }
  if (auto* v = field("yaw")) {
    if (j.contains("rotation")) throw LoadError("give either yaw or rotation, not both");
    if (!v->is_number()) ThrowWrongType(*v, "a number of degrees");
    // The yaw stands on the left, so it is applied after the rotation already there: a template
    // that leans keeps its lean and is turned as a whole about the parent's vertical axis.
    object->SetLocalRotation(glm::angleAxis(glm::radians(v->get<float>()), glm::vec3(0, 1, 0)) *
                             object->LocalRotation());
  }
  if (auto* v = field("scale")) {
    glm::vec3 s;
    if (v->is_number()) s = glm::vec3(v->get<float>());  // one number: the same size on every axis
    else ReadFloats(*v, &s[0], 3);
    object->SetLocalScale(s);
  }
  // The instance's jitter is combined with its template's. A plain object cannot have this key, as
  // CheckKeys has refused it above.
  if (auto* v = field("jitter")) jitter = jitter.With(ReadJitter(*v, ctx.fieldPath));
  // Comes after the transform is set, and is told whether the instance gave its own rotation or
  // scale.
  ApplyJitter(*object, jitter, name, j.contains("yaw") || j.contains("rotation"), j.contains("scale"));
  // Done before the added components are attached, so overrides can reach only what the template
  // itself brought.
  if (auto* v = field("fields")) OverrideFields(*object, *v, ctx);
  if (auto* v = field("components")) {
    if (!v->is_array()) ThrowWrongType(*v, "a list of components");
    for (std::size_t i = 0; i < v->size(); ++i) {
      ctx.objectPath = path;
      ReadComponent(*object, (*v)[i], ctx, i);
    }
  }
  // Reading goes on with this object's own path, to which each child appends its name.
  ctx.objectPath = path;
  if (auto* v = field("children")) {
    if (!v->is_array()) ThrowWrongType(*v, "a list of objects");
    // A placed prop's look and path come from its name, so a copied line that keeps
    // the name would silently be the same prop twice.
    std::set<std::string> instances;
    for (const auto& child : *v) {
      std::unique_ptr<Object> built = BuildObject(child, ctx, path);
      // Only template instances directly under this parent are compared; plain objects may share a
      // name. The built name is used, so two unnamed instances of one template clash as well.
      if (child.is_object() && child.contains("template") && !instances.insert(built->name).second) {
        ctx.fieldPath = "name";
        throw LoadError("a second instance named " + built->name + " beside another: give each its own name");
      }
      object->AddChildDetached(std::move(built));
    }
  }
  // The children left their own paths in the context, so this object's path is put back for
  // whoever reads next.
  ctx.objectPath = path;
  ctx.fieldPath.clear();
  return object;
}

// Until the type is known, errors are placed by index, such as "components[2]"; after that by type
// name, such as "Button.onClick".
void Content::ReadComponent(Object& object, const nlohmann::json& j, LoadContext& ctx, std::size_t index) {
  const std::string at = "components[" + std::to_string(index) + "]";
  ctx.fieldPath = at;
  if (!j.is_object()) ThrowWrongType(j, "a component {\"type\": ...}");
  if (!j.contains("type") || !j["type"].is_string()) throw LoadError("a component needs \"type\"");
  const std::string typeName = j["type"].get<std::string>();
  const ComponentTypeInfo* type = registry_.Find(typeName);
  if (!type) {
    ctx.fieldPath = at + ".type";
    throw LoadError("unknown component type " + typeName);
  }
  std::unique_ptr<Component> component = type->create();
  // The fields are filled before the component is attached, so a failed read never leaves a
  // half-read component on the object. Deferred references keep addresses inside the component,
  // which stay valid because only the owning pointer is moved.
  ReadFields(*component, *type, j, ctx, typeName);
  object.AttachComponent(std::move(component));
  ctx.fieldPath.clear();
}

// Sets only the fields that are named; the rest keep their defaults or, for an override, the
// template's values. The library's objects iterate in sorted key order, so a field's reader cannot
// count on the order written in the file.
void Content::ReadFields(Component& component, const ComponentTypeInfo& type, const nlohmann::json& j,
                         LoadContext& ctx, const std::string& fieldPrefix) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type") continue;
    ctx.fieldPath = fieldPrefix + "." + it.key();
    const FieldInfo* f = type.FindField(it.key());
    if (!f) throw LoadError(type.name + " has no field " + it.key());
    // Conversion errors of the JSON library become LoadError here, while ctx.fieldPath still names
    // the field.
    ReadAsLoadError([&] { f->read(component, it.value(), ctx); });
  }
}

// References in an override are deferred in the enclosing file's context. They therefore resolve
// against that file's objects and not just within the template.
void Content::OverrideFields(Object& instance, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) ThrowWrongType(j, "an object {\"[child path/]Component\": {field: value, ...}}");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    ctx.fieldPath = "fields." + key;
    // The last slash separates the component: "Arm/Hand/Light" means component Light on child
    // "Arm/Hand", while "Light" alone means the instance's own root.
    const std::size_t slash = key.rfind('/');
    const std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
    const std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
    Object* target = childPath.empty() ? &instance : instance.Find(childPath);
    if (!target) throw LoadError("the template has no child " + childPath);
    const ComponentTypeInfo* type = registry_.Find(typeName);
    if (!type) throw LoadError("unknown component type " + typeName);
    Component* component = type->findOn(*target);
    if (!component)
      throw LoadError("the template has no component " + typeName + (childPath.empty() ? "" : " on " + childPath));
    if (!it.value().is_object()) ThrowWrongType(it.value(), "an object of fields");
    if (it.value().contains("type")) {
      ctx.fieldPath += ".type";
      throw LoadError("the key names the component; its fields need no \"type\"");
    }
    ReadFields(*component, *type, it.value(), ctx, "fields." + key);
  }
  ctx.fieldPath.clear();
}

// Returns the one shared template for a file, or null with error set. Failures are not cached, so
// asking again reads the file again.
TemplateRef Content::LoadTemplate(const std::string& file, std::string& error) {
  if (auto it = templates_.find(file); it != templates_.end()) return it->second;
  // Catches loops through other files too. If A uses B and B uses A, the trial build of A loads B,
  // whose trial build asks for A while A is still on this list.
  if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), file) != loadingTemplates_.end()) {
    error = LoadMessage("template", file, "", "", "the template contains itself");
    return nullptr;
  }
  try {
    const nlohmann::json j = ReadJson(file);
    if (!j.is_object() || !j.contains("object")) throw LoadError("expected {\"object\": {...}}");
    CheckKeys(j, {"object", "jitter", "generated"}, "a template file");
    PropJitter jitter;
    if (j.contains("jitter")) {
      std::string fieldPath = "jitter";
      // Caught separately because the outer catch has no field path to put in its message.
      try {
        jitter = ReadJitter(j["jitter"], fieldPath);
      } catch (const LoadError& e) {
        error = LoadMessage("template", file, "", fieldPath, e.what());
        return nullptr;
      }
    }
    auto tmpl = std::make_shared<FileTemplate>(*this, file, j["object"], jitter);
    // Build once now so that a broken template is reported when it is first named.
    loadingTemplates_.push_back(file);
    // The trial copy needs a world to be built in. It is declared before the copy, so the copy is
    // destroyed first.
    World scratch;
    std::string err;
    std::unique_ptr<Object> probe = tmpl->Build(scratch, err);
    loadingTemplates_.pop_back();
    if (!probe) {
      // Build has already put the file, object and field into this message, so it is passed on as
      // it stands.
      error = err;
      return nullptr;
    }
    // Stored only after the trial build succeeded, so a cache hit has already been built once
    // without error.
    templates_[file] = tmpl;
    return tmpl;
  } catch (const LoadError& e) {
    // Does nothing when the failure came before the name was added, as with a file that cannot be
    // read.
    loadingTemplates_.erase(std::remove(loadingTemplates_.begin(), loadingTemplates_.end(), file),
                            loadingTemplates_.end());
    error = LoadMessage("template", file, "", "", e.what());
    return nullptr;
  }
}

// The type named in the JSON must be exactly the one the field asks for; a related type does not
// count.
std::shared_ptr<const void> Content::LoadInlineAsset(const nlohmann::json& j, std::type_index type, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    throw LoadError("an asset needs {\"type\": name, \"fields\": {...}}");
  CheckKeys(j, {"type", "fields", "generated"}, "an asset");
  const AssetTypeInfo* info = registry_.FindAsset(j["type"].get<std::string>());
  if (!info) throw LoadError("unknown asset type " + j["type"].get<std::string>());
  // May be null when the requested type is not registered, in which case the message falls back on
  // the compiler's name for it.
  const AssetTypeInfo* wanted = registry_.FindAsset(type);
  if (info->type != type)
    throw LoadError("expected an asset of type " + (wanted ? wanted->name : std::string(type.name())) + ", found " +
                    info->name);
  // Lets an asset without "fields" go through the same loader as an empty one. It is static so
  // that a reference to it can be passed on.
  static const nlohmann::json kEmpty = nlohmann::json::object();
  return ReadAsLoadError([&] { return info->load(j.contains("fields") ? j["fields"] : kEmpty, ctx); });
}

// Everyone who names the same file gets the same object, which is why it is handed out as const.
std::shared_ptr<const void> Content::LoadAssetOf(const std::string& file, std::type_index type, std::string& error) {
  if (auto it = assets_.find(file); it != assets_.end()) {
    // The cast back from void relies on this comparison, since the pointer itself no longer
    // carries its type.
    if (it->second.type == type) return it->second.asset;
    const AssetTypeInfo* wanted = registry_.FindAsset(type);
    const AssetTypeInfo* found = registry_.FindAsset(it->second.type);
    error = LoadMessage("asset", file, "", "",
                        "expected an asset of type " + (wanted ? wanted->name : std::string(type.name())) +
                            ", found " + (found ? found->name : std::string("another type")));
    return nullptr;
  }
  // An asset file belongs to no world, so its context has none. It can still name templates,
  // because LoadTemplate brings its own world for the trial build.
  LoadContext ctx = MakeContext(nullptr, file);
  try {
    const nlohmann::json j = ReadJson(file);
    auto asset = LoadInlineAsset(j, type, ctx);
    // The requested type can be stored as the asset's type because LoadInlineAsset has refused any
    // other.
    assets_.insert_or_assign(file, CachedAsset{type, asset});
    return asset;
  } catch (const LoadError& e) {
    error = LoadMessage("asset", file, "", ctx.fieldPath, e.what());
    return nullptr;
  }
}

}  // namespace jp
