/*
 * Copies a chosen picture into one of two folders under the root, picked by its kind, and answers
 * the copy's path. File system errors are taken as codes, so a failed copy ends in an empty
 * answer.
 */
#include "EditorFeature/Data/LocalDataSource/LookPicturesLocalDataSource.h"

#include <FoundationKit/Uuid.h>

#include <QDir>
#include <QStandardPaths>

#include <system_error>

namespace EditorFeature {

std::filesystem::path LookPicturesLocalDataSource::applicationSupport()
{
    auto data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
    return std::filesystem::path(data.toStdString()) / "Vantrel";
}

std::optional<std::string> LookPicturesLocalDataSource::keep(const std::filesystem::path& picture, LookPictureKind kind)
{
    const auto folder = root / (kind == LookPictureKind::cursor ? "Cursors" : "Backdrops");
    std::error_code error;
    // A folder that cannot be made shows as a failed copy below.
    std::filesystem::create_directories(folder, error);
    auto ending = picture.extension().string();
    // extension() includes its dot and the name below adds one: "a.png" gives ".png", then "png".
    if (!ending.empty()) ending.erase(0, 1);
    const auto copy = folder / (FoundationKit::Uuid::random().toString() + "." + ending);
    error.clear();
    // With no overwrite option, a file already at that name is an error and stays as it was.
    if (!std::filesystem::copy_file(picture, copy, std::filesystem::copy_options::none, error) || error) {
        return std::nullopt;
    }
    return copy.string();
}

} // namespace EditorFeature
