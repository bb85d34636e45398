#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// The resources folder: prefabs, pictures and other assets registered by path ("Shop/Characters/x").
class Resources {
public:
    /// Registers (or replaces) an asset under a path.
    template <class T> static void add(std::string path, std::shared_ptr<T> asset) {
        addRaw(std::move(path), std::type_index(typeid(T)), std::move(asset));
    }
    /// The asset of type T at a path, or null.
    template <class T> static std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(loadRaw(path, std::type_index(typeid(T))));
    }
    /// Every asset of type T directly or indirectly under a folder, in registration order.
    template <class T> static std::vector<std::shared_ptr<T>> loadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& p : loadAllRaw(folder, std::type_index(typeid(T))))
            out.push_back(std::static_pointer_cast<T>(p));
        return out;
    }
    /// Removes every registered asset.
    static void clear();

private:
    static void addRaw(std::string path, std::type_index type, std::shared_ptr<void> asset);
    static std::shared_ptr<void> loadRaw(std::string_view path, std::type_index type);
    static std::vector<std::shared_ptr<void>> loadAllRaw(std::string_view folder, std::type_index type);
};

} // namespace engine
