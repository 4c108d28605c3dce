/*
 * Checks, case by case, how ParseScenarioLine splits one scenario-file line into its form, bus
 * number, name, following numbers and the stray item where reading stopped. Each case's expected
 * fields are compared only as far as its form gives them meaning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decimal_comma_locale.h"
#include "casefiles/scenario_lines.h"

namespace {

TEST(ScenarioLines, NumberNameAndTheNumbersThatFollow) {
    using enum ScenarioLineForm;
    struct Case {
        const char* text;
        ScenarioLineForm form;
        int number;
        const char* name;
        std::vector<double> numbers;
        // Empty when every item was read; otherwise the first item not taken, as "2,5" in "5 B 1
        // 2,5 3", so the 3 after it is dropped too.
        const char* stray;  // where the line stops being data
    };
    const Case cases[] = {
        {"12 NORTH 1.5 -2 +3e-1 4", Data, 12, "NORTH", {1.5, -2.0, 0.3, 4.0}, ""},
        {"\t7\tA\t1\r", Data, 7, "A", {1.0}, ""},
        {"0 0 1 2", Data, 0, "0", {1.0, 2.0}, ""},
        {"3 'NORTH 2' 1 2", Data, 3, "NORTH 2", {1.0, 2.0}, ""},
        {"3 \"Bus 1 HV\"1 2", Data, 3, "Bus 1 HV", {1.0, 2.0}, ""},
        {"3 'it''s' 1", Data, 3, "it", {}, "'s'"},          // the name ends at the next quote
        {"3 'open quote 1 2", Data, 3, "open quote 1 2", {}, ""},
        {"3 '' 1", Data, 3, "", {1.0}, ""},
        // Numbers end at the first item that is not wholly one.
        {"5 B 1 2,5 3", Data, 5, "B", {1.0}, "2,5"},
        {"5 B 1 2x 3", Data, 5, "B", {1.0}, "2x"},
        {"5 B 1 nan 3", Data, 5, "B", {1.0}, "nan"},
        {"5 B 1 +-2", Data, 5, "B", {1.0}, "+-2"},
        {"C 5 B 1", Comment, 0, "", {}, ""},
        {"", Blank, 0, "", {}, ""},
        {"  \t ", Blank, 0, "", {}, ""},
        {"5", NoName, 5, "", {}, ""},
        {"5.0 B 1", NoBusNumber, 0, "", {}, "5.0"},
        {"NORTH 1 2", NoBusNumber, 0, "", {}, "NORTH"},
        {"0x5 B 1", NoBusNumber, 0, "", {}, "0x5"},
    };
    DecimalCommaLocale comma;  // numbers read the same whatever the locale
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScenarioLine line;
        ASSERT_EQ(ParseScenarioLine(c.text, line), c.form);
        EXPECT_EQ(line.stray, c.stray);
        // A NoName line still carries its bus number, as "5" gives 5; its name and numbers are not
        // checked.
        if (c.form == NoName) {
            EXPECT_EQ(line.number, c.number);
        }
        // Blank, Comment and NoBusNumber lines check only form and stray, leaving number, name and
        // numbers unchecked.
        if (c.form != Data) continue;
        EXPECT_EQ(line.number, c.number);
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.numbers, c.numbers);
    }
}

}  // namespace
