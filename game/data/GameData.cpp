#include "game/data/GameData.h"

#include "engine/platform/Json.h"

#include <exception>
#include <vector>

namespace game {

namespace {

using engine::Json;

// Reads one saved array entry by entry on top of the authored array. Answers false with `error` set when
// the array is unusable.
// Reads a saved entry member by member: a member of the wrong type keeps the value `entry` already has
// (the authored one) and is named in `repaired`; the others are read as saved.
template <class T>
void readMembers(const Json::Value& saved, T& entry, const std::string& where,
                 std::vector<std::string>& repaired) {
    if (!saved.is_object()) {
        repaired.push_back(where);
        return;
    }
    for (const auto& member : saved.items()) {
        Json::Value one = Json::Value::object();
        one[member.key()] = member.value();
        T trial = entry;
        try {
            one.get_to(trial);
        } catch (const std::exception&) {
            repaired.push_back(where + "." + member.key());
            continue;
        }
        entry = std::move(trial);
    }
}

template <class T>
bool readEntries(const Json::Value& data, const char* member, const std::vector<T>& authored,
                 std::vector<T>& out, bool& completed, std::string& error,
                 std::vector<std::string>& repaired) {
    auto it = data.find(member);
    if (it == data.end() || !it->is_array() || it->empty()) {
        // built piece by piece: GCC 12 reports a false -Warray-bounds on the chained form here
        error = "\"data.";
        error += member;
        error += "\" is missing or empty";
        return false;
    }
    // The member names a complete entry has, taken from the record's own writer.
    const Json::Value complete = Json::toValue(T{});
    out.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json::Value& saved = (*it)[i];
        T entry = i < authored.size() ? authored[i] : T{};
        try {
            saved.get_to(entry);
        } catch (const std::exception&) {
            entry = i < authored.size() ? authored[i] : T{};
            std::string where = "data.";
            where += member;
            where += "[" + std::to_string(i) + "]";
            readMembers(saved, entry, where, repaired);
        }
        if (saved.is_object()) {
            for (const auto& field : complete.items()) {
                auto found = saved.find(field.key());
                if (found == saved.end() || found->is_null()) completed = true;
            }
        }
        out.push_back(std::move(entry));
    }
    for (std::size_t i = it->size(); i < authored.size(); ++i) {
        out.push_back(authored[i]);
        completed = true;
    }
    return true;
}

} // namespace

GameDataRead GameData::ReadSave(std::string_view text, const GameData& authored) {
    GameDataRead result;
    auto parsed = Json::parse(text);
    if (!parsed) {
        result.error = "not valid JSON: " + parsed.error;
        return result;
    }
    const Json::Value& root = *parsed;
    if (!root.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    auto data = root.find("data");
    if (data == root.end() || !data->is_object()) {
        result.error = "\"data\" is missing or not an object";
        return result;
    }
    GameData read;
    bool completed = false;
    const DataModel& from = authored.data;
    DataModel& to = read.data;
    auto& repaired = result.repaired;
    if (!readEntries(*data, "levelModel", from.levelModel, to.levelModel, completed, result.error,
                     repaired) ||
        !readEntries(*data, "robotModel", from.robotModel, to.robotModel, completed, result.error,
                     repaired) ||
        !readEntries(*data, "bikeModel", from.bikeModel, to.bikeModel, completed, result.error, repaired)) {
        return result;
    }
    // When levels were added after the save was written, the saved last level still says the campaign
    // ends there; it takes the authored flag so the new levels can be reached.
    auto savedLevels = data->find("levelModel")->size();
    if (savedLevels < from.levelModel.size()) {
        to.levelModel[savedLevels - 1].unlockNextOnSucces =
            from.levelModel[savedLevels - 1].unlockNextOnSucces;
    }
    result.gameData = std::move(read);
    result.completed = completed;
    return result;
}

} // namespace game
