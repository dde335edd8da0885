#pragma once

#include "ImportFeature/Data/LocalDataSource/ImportPickedFilesLocalDataSourcing.h"

#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace ImportFeature {

// A window-modal open dialog over the window `window` gives (the active window by default), choosing several
// videos or pictures, titled with the message: the dialog has no line of its own for one. It opens in the home
// folder, then in the folder of the files chosen last.
class PickedFilesLocalDataSource final : public PickedFilesLocalDataSourcing {
public:
    explicit PickedFilesLocalDataSource(std::string message, std::function<QWidget*()> window = nullptr);

    AsyncKit::Task<std::vector<std::filesystem::path>> pick() override;

    // The dialog's one filter: every video and picture ending of the table of file kinds, in either case.
    static QString filter();

    const std::string message;
    const std::function<QWidget*()> window;
    // The folder of the files chosen last, where the next dialog opens; none until some are chosen.
    std::optional<std::filesystem::path> lastFolder;
};

} // namespace ImportFeature
