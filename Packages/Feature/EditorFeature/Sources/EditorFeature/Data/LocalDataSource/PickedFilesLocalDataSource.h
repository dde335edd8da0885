#pragma once

#include "EditorFeature/Data/LocalDataSource/EditorDefaultsLocalDataSourcing.h"
#include "EditorFeature/Data/LocalDataSource/PickedFilesLocalDataSourcing.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace EditorFeature {

// Window-modal file dialogs over the window `window` gives (by default the active window, or the window a popup
// shown now hangs from), titled with the prompt `messages` gives for the kind. A file dialog opens in the home
// folder, then in the folder of the file picked last. The export dialog opens in the last export's folder and
// remembers the folder of what is chosen; a scripted export path answers at once, without a dialog and
// remembering nothing.
class PickedFilesLocalDataSource final : public PickedFilesLocalDataSourcing {
public:
    PickedFilesLocalDataSource(std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults,
                               std::function<std::string(PickedFileKind)> messages = prompt,
                               std::optional<std::filesystem::path> scriptedExport = std::nullopt,
                               std::function<QWidget*()> window = nullptr);

    AsyncKit::Task<std::optional<std::filesystem::path>> pick(PickedFileKind kind) override;
    AsyncKit::Task<std::optional<std::filesystem::path>> chooseExportDestination(std::string name) override;

    // The recording's name made one plain file name: "/" and control characters become "-", and an empty
    // name suggests "Recording".
    static std::string suggestedName(std::string_view name);
    // The editor's prompt for each kind.
    static std::string prompt(PickedFileKind kind);
    // The file name patterns a dialog of the kind offers: the table of file kinds' endings, pictures only in
    // the forms this program can read, each in lower and upper case.
    static QStringList patterns(PickedFileKind kind);

    std::shared_ptr<EditorDefaultsLocalDataSourcing> defaults;
    std::function<std::string(PickedFileKind)> messages;
    std::optional<std::filesystem::path> scriptedExport;
    std::function<QWidget*()> window;
    // The folder of the file picked last, for the next pick's dialog; none until one is picked.
    std::optional<std::filesystem::path> lastFolder;
};

} // namespace EditorFeature
