#pragma once
// Assets addressed by a resource path: a text without extension such as "UIWindow/HomeWindow",
// "json/login", "levels/level_12" or "icon/801".
//
// Where Load finds the asset of a path (the first source that has one wins):
//  1. an asset registered under exactly that path (Register, RegisterTemplate);
//  2. the provider with the longest prefix that begins the path, when it returns an asset;
//  3. a text file "<assetsPath>/Resources/<path>.<ext>", ext tried in the order txt, json, csv, bytes, xml
//     (a TextAsset named after the file);
//  4. a row of the sprite table "<assetsPath>/Resources/sprites.json" (a Sprite with its size, pivot,
//     border, texture name and the look it is drawn with; the rows are described in SpriteLook.h);
//  5. a row of the clip table "<assetsPath>/Resources/audio.json" (an AudioClip with its length, channels,
//     frequency and the recipe of its sound; the rows are described in SoundRecipe.h).
// Assets of sources 3 to 5 ("disk assets") are cached: while anyone holds one, every load of its path gives
// the same object; UnloadUnusedAssets drops those nobody else holds. The tables are read at first need and
// again after the assets folder changed or the engine was reset.
//
// A path that is empty, absolute, holds a ".." segment, a backslash or a NUL character gives none (and a
// warning): resources never come from outside the Resources folder.
//
// Asynchronous loads complete in the Early phase of a later frame than the one they were asked in; the asset
// is looked up at completion. Engine::Reset drops pending requests (they never complete), the disk cache,
// the tables and the load counters; registrations and providers stay. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/SoundRecipe.h"

namespace engine {

class GameObject;
class Transform;
struct SpriteLook;

// Base of everything Resources hands out. A null pointer stands for "no asset".
class Asset {
public:
    explicit Asset(std::string name = "") : name_(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

private:
    std::string name_;
};

// A text resource; bytes() is the file's content as read, text() the same without a leading UTF-8
// byte-order mark.
class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string content) : Asset(std::move(name)), content_(std::move(content)) {}
    std::string text() const;
    const std::string& bytes() const { return content_; }

private:
    std::string content_;
};

// A template of a scene object tree ("prefab"): a factory that fills a freshly made root object.
class GameObjectTemplate : public Asset {
public:
    using Factory = std::function<void(GameObject* root)>;
    // Makes the bare root object (as a scene root) with the given name.
    using RootMaker = std::function<GameObject*(const std::string& name)>;

    GameObjectTemplate(std::string name, Factory factory, RootMaker makeRoot = nullptr)
        : Asset(std::move(name)), factory_(std::move(factory)), make_root_(std::move(makeRoot)) {}

    const Factory& factory() const { return factory_; }
    GameObject* MakeRoot(const std::string& name) const;

private:
    Factory factory_;
    RootMaker make_root_;
};

enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

// A picture in memory: RGBA8, 4 bytes a pixel, rows from the bottom up (pixel (0, 0) is the bottom left).
class Texture2D : public Asset {
public:
    Texture2D(int width, int height, std::string name = "");

    int width() const { return width_; }
    int height() const { return height_; }
    TextureWrapMode wrapMode() const { return wrap_mode_; }
    void SetWrapMode(TextureWrapMode mode) { wrap_mode_ = mode; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    // Coordinates outside the picture are clamped to its edge; an empty picture reads as clear.
    Color32 GetPixel(int x, int y) const;
    // Outside the picture: ignored.
    void SetPixel(int x, int y, const Color32& color);
    // New size, every pixel clear. Negative sizes count as 0.
    void Reinitialize(int width, int height);
    // Nothing to upload in this build; kept so callers read like the engine's own code.
    void Apply() {}

private:
    int width_ = 0;
    int height_ = 0;
    TextureWrapMode wrap_mode_ = TextureWrapMode::Repeat;
    std::vector<uint8_t> pixels_;
};

// A rectangle of a texture. The pivot is normalised (0..1 of the rect, (0.5, 0.5) the centre); the border
// is left, bottom, right, top in pixels.
class Sprite : public Asset {
public:
    Sprite(std::string name, std::string textureName, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           Vector4 border = Vector4::zero())
        : Asset(std::move(name)),
          texture_name_(std::move(textureName)),
          rect_(rect),
          pivot_(pivot),
          border_(border) {}

    // A sprite over a rect of a texture held in memory (a downloaded picture); named after the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f});

