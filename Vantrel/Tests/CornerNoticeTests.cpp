/*
 * Checks the two kinds of corner card, problem and saved, by their laid-out geometry, their texts
 * and what their buttons call. Each card is shown and its events are processed before anything is
 * measured, because sizes and drawn text are settled only by the layout. The callbacks count or
 * record their calls, so a click can be told from its effect.
 */
#include "VantrelApp/CornerNotice.h"

#include <DesignKit/AppColor.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace VantrelApp;

namespace {

// The text the saved card shows for its name, as drawn.
QString shownName(CornerNotice& card)
{
    QWidget* name = card.findChild<QWidget*>("savedName");
    return name ? name->property("shown").toString() : QString();
}

} // namespace

TEST(CornerNotice, AProblemCardIsFourHundredWideAndGrowsTallerForALongText)
{
    int dismissed = 0;
    std::unique_ptr<CornerNotice> short_(CornerNotice::problem("The camera went away.", [&] { ++dismissed; }));
    // Four repeats force the text onto several lines at the card's fixed width.
    std::unique_ptr<CornerNotice> long_(CornerNotice::problem(
        QString("The recording could not be saved because the disk is full. ").repeated(4), [&] { ++dismissed; }));
    for (auto* card : {short_.get(), long_.get()}) {
        card->show();
        QApplication::processEvents();
        EXPECT_EQ(card->width(), 400);
        EXPECT_EQ(card->tint(), DesignKit::AppColor::alert());
        auto* text = card->findChild<QLabel*>("problemText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The close button stays centred in the card's height.
        EXPECT_NEAR(card->closeButton()->geometry().center().y(), card->height() / 2.0, 1);
        EXPECT_EQ(card->closeButton()->size(), QSize(18, 18));
        // As tall as its lines at the width they have, and no taller.
        EXPECT_EQ(card->height(), std::max(text->heightForWidth(text->width()), 18) + 18);
        // QRect's right() is the last pixel inside, hence the extra 1: with the button at 370 the
        // text ends at 359, leaving ten pixels free.
        EXPECT_EQ(text->geometry().right(), card->closeButton()->geometry().left() - 10 - 1);
    }
    EXPECT_GT(long_->height(), short_->height() + 30);
    EXPECT_EQ(long_->width(), 400);
    QTest::mouseClick(long_->closeButton(), Qt::LeftButton);
    // Both cards share the counter, but only the long one was clicked.
    EXPECT_EQ(dismissed, 1);
}

TEST(CornerNotice, ASavedCardShortensALongNameInTheMiddleAndKeepsItsButtonWhole)
{
    std::vector<std::filesystem::path> revealed;
    int dismissed = 0;
    const std::string longName = "A very long recording name that goes on and on about the quarterly planning "
                                 "meeting and its many follow-ups.mov";
    std::unique_ptr<CornerNotice> card(CornerNotice::saved("/videos/" + longName, [&] { ++dismissed; },
                                                           [&](const std::filesystem::path& file) {
                                                               revealed.push_back(file);
                                                           }));
    std::unique_ptr<CornerNotice> shortCard(
        CornerNotice::saved("/videos/Demo.mov", [] {}, [](const std::filesystem::path&) {}));
    card->show();
    shortCard->show();
    QApplication::processEvents();
    EXPECT_EQ(card->width(), 400);
    EXPECT_EQ(card->tint(), DesignKit::AppColor::ok());
    // A long name adds no height, as it is cut and not wrapped.
    EXPECT_EQ(shortCard->height(), card->height());
    EXPECT_EQ(shownName(*shortCard), "Saved Demo.mov");

    const QString shown = shownName(*card);
    // Both the beginning and the extension survive, with the ellipsis character between them.
    EXPECT_TRUE(shown.startsWith("Saved A")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("-ups.mov")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();

    auto* show = card->findChild<QAbstractButton*>("showInFiles");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), "Show in Files");
    EXPECT_EQ(show->size(), show->sizeHint()); // never squeezed
    EXPECT_EQ(show->height(), 22);
    EXPECT_LE(show->geometry().right(), card->closeButton()->geometry().left() - 10);

    QTest::mouseClick(show, Qt::LeftButton);
    // The callback gets the full path, not the shortened name, and the same click dismisses the
    // card.
    EXPECT_EQ(revealed, (std::vector<std::filesystem::path>{"/videos/" + longName}));
    EXPECT_EQ(dismissed, 1);
}
