/*
 * Checks the duplication dialog: it opens with the three steps it was given, refuses a fraction
 * and any step outside -100000000 to 100000000 with a prompt that names the rule and a record of
 * the field at fault, and accepts in-range integers, zero and negatives included, handing them
 * back as steps.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "control_id.h"
#include "dlg_settings.h"
#include "scripted_prompt_service.h"

namespace {

// Looks a line edit up by its control id and dereferences it, so the id must belong to a line edit
// of this dialog.
QLineEdit& Field(const CDlgSettings& dialog, int id) { return *FindControl<QLineEdit>(dialog, id); }

TEST(DuplicationSettings, ShowsTheStepsTakesAnyIntegerAndRefusesFractions) {
    ScriptedPromptService prompts;
    CDlgSettings dialog(prompts, DuplicationSteps{2, 3, 7});
    dialog.SetUp();
    EXPECT_EQ(dialog.windowTitle(), "Duplication");
    EXPECT_EQ(Field(dialog, CDlgSettings::kHorizontalId).text(), "2");
    EXPECT_EQ(Field(dialog, CDlgSettings::kVerticalId).text(), "3");
    EXPECT_EQ(Field(dialog, CDlgSettings::kLongMoveId).text(), "7");

    Field(dialog, CDlgSettings::kVerticalId).setText("1.5");
    dialog.accept();
    // A refused value leaves the dialog open, so its result is not Accepted.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Please enter an integer.");
    EXPECT_EQ(dialog.RefusedField(), &Field(dialog, CDlgSettings::kVerticalId));

    // A step past the coordinates of a diagram is refused, the integer
    // limit among them; a negative step and a zero are taken.
    struct Case {
        int field;
        const char* typed;
    };
    const Case refused[] = {
        {CDlgSettings::kHorizontalId, "300000000"},
        {CDlgSettings::kHorizontalId, "2147483647"},
        {CDlgSettings::kVerticalId, "-100000001"},
        {CDlgSettings::kLongMoveId, "-2147483648"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        // Cleared so that the message count below is this case's alone.
        prompts.prompts.clear();
        // On the first pass the vertical field still holds "1.5", which would be refused first;
        // "3" leaves the typed field as the only one out of range.
        Field(dialog, CDlgSettings::kVerticalId).setText("3");
        Field(dialog, c.field).setText(c.typed);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text, "Please enter an integer between -100000000 and 100000000.");
        EXPECT_EQ(dialog.RefusedField(), &Field(dialog, c.field));
        // An in-range value goes back so that the next case's refusal comes from its own field and
        // not from this leftover.
        Field(dialog, c.field).setText("1");
    }

    // The limit itself is taken, so the range includes its ends.
    Field(dialog, CDlgSettings::kHorizontalId).setText("100000000");
    Field(dialog, CDlgSettings::kVerticalId).setText("-4");
    Field(dialog, CDlgSettings::kLongMoveId).setText("0");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Steps come back in the order horizontal, vertical, long move.
    EXPECT_EQ(dialog.Steps(), (DuplicationSteps{100000000, -4, 0}));
}

}  // namespace
