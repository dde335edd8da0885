#pragma once

#include "ImportFeature/Data/LocalDataSource/ImportPickedFilesLocalDataSourcing.h"

#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace ImportFeature {

// A window-modal open dialog over the window `window` gives (the active window by default), choosing several
// videos or pictures, titled with the message: the dialog has no line of its own for one.
class PickedFilesLocalDataSource final : public PickedFilesLocalDataSourcing {
public:
    explicit PickedFilesLocalDataSource(std::string message, std::function<QWidget*()> window = nullptr);

    AsyncKit::Task<std::vector<std::filesystem::path>> pick() override;

    // The dialog's one filter: every video and picture ending of the table of file kinds, in either case.
    static QString filter();

    const std::string message;
    const std::function<QWidget*()> window;
};

} // namespace ImportFeature
