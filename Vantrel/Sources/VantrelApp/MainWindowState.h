#pragma once

#include <EditorFeatureInterface/EditorExportStanding.h>
#include <EditorFeatureInterface/EditorPutInStanding.h>
#include <FoundationKit/Uuid.h>
#include <ImportFeatureInterface/ImportUnderWay.h>
#include <RecordingFeatureInterface/RecordingStanding.h>

#include <QObject>

#include <optional>
#include <variant>
#include <vector>

namespace VantrelApp {

// What the main window shows and the features' standings it displays. The main-window coordinator makes the
// one instance and alone writes it; the window's views read it and redraw on its signals.
//
// A setter that stores a value equal to the one held tells nobody, so a feature stream that repeats itself
// redraws nothing. GUI thread only.
class MainWindowState : public QObject {
    Q_OBJECT

public:
    // Which scene belongs in the window's "main" place.
    struct Main {
        struct Editor {
            FoundationKit::Uuid recording;
            bool operator==(const Editor&) const = default;
        };
        struct NewRecording {
            bool operator==(const NewRecording&) const = default;
        };
        struct Empty {
            bool operator==(const Empty&) const = default;
        };

        std::variant<Editor, NewRecording, Empty> value = Empty{};

        static Main editor(FoundationKit::Uuid recording) { return {Editor{recording}}; }
        static Main newRecording() { return {NewRecording{}}; }
        static Main empty() { return {Empty{}}; }

        bool operator==(const Main&) const = default;
    };

    explicit MainWindowState(bool isListShown, QObject* parent = nullptr);

    const std::optional<FoundationKit::Uuid>& openRecording() const { return openRecording_; }
    bool isNewRecordingShown() const { return isNewRecordingShown_; }
    bool isListShown() const { return isListShown_; }
    bool isPermissionMissing() const { return isPermissionMissing_; }
    const RecordingFeatureInterface::RecordingStanding& recordingStanding() const { return recordingStanding_; }
    bool isPictureAlone() const { return isPictureAlone_; }
    const EditorFeatureInterface::EditorExportStanding& exportStanding() const { return exportStanding_; }
    const std::vector<ImportFeatureInterface::ImportUnderWay>& filesUnderWay() const { return filesUnderWay_; }
    const EditorFeatureInterface::EditorPutInStanding& putInStanding() const { return putInStanding_; }
    bool isPuttingIn() const
    {
        return std::holds_alternative<EditorFeatureInterface::EditorPutInStanding::PuttingIn>(putInStanding_.value);
    }

    void setOpenRecording(std::optional<FoundationKit::Uuid> openRecording);
    void setNewRecordingShown(bool shown);
    void setListShown(bool shown);
    void setPermissionMissing(bool missing);
    void setRecordingStanding(RecordingFeatureInterface::RecordingStanding standing);
    void setPictureAlone(bool alone);
    void setExportStanding(EditorFeatureInterface::EditorExportStanding standing);
    void setFilesUnderWay(std::vector<ImportFeatureInterface::ImportUnderWay> files);
    void setPutInStanding(EditorFeatureInterface::EditorPutInStanding standing);

    // Flips the list panel in place; always a change.
    void toggleListShown();

    // The new-recording screen wins over an open recording.
    Main main() const;

signals:
    void openRecordingChanged();
    void isNewRecordingShownChanged();
    void isListShownChanged();
    void isPermissionMissingChanged();
    void recordingStandingChanged();
    void isPictureAloneChanged();
    void exportStandingChanged();
    void filesUnderWayChanged();
    void putInStandingChanged();

private:
    std::optional<FoundationKit::Uuid> openRecording_;
    bool isNewRecordingShown_ = false;
    bool isListShown_;
    bool isPermissionMissing_ = false;
    RecordingFeatureInterface::RecordingStanding recordingStanding_ = RecordingFeatureInterface::RecordingStanding::idle();
    bool isPictureAlone_ = false;
    EditorFeatureInterface::EditorExportStanding exportStanding_ = EditorFeatureInterface::EditorExportStanding::idle();
    std::vector<ImportFeatureInterface::ImportUnderWay> filesUnderWay_;
    EditorFeatureInterface::EditorPutInStanding putInStanding_ = EditorFeatureInterface::EditorPutInStanding::idle();
};

} // namespace VantrelApp
