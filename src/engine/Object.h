#pragma once
// Base of every engine object (scene objects and components): a name, an
// instance id and a life token that weak handles watch.
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct LifeToken {
    bool alive = true;  // false from the moment destruction is requested
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void SetName(const std::string& name) { name_ = name; }
    int GetInstanceID() const { return instance_id_; }

    // False once Destroy was requested (the memory stays valid until the end of the frame).
    bool IsAlive() const { return token_->alive; }
    std::weak_ptr<detail::LifeToken> Token() const { return token_; }

    // Deferred destruction: takes effect at the end of the current frame (or after `delay`
    // seconds of scaled time). Safe on null and on an object already being destroyed.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys now; never call it on an object whose code is running on the stack.
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

protected:
    // Called by the engine when destruction is carried out.
    virtual void DestroyNow() = 0;
    void MarkDead() { token_->alive = false; }
    friend class Engine;

private:
    std::string name_;
    int instance_id_;
    std::shared_ptr<detail::LifeToken> token_;
};

// True for a live object; false for null and for destroyed (or destroy-requested) objects.
inline bool IsAlive(const Object* obj) { return obj != nullptr && obj->IsAlive(); }

}  // namespace engine
