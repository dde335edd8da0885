#pragma once

#include "EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSourcing.h"

#include <FoundationKit/DefaultsSuite.h>

#include <optional>
#include <string>

namespace EditorFeature {

// Keys "tracksHeight" (double), "tracksFolded" (bool) and "exportFolder" (a folder path) of the suite the
// application names for the editor, else of the standard suite. Holds no state: any thread.
class EditorDefaultsLocalDataSource final : public EditorDefaultsLocalDataSourcing {
public:
    explicit EditorDefaultsLocalDataSource(std::optional<std::string> suiteName) : suiteName(std::move(suiteName)) {}

    EditorLayoutDataModel layout() const override;
    std::optional<std::filesystem::path> exportFolder() const override;
    void keepLayout(const EditorLayout& layout) override;
    void keepExportFolder(const std::filesystem::path& chosenFile) override;

    std::optional<std::string> suiteName;

private:
    FoundationKit::DefaultsSuite& suite() const;
};

} // namespace EditorFeature
