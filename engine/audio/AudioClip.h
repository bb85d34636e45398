#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// A sound that an `AudioSource` plays: a name and the file it comes from.
///
/// Loading only looks at the file: a missing file is a warning line and a clip that plays as silence.
/// The audio backend decodes the file itself when the clip is first played.
class AudioClip {
public:
    /// A clip named `name` from `file`; `length` in seconds (0 when unknown).
    AudioClip(std::string name, std::filesystem::path file, float length = 0.0f);
    /// Loads a clip from a file; its name is the file name without extension. A missing or unreadable
    /// file gives a clip that plays as silence (warning line). The length is read from WAV headers.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& file);
    /// The clip's name.
    const std::string& name() const { return name_; }
    /// The file the samples come from.
    const std::filesystem::path& file() const { return file_; }
    /// The length in seconds at pitch 1 (0 when unknown).
    float length() const { return length_; }
    /// Whether the file exists and could be read.
    bool isLoaded() const { return loaded_; }

private:
    std::string name_;
    std::filesystem::path file_;
    float length_ = 0.0f;
    bool loaded_ = false;
};

} // namespace engine
