/*
 * Tests a font chooser dialog that starts from a FontChoice record and hands back an edited copy
 * from Choice(). The dialog embeds a QFontDialog page for face, style and size, plus a colour
 * button that asks the injected prompt service for a colour. ScriptedPromptService answers each
 * colour prompt with the next entry of its colors list and records every prompt it receives. The
 * tests check which record fields the page overwrites, that a cancelled colour prompt changes
 * nothing, and how the page's lists behave each time the dialog opens.
 */
#include <gtest/gtest.h>

#include <QFontDialog>
#include <QListView>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>

#include "qt_font_chooser.h"
#include "scripted_prompt_service.h"

namespace {

// Every field is set to a distinct value that the font page does not produce by default, so a test
// can tell which fields Choice() kept from the record and which it took from the page.
FontChoice LabelFont() {
    FontChoice choice;
    choice.font.SetFaceName("Arial");
    choice.font.height = -13;
    choice.font.weight = 400;
    choice.font.escapement = 900;
    choice.font.charSet = 238;
    choice.font.pitchAndFamily = 18;
    choice.font.quality = 2;
    choice.font.outPrecision = 3;
    choice.color = Rgb(0, 0, 128);
    return choice;
}

TEST(FontChooser, ANewFaceSizeAndWeightKeepTheRecordsOtherFields) {
    ScriptedPromptService prompts;
    FontChooser chooser(LabelFont(), prompts);
    QFont chosen("Liberation Serif");
    // Pixel size 20 is expected back as height -20 and QFont::Bold as weight 700, while the
    // underline flag maps to 1 and the unset italic to 0.
    chosen.setPixelSize(20);
    chosen.setWeight(QFont::Bold);
    chosen.setUnderline(true);
    chooser.findChild<QFontDialog*>()->setCurrentFont(chosen);

    FontChoice choice = chooser.Choice();
    EXPECT_EQ(choice.font.FaceName(), "Liberation Serif");
    EXPECT_EQ(choice.font.height, -20);
    EXPECT_EQ(choice.font.weight, 700);
    EXPECT_EQ(choice.font.underline, 1);
    EXPECT_EQ(choice.font.italic, 0);
    // The page has no controls for these fields, so Choice() must carry them over unchanged from
    // LabelFont().
    EXPECT_EQ(choice.font.charSet, 238);
    EXPECT_EQ(choice.font.pitchAndFamily, 18);
    EXPECT_EQ(choice.font.quality, 2);
    EXPECT_EQ(choice.font.outPrecision, 3);
    EXPECT_EQ(choice.font.escapement, 900);
    EXPECT_EQ(choice.color, Rgb(0, 0, 128));
}

TEST(FontChooser, StartsFromTheRecordAndAsksTheServiceForTheColour) {
    ScriptedPromptService prompts;
    // Answers are used in order: the first click gets nullopt, which stands for a cancelled
    // prompt, and the second gets red.
    prompts.colors = {std::nullopt, Rgb(200, 0, 0)};
    FontChooser chooser(LabelFont(), prompts);
    EXPECT_EQ(chooser.findChild<QFontDialog*>()->currentFont().family(), "Liberation Sans");

    QPushButton* colorButton = nullptr;
    // The colour button is taken to be the push button whose text is empty; if several were, the
    // loop would keep the last one.
    for (QPushButton* button : chooser.findChildren<QPushButton*>()) {
        if (button->text().isEmpty()) colorButton = button;
    }
    ASSERT_NE(colorButton, nullptr);
    colorButton->click();  // cancelled
    EXPECT_EQ(chooser.Choice().color, Rgb(0, 0, 128));
    colorButton->click();
    EXPECT_EQ(chooser.Choice().color, Rgb(200, 0, 0));
    ASSERT_EQ(prompts.prompts.size(), 2u);
    // The second prompt still starts from navy because the cancelled first prompt left the
    // record's colour as it was.
    EXPECT_EQ(prompts.prompts[1].initialColor, Rgb(0, 0, 128));
}

// Every opening shows the face, style and size lists beside the colour,
// and Escape in the lists cancels the whole dialog rather than hiding them.
TEST(FontChooser, ShowsItsFontListsEveryTimeItOpens) {
    ScriptedPromptService prompts;
    // A new chooser is built for each opening, so the lists must be shown by every construction
    // and not only the first; the second opening also checks Escape.
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        FontChooser chooser(LabelFont(), prompts);
        chooser.show();
        auto* page = chooser.findChild<QFontDialog*>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        int shownLists = 0;
        for (const QListView* list : page->findChildren<QListView*>()) shownLists += list->isVisible() ? 1 : 0;
        EXPECT_EQ(shownLists, 3);
        if (opening == 2) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // The key goes to one of the page's list views, not to the chooser, to show that the
            // lists pass Escape on to the dialog.
            QCoreApplication::sendEvent(page->findChild<QListView*>(), &escape);
            EXPECT_FALSE(chooser.isVisible());
            EXPECT_EQ(chooser.result(), QDialog::Rejected);
        } else {
            chooser.accept();
        }
    }
}

}  // namespace
