/*
 * Checks that the settings value types compare by their full contents and that the two allCases
 * lists keep their order. The equality test starts from one base value per struct, changes a
 * single part of a copy and compares the two in a table, so a false result can be traced to that
 * part. Folders and drives are compared directly in the table.
 */
#include <SettingsFeatureInterface/SettingsCloudCopiesStatus.h>
#include <SettingsFeatureInterface/SettingsCloudDrive.h>
#include <SettingsFeatureInterface/SettingsPermission.h>
#include <SettingsFeatureInterface/SettingsPermissions.h>
#include <SettingsFeatureInterface/SettingsSection.h>

#include <gtest/gtest.h>

#include <vector>

using namespace SettingsFeatureInterface;

TEST(SettingsValues, EqualOnlyWithEveryFieldCaseAndPayloadEqual)
{
    using Device = SettingsPermissions::Device;
    // Filled by position, so the order of the fields matters: screen recording allowed, asked
    // before, microphone allowed, camera unasked, can record the microphone, bundled. The seventh
    // field, soundServer, keeps its default of true.
    const SettingsPermissions permissions{true, true, Device::allowed, Device::unasked, true, true};
    auto cannotRecordMicrophone = permissions;
    cannotRecordMicrophone.canRecordMicrophone = false;
    auto cameraRefused = permissions;
    cameraRefused.camera = Device::refused;

    const auto a = *FoundationKit::Uuid::parse("00000000-0000-0000-0000-00000000000A");
    using Copy = SettingsCloudCopiesStatus::Copy;
    // On, 5000 bytes left, no trouble, one copy on its way; the counts read wanted 1, kept 0, on
    // its way 1, then zeros for no room, failed and gone.
    const SettingsCloudCopiesStatus status{true, 5000, std::nullopt, {{a, Copy::onItsWay()}}, {1, 0, 1, 0, 0, 0}};
    auto kept = status;
    // The counts stay as they were, so the copy's state is the sole difference from the base
    // value.
    kept.copies[a] = Copy::kept();
    auto failedOne = status;
    failedOne.copies[a] = Copy::failed("one");
    auto failedTwo = status;
    // Both copies hold the Failed alternative, so the comparison has to go past the variant's case
    // to the reason, "one" against "two".
    failedTwo.copies[a] = Copy::failed("two");
    auto refused = status;
    refused.trouble = SettingsCloudCopiesStatus::Trouble::refused;
    auto goneCounted = status;
    goneCounted.counts.gone = 1;

    using Folder = SettingsCloudDrive::Folder;
    struct Case {
        const char* name;
        bool equal;
        bool expected;
    };
    // The comparisons run while the table is built, and the loop below just reads their results.
    // In the last row a room of 0 is a known amount, while nullopt means the system is to be
    // asked, so the two must differ.
    const std::vector<Case> cases = {
        {"permissions differing only in canRecordMicrophone", permissions == cannotRecordMicrophone, false},
        {"permissions differing only in the camera", permissions == cameraRefused, false},
        {"permissions and their copy", permissions == SettingsPermissions(permissions), true},
        {"a copy on its way and one kept", status == kept, false},
        {"copies failed for other reasons", failedOne == failedTwo, false},
        {"a status with a trouble", status == refused, false},
        {"a status differing only in the gone count", status == goneCounted, false},
        {"stand-in folders of other paths", Folder::standIn("/a") == Folder::standIn("/b"), false},
        {"stand-in folders of one path", Folder::standIn("/a") == Folder::standIn("/a"), true},
        {"iCloud Drive and iCloud Drive", Folder::iCloudDrive() == Folder::iCloudDrive(), true},
        {"iCloud Drive and none", Folder::iCloudDrive() == Folder::none(), false},
        {"none and none", Folder::none() == Folder::none(), true},
        {"drives with and without room", SettingsCloudDrive{Folder::none(), 0} == SettingsCloudDrive{Folder::none(), std::nullopt}, false},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the name tells which row failed.
    for (const auto& c : cases) EXPECT_EQ(c.equal, c.expected) << c.name;
}

TEST(SettingsValues, SectionsAndPermissionsKeepTheirOrder)
{
    const auto sections = allCases(FoundationKit::EnumTag<SettingsSection>{});
    // Comparing as vectors checks length and order together, so a case added, dropped or moved in
    // allCases fails here. The extra parentheses around the expected list keep the macro from
    // splitting it at its comma.
    EXPECT_EQ(std::vector(sections.begin(), sections.end()),
              (std::vector{SettingsSection::cloudCopies, SettingsSection::permissions}));
    const auto asked = allCases(FoundationKit::EnumTag<SettingsPermission>{});
    EXPECT_EQ(std::vector(asked.begin(), asked.end()),
              (std::vector{SettingsPermission::screenRecording, SettingsPermission::microphone, SettingsPermission::camera}));
}
