#pragma once
#include <functional>
#include <string>
#include <variant>

namespace engine {

/// The value carried by a by-name message.
using MessageValue = std::variant<std::monostate, int, float, bool, std::string>;

/// Whether an unanswered by-name message is an error.
enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

/// One declared message handler of a component.
struct MessageHandler {
    /// Parameter kinds a handler can take.
    enum class Param { None, Int, Float, Bool, Text };
    std::string name;                            ///< message name
    Param param = Param::None;                   ///< parameter kind
    std::function<void(const MessageValue&)> fn; ///< the handler, given the converted value
};

} // namespace engine
