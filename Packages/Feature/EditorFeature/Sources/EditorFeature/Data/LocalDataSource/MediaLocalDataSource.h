#pragma once

#include "EditorFeature/Data/LocalDataSource/MediaLocalDataSourcing.h"

#include <exception>
#include <string>

namespace EditorFeature {

// The media work over MediaKit; files are brought in and sound is matched on the pool. Splicing is not in
// MediaKit yet: until it is, this source never pretends to have done it (a take claiming media it lacks is a
// damaged recording), and it throws Failure.
class MediaLocalDataSource final : public MediaLocalDataSourcing {
public:
    // New takes go into `library` (empty: the process's library folder).
    explicit MediaLocalDataSource(std::filesystem::path library = {});

    class Failure : public std::exception {
    public:
        enum class Kind { importing, splicing };

        explicit Failure(Kind kind);

        Kind kind() const { return kind_; }
        const std::string& message() const { return message_; }
        const char* what() const noexcept override { return message_.c_str(); }

    private:
        Kind kind_;
        std::string message_;
    };

    AsyncKit::Task<RodeDid::Take> makeRecording(std::filesystem::path file,
                                                std::function<void(double)> progress) override;
    AsyncKit::Task<RodeDid::Take> splice(RodeDid::Take guest, RodeDid::Take host, double at,
                                         std::function<void(double)> progress) override;
    AsyncKit::Task<std::optional<SoundMatchDataModel>> matchSound(std::filesystem::path of,
                                                                  std::filesystem::path in) override;
    void copyVideo(const RodeDid::Take& take, const std::filesystem::path& to) override;
    void copyFile(const std::filesystem::path& from, const std::filesystem::path& to) override;

private:
    std::filesystem::path library_;
};

} // namespace EditorFeature
