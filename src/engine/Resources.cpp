#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ResourcesRow.h"
#include "engine/SpriteLook.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace {

const char* const kTextExtensions[] = {"txt", "json", "csv", "bytes", "xml"};

struct SpriteEntry {
    float w = 0, h = 0;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border = Vector4::zero();
    std::string texture;
    std::shared_ptr<const SpriteLook> look;
};

struct ClipEntry {
    float length = 0;
    int channels = 2;
    int frequency = 44100;
    SoundRecipe sound;
};

struct State {
    std::map<std::string, std::shared_ptr<Asset>> registered;
    std::map<std::string, Resources::Provider> providers;
    std::map<std::string, std::shared_ptr<Asset>> disk_cache;
    // Paths the assets folder was found not to hold: asked again, they are not looked for on disk again.
    std::set<std::string> disk_misses;
    // The names in each folder of Resources/ looked in so far (by the folder's path under it): a new path is
    // matched against its folder's names, not tried on disk once per text extension. The assets folder is
    // not written while the game runs; the listings go with the tables.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> folders;
    std::map<std::string, int> load_counts;
    std::vector<std::shared_ptr<ResourceRequest>> pending;
    bool pump_registered = false;

    bool tables_read = false;
    std::string tables_assets;
    // Sprite rows read so far, and where each row not yet read lies in the kept table text.
    std::map<std::string, SpriteEntry> sprites;
    std::string sprite_text;
    std::map<std::string, std::pair<size_t, size_t>> sprite_spans;
    PlainDocument row_reader;  // its pool is reused row after row
    std::map<std::string, ClipEntry> clips;
};

State& R() {
    static State state = [] {
        Engine::AddResetHook([] {
            State& st = R();
            st.pending.clear();
            st.disk_cache.clear();
            st.disk_misses.clear();
            st.folders.clear();
            st.load_counts.clear();
            st.tables_read = false;
            st.sprites.clear();
            st.sprite_spans.clear();
            st.sprite_text.clear();
            st.clips.clear();
        });
        return State();
    }();
    return state;
}

std::string ResourcesDir() {
    return Application::assetsPath() + "/Resources";
}

bool SafePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The tables are looked up by key, never walked in file order, and a kept-order object of hundreds of
// keys costs a linear search and a copy of every entry as it grows: they are read into sorted objects.
using TableJson = nlohmann::json;

// The sprite table is large and a run shows a small part of it: its rows are only located at start (where
// each row's value lies in the text) and each is parsed when its sprite is first loaded. The scan checks the
// table's shape (one object of string keys, strings closed, brackets matched); a row whose value does not
// parse is logged when it is first loaded and gives no sprite.
class TableIndex {
public:
    explicit TableIndex(std::string_view text) : t_(text) {}