    const std::string& textureName() const { return texture_name_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    float width() const { return rect_.width; }
    float height() const { return rect_.height; }
    const Vector2& pivot() const { return pivot_; }
    const Vector4& border() const { return border_; }
    // How the software renderer paints the sprite when it has no texture (its table row's "draw"); null
    // draws a plain panel.
    const std::shared_ptr<const SpriteLook>& look() const { return look_; }
    void SetLook(std::shared_ptr<const SpriteLook> look) { look_ = std::move(look); }

private:
    std::string texture_name_;
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<const SpriteLook> look_;
    Rect rect_;
    Vector2 pivot_;
    Vector4 border_;
};

class AudioClip : public Asset {
public:
    AudioClip(std::string name, float length, int channels = 2, int frequency = 44100)
        : Asset(std::move(name)), length_(length), channels_(channels), frequency_(frequency) {}

    float length() const { return length_; }  // seconds
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // samples per second
    // How the desktop synthesiser makes the clip's sound (its table row's "synth").
    const SoundRecipe& sound() const { return sound_; }
    void SetSound(const SoundRecipe& sound) { sound_ = sound; }

private:
    float length_;
    int channels_;
    int frequency_;
    SoundRecipe sound_;
};

// A typed data record (the build settings "ProjectSetting", the level records "levels/level_<n>").
class DataAsset : public Asset {
public:
    using Asset::Asset;
};

template <class T>
class TypedAsset : public DataAsset {
public:
    explicit TypedAsset(std::string name = "", T v = T{}) : DataAsset(std::move(name)), value(std::move(v)) {}
    T value;
};

// An asynchronous load, as returned by Resources::LoadAsync. Usable with `co_await WaitFor(request)`.
class ResourceRequest {
public:
    bool isDone() const { return done_; }
    // Null until done, and when there is no asset (of the asked type) at the path.
    const std::shared_ptr<Asset>& asset() const { return asset_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    const std::string& path() const { return path_; }

private:
    friend class Resources;
    std::string path_;
    int frame_ = 0;
    std::function<bool(const Asset&)> accepts_;
    bool done_ = false;
    std::shared_ptr<Asset> asset_;
};

class Resources {
public:
    using Provider = std::function<std::shared_ptr<Asset>(const std::string& path)>;

    // Replaces what was registered under the path; a null asset removes the registration.
    static void Register(const std::string& path, std::shared_ptr<Asset> asset);
    // A template whose root is made with the transform type TTransform (a rect transform for UI windows).
    template <class TTransform = Transform>
    static void RegisterTemplate(const std::string& path, const std::string& name,
                                 GameObjectTemplate::Factory factory);
    static void Unregister(const std::string& path);
    // Makes the assets of every path beginning with `prefix` on demand (e.g. "levels/level_"). Replaces a
    // provider of the same prefix; a null function removes it.
    static void RegisterProvider(const std::string& prefix, Provider provider);

    // The asset at the path, or null.
    static std::shared_ptr<Asset> Load(const std::string& path);
    // The asset at the path when it is a T, else null.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }

    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path) {
        return LoadAsyncWhere(path, [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; });
    }

    // Drops the cached disk assets nobody else holds.
    static void UnloadUnusedAssets();

    // How many loads of the path went to the sources (everything but a hit in the disk cache), whether they
    // found an asset or not. Cleared by Engine::Reset.
    static int LoadCount(const std::string& path);

    // Reads up to `rows` rows of the sprite table not read yet (each is otherwise read when its sprite is
    // first loaded); the login and loading screens call it on their frames, so that the pages they lead
    // to do not parse their pictures' rows inside their first frame. Returns how many rows are left.
    static size_t ReadAhead(size_t rows = kReadAheadRows);
    // About a third of a millisecond of parsing: the whole table within the frames the login screen shows.
    static constexpr size_t kReadAheadRows = 16;

private:
    static std::shared_ptr<ResourceRequest> LoadAsyncWhere(const std::string& path,
                                                           std::function<bool(const Asset&)> accepts);
    static void Pump();
};

// Builds a copy of the template: the root is named "<template name>(Clone)", the factory fills it, the root
// is put under `parent` (keeping its world pose when worldPositionStays, else its local pose), and only then
// do the Awake/OnEnable steps of the whole tree run. A throwing factory logs an error and gives null (the
// half-built tree is destroyed unawakened).
GameObject* Instantiate(const GameObjectTemplate& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// The same, then the root is placed at a world position and rotation.
GameObject* Instantiate(const GameObjectTemplate& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// Null, or an asset that is not a template, logs an error and gives null.
GameObject* Instantiate(const std::shared_ptr<Asset>& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const std::shared_ptr<Asset>& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {

template <class TTransform>
void Resources::RegisterTemplate(const std::string& path, const std::string& name,
                                 GameObjectTemplate::Factory factory) {
    GameObjectTemplate::RootMaker maker;
    if constexpr (!std::is_same_v<TTransform, Transform>)
        maker = [](const std::string& rootName) {
            return GameObject::CreateWith<TTransform>(rootName, nullptr);
        };
    Register(path, std::make_shared<GameObjectTemplate>(name, std::move(factory), std::move(maker)));
}

}  // namespace engine
