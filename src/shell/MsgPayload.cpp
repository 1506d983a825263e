/*
 * Turns payload types into readable names and logs the error for a payload its listener cannot
 * take.
 */
#include "shell/MsgPayload.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/Log.h"

namespace MsgPayload {

std::string TypeName(const std::type_info& type) {
    // std::string would demangle to its long template form, and int64_t to a platform's built-in
    // type.
    if (type == typeid(std::string)) return "std::string";
    if (type == typeid(const char*)) return "const char*";
    if (type == typeid(int64_t)) return "int64_t";
    int status = 0;
    // The demangled buffer comes from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void LogMismatch(std::string_view id, const MsgData& data, const std::type_info& expected) {
    engine::Debug::LogError("Msg: " + std::string(id) + " carries " + TypeNameOf(data) + " where its listener takes " +
                            TypeName(expected));
}

}  // namespace MsgPayload