    bool Read(std::map<std::string, std::pair<size_t, size_t>>& out) {
        Space();
        if (!Eat('{')) return false;
        Space();
        if (Eat('}')) return End();
        for (;;) {
            std::string key;
            if (!Key(key)) return false;
            Space();
            if (!Eat(':')) return false;
            Space();
            const size_t start = i_;
            if (!SkipValue()) return false;
            out[std::move(key)] = {start, i_ - start};
            Space();
            if (Eat(',')) {
                Space();
                continue;
            }
            if (Eat('}')) return End();
            return false;
        }
    }

private:
    bool End() {
        Space();
        return i_ == t_.size();
    }
    void Space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    }
    bool Eat(char c) {
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // Past a closed string starting at the quote; whether it held an escape.
    bool SkipString(bool& escaped) {
        escaped = false;
        if (!Eat('"')) return false;
        while (i_ < t_.size()) {
            const char c = t_[i_++];
            if (c == '"') return true;
            if (c == '\\') {
                escaped = true;
                if (i_ >= t_.size()) return false;
                ++i_;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
        }
        return false;
    }
    bool Key(std::string& key) {
        const size_t start = i_;
        bool escaped = false;
        if (!SkipString(escaped)) return false;
        if (!escaped) {
            key.assign(t_.substr(start + 1, i_ - start - 2));
            return true;
        }
        try {
            key = TableJson::parse(t_.substr(start, i_ - start)).get<std::string>();
        } catch (const TableJson::exception&) {
            return false;
        }
        return true;
    }
    bool SkipValue() {
        int depth = 0;
        const size_t start = i_;
        while (i_ < t_.size()) {
            const char c = t_[i_];
            if (c == '"') {
                bool escaped = false;
                if (!SkipString(escaped)) return false;
            } else if (c == '{' || c == '[') {
                ++depth;
                ++i_;
            } else if (c == '}' || c == ']') {
                if (depth == 0) break;
                --depth;
                ++i_;
            } else if (c == ',' && depth == 0) {
                break;
            } else {
                ++i_;
            }
            if (depth == 0 && i_ > start && (c == '"' || c == '}' || c == ']')) break;
        }
        if (depth != 0) return false;
        // A bare number or word runs to the next separator; trailing blanks are not part of it.
        size_t end = i_;
        while (end > start && (t_[end - 1] == ' ' || t_[end - 1] == '\n' || t_[end - 1] == '\r' || t_[end - 1] == '\t'))
            --end;
        if (end == start) return false;
        i_ = end;
        return true;
    }

    std::string_view t_;
    size_t i_ = 0;
};

bool ReadTable(const std::string& file, TableJson& out) {
    if (!File::Exists(file)) return false;
    std::string text, error;
    if (!File::ReadAllText(file, text)) return false;
    try {
        out = TableJson::parse(text.begin(), text.end());
    } catch (const TableJson::exception& e) {
        error = e.what();
        out = TableJson();
    }
    if (!error.empty() || !out.is_object()) {
        Debug::LogError("Resources: unreadable table " + file + (error.empty() ? "" : ": " + error));
        return false;
    }
    return true;
}

template <class Json>
float Number(const Json& v, float fallback) {
    return v.is_number() ? v.template get<float>() : fallback;
}

void ReadTables(State& s) {
    // Asked on every load: the folder's whole path is only made when it changed.
    std::string assets = Application::assetsPath();
    if (s.tables_read && s.tables_assets == assets) return;
    std::string dir = assets + "/Resources";
    s.tables_assets = std::move(assets);
    if (s.tables_read) {  // the assets folder changed
        s.disk_cache.clear();
        s.disk_misses.clear();
        s.folders.clear();
    }
    s.tables_read = true;
    s.sprites.clear();
    s.clips.clear();

    s.sprite_spans.clear();
    s.sprite_text.clear();
    const std::string spriteFile = dir + "/sprites.json";
    if (File::Exists(spriteFile) && File::ReadAllText(spriteFile, s.sprite_text) &&
        !TableIndex(s.sprite_text).Read(s.sprite_spans)) {
        s.sprite_spans.clear();
        s.sprite_text.clear();
        Debug::LogError("Resources: unreadable table " + spriteFile);
    }
    TableJson table;
    if (ReadTable(dir + "/audio.json", table)) {
        for (auto& [path, v] : table.items()) {
            ClipEntry e;
            if (v.is_number()) {
                e.length = v.get<float>();
            } else if (v.is_object()) {
                if (v.contains("length")) e.length = Number(v["length"], 0);
                if (v.contains("channels")) e.channels = static_cast<int>(Number(v["channels"], 2));
                if (v.contains("frequency")) e.frequency = static_cast<int>(Number(v["frequency"], 44100));
                if (auto r = v.find("synth"); r != v.end()) {
                    std::string error;
                    if (!SoundRecipe::Parse(JsonValue(*r), e.sound, error))
                        Debug::LogError("Resources: clip " + path + ": " + error);
                }
            } else {
                continue;
            }
            s.clips[path] = e;
        }
    }
}

std::shared_ptr<const SpriteLook> LookOf(const JsonValue& draw, std::string& error) {
    return SpriteLook::Parse(draw, error);
}
std::shared_ptr<const SpriteLook> LookOf(const PlainValue& draw, std::string& error) {
    return SpriteLook::ParsePlain(draw, error);
}

// A row as either document holds it (the library's, in kept order, or the quick reader's).
template <class Value>
SpriteEntry MakeSprite(const std::string& path, const Value& v) {
    using rows::AsFloat;
    using rows::AsText;
    using rows::Member;
    auto number = [](const Value* n, float fallback) { return n->is_number() ? AsFloat(*n) : fallback; };
    SpriteEntry e;
    e.texture = path;
    if (!v.is_object()) return e;
    if (const Value* w = Member(v, "w")) e.w = number(w, 0);
    if (const Value* h = Member(v, "h")) e.h = number(h, 0);
    if (const Value* p = Member(v, "pivot"); p && p->is_array() && p->size() == 2)
        e.pivot = {number(&(*p)[0], 0.5f), number(&(*p)[1], 0.5f)};
    if (const Value* b = Member(v, "border"); b && b->is_array() && b->size() == 4)
        e.border = {number(&(*b)[0], 0), number(&(*b)[1], 0), number(&(*b)[2], 0), number(&(*b)[3], 0)};
    if (const Value* t = Member(v, "texture"); t && t->is_string()) e.texture = std::string(AsText(*t));
    if (const Value* d = Member(v, "draw")) {
        std::string error;
        e.look = LookOf(*d, error);
        if (!e.look) Debug::LogError("Resources: sprite " + path + ": " + error);
    }
    return e;
}

// The sprite table's row of `path`, parsed the first time it is asked for; null when the table has none.
// A plain row goes through the quick reader; any other through the library.
const SpriteEntry* FindSprite(State& s, const std::string& path) {
    if (auto it = s.sprites.find(path); it != s.sprites.end()) return &it->second;
    auto span = s.sprite_spans.find(path);
    if (span == s.sprite_spans.end()) return nullptr;
    const auto [start, length] = span->second;
    s.sprite_spans.erase(span);
    const std::string_view row = std::string_view(s.sprite_text).substr(start, length);
    if (s.row_reader.Read(row))
        return &s.sprites.emplace(path, MakeSprite(path, s.row_reader.root())).first->second;
    JsonValue value;
    try {
        value = JsonValue::parse(row);
    } catch (const JsonValue::exception& e) {
        Debug::LogError("Resources: sprite " + path + ": unreadable row: " + e.what());
        return nullptr;
    }
    return &s.sprites.emplace(path, MakeSprite(path, value)).first->second;
}

// The names in the folder `folder` (a path under Resources/, "" for Resources/ itself), listed once.
const std::set<std::string, std::less<>>& FolderNames(State& s, const std::string& folder) {
    if (auto it = s.folders.find(folder); it != s.folders.end()) return it->second;
    std::set<std::string, std::less<>> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ResourcesDir() + "/" + folder, ec), end; !ec && it != end;
         it.increment(ec))
        names.insert(it->path().filename().string());
    return s.folders.emplace(folder, std::move(names)).first->second;
}

std::shared_ptr<Asset> LoadFromDisk(State& s, const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = LastSegment(path);
    const auto& names = FolderNames(s, slash == std::string::npos ? std::string() : path.substr(0, slash));
    for (const char* ext : kTextExtensions) {
        const std::string file = name + "." + ext;
        if (!names.count(file)) continue;
        std::string content;
        if (File::ReadAllText(ResourcesDir() + "/" + path + "." + ext, content))
            return std::make_shared<TextAsset>(name, content);
    }
    if (const SpriteEntry* found = FindSprite(s, path)) {
        const SpriteEntry& e = *found;
        auto sprite =
            std::make_shared<Sprite>(LastSegment(path), e.texture, Rect(0, 0, e.w, e.h), e.pivot, e.border);
        sprite->SetLook(e.look);
        return sprite;
    }
    if (auto it = s.clips.find(path); it != s.clips.end()) {
        auto clip = std::make_shared<AudioClip>(LastSegment(path), it->second.length, it->second.channels,
                                                it->second.frequency);
        clip->SetSound(it->second.sound);
        return clip;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- assets

std::string TextAsset::text() const {
    if (content_.size() >= 3 && content_.compare(0, 3, "\xEF\xBB\xBF") == 0) return content_.substr(3);
    return content_;
}

GameObject* GameObjectTemplate::MakeRoot(const std::string& name) const {
    return make_root_ ? make_root_(name) : GameObject::Create(name, nullptr);
}

Texture2D::Texture2D(int width, int height, std::string name) : Asset(std::move(name)) {
    Reinitialize(width, height);
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, const Color32& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot) {
    std::string name = texture ? texture->name() : std::string();
    auto sprite = std::make_shared<Sprite>(name, name, rect, pivot);
    sprite->texture_ = std::move(texture);
    return sprite;
}

// ---------------------------------------------------------------- registry

void Resources::Register(const std::string& path, std::shared_ptr<Asset> asset) {
    if (!asset) {
        Unregister(path);
        return;
    }
    State& s = R();
    // What is registered wins over a file of the same path read before.
    s.disk_cache.erase(path);
    s.registered[path] = std::move(asset);
}

void Resources::Unregister(const std::string& path) {
    R().registered.erase(path);
}

void Resources::RegisterProvider(const std::string& prefix, Provider provider) {
    if (provider)
        R().providers[prefix] = std::move(provider);
    else
        R().providers.erase(prefix);
}

// ---------------------------------------------------------------- loading

std::shared_ptr<Asset> Resources::Load(const std::string& path) {
    State& s = R();
    if (!SafePath(path)) {
        Debug::LogWarning("Resources: refused path \"" + path + "\"");
        return nullptr;
    }
    ReadTables(s);
    if (auto it = s.disk_cache.find(path); it != s.disk_cache.end()) return it->second;
    ++s.load_counts[path];

    if (auto it = s.registered.find(path); it != s.registered.end()) return it->second;

    // Longest matching prefix first: the map is ordered, so walk it backwards.
    for (auto it = s.providers.rbegin(); it != s.providers.rend(); ++it) {
        if (path.compare(0, it->first.size(), it->first) != 0) continue;
        Provider provider = it->second;  // the provider may register others
        std::shared_ptr<Asset> asset;
        Engine::Guard("resource provider", [&] { asset = provider(path); });
        if (asset) return asset;
        break;
    }

    if (s.disk_misses.count(path)) return nullptr;
    auto asset = LoadFromDisk(s, path);
    if (asset)
        s.disk_cache[path] = asset;
    else
        s.disk_misses.insert(path);
    return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path) {
    return LoadAsyncWhere(path, nullptr);
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncWhere(const std::string& path,
                                                           std::function<bool(const Asset&)> accepts) {
    State& s = R();
    if (!s.pump_registered) {
        s.pump_registered = true;
        Engine::AddSystem(SystemPhase::Early, [] { Pump(); });
    }
    auto request = std::make_shared<ResourceRequest>();
    request->path_ = path;
    request->frame_ = Time::frameCount();
    request->accepts_ = std::move(accepts);
    s.pending.push_back(request);
    return request;
}

size_t Resources::ReadAhead(size_t rows) {
    State& s = R();
    // Called on every frame of the screens that read ahead: once the table is read, nothing to do.
    if (s.tables_read && s.sprite_spans.empty()) return 0;
    ReadTables(s);
    for (; rows > 0 && !s.sprite_spans.empty(); --rows) {
        const std::string path = s.sprite_spans.begin()->first;
        FindSprite(s, path);
    }
    return s.sprite_spans.size();
}

void Resources::Pump() {
    State& s = R();
    int frame = Time::frameCount();
    std::vector<std::shared_ptr<ResourceRequest>> due;
    std::erase_if(s.pending, [&](const std::shared_ptr<ResourceRequest>& r) {
        if (r->frame_ >= frame) return false;
        due.push_back(r);
        return true;
    });
    for (auto& r : due) {
        auto asset = Load(r->path_);
        if (asset && r->accepts_ && !r->accepts_(*asset)) asset = nullptr;
        r->asset_ = std::move(asset);
        r->done_ = true;
    }
}

void Resources::UnloadUnusedAssets() {
    std::erase_if(R().disk_cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}

int Resources::LoadCount(const std::string& path) {
    auto& counts = R().load_counts;
    auto it = counts.find(path);
    return it == counts.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- instantiation

namespace {

GameObject* Build(const GameObjectTemplate& original, Transform* parent, bool worldPositionStays,
                  const Vector3* position, const Quaternion* rotation) {
    GameObject* root = original.MakeRoot(original.name() + "(Clone)");
    bool failed = false;
    {
        Engine::ConstructionScope scope(root);
        try {
            if (original.factory()) original.factory()(root);
            if (parent) root->transform()->SetParent(parent, worldPositionStays);
            if (position) root->transform()->SetPosition(*position);
            if (rotation) root->transform()->SetRotation(*rotation);
        } catch (const std::exception& e) {
            Debug::LogError("Instantiate " + original.name() + " failed: " + e.what());
            failed = true;
        } catch (...) {
            Debug::LogError("Instantiate " + original.name() + " failed: unknown exception");
            failed = true;
        }
        // Destroy is deferred and marks the tree dead at once, so the scope does not wake it.
        if (failed) Object::Destroy(root);
    }
    return failed ? nullptr : root;
}

const GameObjectTemplate* AsTemplate(const std::shared_ptr<Asset>& original) {
    if (!original) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    auto* t = dynamic_cast<const GameObjectTemplate*>(original.get());
    if (!t) Debug::LogError("Instantiate: \"" + original->name() + "\" is not a scene object template");
    return t;
}

}  // namespace

GameObject* Instantiate(const GameObjectTemplate& original, Transform* parent, bool worldPositionStays) {
    return Build(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObjectTemplate& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return Build(original, parent, false, &position, &rotation);
}

GameObject* Instantiate(const std::shared_ptr<Asset>& original, Transform* parent, bool worldPositionStays) {
    const GameObjectTemplate* t = AsTemplate(original);
    return t ? Build(*t, parent, worldPositionStays, nullptr, nullptr) : nullptr;
}

GameObject* Instantiate(const std::shared_ptr<Asset>& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    const GameObjectTemplate* t = AsTemplate(original);
    return t ? Build(*t, parent, false, &position, &rotation) : nullptr;
}

}  // namespace engine
