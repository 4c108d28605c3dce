/*
 * Drives the variable bank's properties dialog through BankFixture, which fills a model with every
 * kind, gives the chosen bank a list of steps and opens the dialog over it with a scripted prompt
 * service. The first step is the value at position 0 and gets its own field, so the table holds
 * only the steps after it. On OK, that field is written back as a step with count 0 ahead of the
 * rows. Steps dialogs opened by Add and Edit are answered by scripts that ScriptSteps queues, and
 * refusals are counted from the prompt service's messages.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPushButton>

#include "dlg_bank_steps.h"
#include "dlg_var_condenser_properties.h"
#include "document_model.h"
#include "element_dialog_driver.h"
#include "grid_list_ctrl.h"
#include "scripted_prompt_service.h"
#include "variable_bank.h"

// Steps compare exactly, count and value.
static bool operator==(const BankBlock& a, const BankBlock& b) { return a.count == b.count && a.mvar == b.mvar; }

namespace {

using Dlg = CDlgVarCondenserProperties;
using Steps = std::vector<BankBlock>;

// A bank of the kind from a model of every kind, holding `steps`.
struct BankFixture {
    explicit BankFixture(int classType, Steps steps) {
        FillWithEveryKind(*model);
        // Every match overwrites bank, so the last bank of the kind in the list is the one used.
        for (const auto& [key, element] : model->List(PowerSystem::kVariableBanks).Entries()) {
            if (element->GetElementType() == classType) bank = dynamic_cast<VariableBank*>(&*element);
        }
        if (bank == nullptr) throw std::logic_error("no bank");
        // Steps are set before the dialog is built, so SetUp reads these.
        bank->Steps() = std::move(steps);
        dialog = std::make_unique<Dlg>(*bank, prompts);
        dialog->SetUp();
    }
    CGridListCtrl& List() { return *FindControl<CGridListCtrl>(*dialog, Dlg::kStepListId); }
    QStringList Row(int row) { return {List().item(row, 0)->text(), List().item(row, 1)->text()}; }
    void Select(int row) {
        // Clearing first keeps earlier selections from adding up to a multi-row selection.
        List().clearSelection();
        List().selectRow(row);
    }
    // The Steps dialog, when it opens, sees the row's texts and types these.
    void ScriptSteps(const char* count, const char* value, QStringList* shown = nullptr) {
        // The lambda captures `shown` by value, but `shown` is a pointer: the list it points at
        // must still exist when the Steps dialog opens and runs the script.
        prompts.dialogScripts.push_back([=](QDialog& steps) {
            if (shown) *shown = {Field(steps, CDlgBankSteps::kCountId).text(), Field(steps, CDlgBankSteps::kValueId).text()};
            if (count) Type(steps, CDlgBankSteps::kCountId, count);
            if (value) Type(steps, CDlgBankSteps::kValueId, value);
            steps.accept();
        });
    }
    bool PressOk() {
        dialog->accept();
        // accept() can be turned down by the dialog's checks, so the result is read back rather
        // than assumed.
        return dialog->result() == QDialog::Accepted;
    }

    DocumentModel model;
    VariableBank* bank = nullptr;
    ScriptedPromptService prompts;
    // Declared last, so it is destroyed before the prompts and the model it was built on.
    std::unique_ptr<Dlg> dialog;
};

TEST(BankDialog, AddEditAndDeleteRowsThroughTheStepsDialog) {
    BankFixture f(ElementType::VariableBank, {{2, 0.5}, {3, 0.1234567891}, {2, 1.0}});
    // Three steps give two rows, because the first step went to the position-0 field.
    ASSERT_EQ(f.List().rowCount(), 2);
    EXPECT_EQ(f.Row(0), (QStringList{"3", "0.123457"}));

    QStringList offered;
    f.ScriptSteps("4", "0.25", &offered);
    f.dialog->OnAdd();
    EXPECT_EQ(offered, (QStringList{"10", "0.1"}));
    EXPECT_EQ(f.Row(2), (QStringList{"4", "0.250000"}));

    // Only the count is retyped: the value keeps all its digits.
    f.Select(0);
    f.ScriptSteps("5", nullptr, &offered);
    f.dialog->OnEdit();
    // The Steps dialog gets the stored value in full, not the six-decimal text the table shows.
    EXPECT_EQ(offered, (QStringList{"3", "0.1234567891"}));
    EXPECT_EQ(f.Row(0), (QStringList{"5", "0.123457"}));

    f.Select(1);
    f.dialog->OnDelete();
    ASSERT_EQ(f.List().rowCount(), 2);
    ASSERT_TRUE(f.PressOk());
    // Trace: 0.5 goes to position 0, leaving rows 3/0.1234567891 and 2/1.0. Add makes a row
    // 4/0.25, Edit turns the first count to 5 and Delete drops the 2/1.0 row. OK then puts {0,
    // 0.5} before the two rows left.
    EXPECT_EQ(f.bank->Steps(), (Steps{{0, 0.5}, {5, 0.1234567891}, {4, 0.25}})) << "position 0 after OK";
}

// A block of no steps would add nothing to the bank yet take a row of its
// table: the Steps dialog refuses 0, whether a row is added or edited.
TEST(BankDialog, AStepBlockOfNoStepsIsRefused) {
    BankFixture f(ElementType::VariableBank, {{2, 0.5}, {3, 0.1}});
    f.ScriptSteps("0", "0.25");
    f.dialog->OnAdd();
    EXPECT_EQ(f.List().rowCount(), 1);
    f.Select(0);
    f.ScriptSteps("0", nullptr);
    f.dialog->OnEdit();
    EXPECT_EQ(f.Row(0), (QStringList{"3", "0.100000"}));
    // One refusal message for the Add and one for the Edit.
    EXPECT_EQ(f.prompts.Messages().size(), 2u);
    ASSERT_TRUE(f.PressOk());
    EXPECT_EQ(f.bank->Steps(), (Steps{{0, 0.5}, {3, 0.1}}));
}

TEST(BankDialog, UpOnTheFirstRowAndDownOnTheLastDoNothing) {
    BankFixture f(ElementType::VariableBank, {{0, 1}, {1, 0.1}, {2, 0.2}, {3, 0.3}});
    f.Select(0);
    f.dialog->OnUp();
    f.Select(2);
    f.dialog->OnDown();
    f.Select(1);
    f.dialog->OnUp();
    EXPECT_EQ(f.List().selectionModel()->selectedRows().front().row(), 0);
    ASSERT_TRUE(f.PressOk());
    // The rows were 1/0.1, 2/0.2, 3/0.3. Up on the first row and Down on the last change nothing;
    // Up on the middle row swaps the first two, and the selection follows to row 0.
    EXPECT_EQ(f.bank->Steps(), (Steps{{0, 1}, {2, 0.2}, {1, 0.1}, {3, 0.3}}));
}

TEST(BankDialog, ButtonRule) {
    struct Case {
        int selected;
        int row;
        BankButtons buttons;
    };
    // With one selected row, the first two flags are on, the third is on unless it is the first
    // row and the fourth is on unless it is the last. Two selected rows leave only the second flag
    // on, and none leaves all four off. The third argument is the row count.
    const Case cases[] = {
        {0, -1, {false, false, false, false}},
        {1, 0, {true, true, false, true}},
        {1, 1, {true, true, true, true}},
        {1, 2, {true, true, true, false}},
        {2, 0, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " at " << c.row);
        EXPECT_EQ(BankButtonsFor(c.selected, c.row, 3), c.buttons);
    }
    BankFixture f(ElementType::VariableBank, {{0, 1}, {1, 0.1}, {2, 0.2}});
    auto enabled = [&](int id) { return FindControl<QPushButton>(*f.dialog, id)->isEnabled(); };
    EXPECT_FALSE(enabled(Dlg::kDeleteId));
    // No row looks chosen while the buttons say none is.
    EXPECT_EQ(f.List().currentRow(), -1);
    f.Select(1);
    // Three steps make two rows, so row 1 is the last: it may go up but not down.
    EXPECT_TRUE(enabled(Dlg::kUpId));
    EXPECT_FALSE(enabled(Dlg::kDownId));
    f.List().selectAll();
    EXPECT_TRUE(enabled(Dlg::kDeleteId));
    EXPECT_FALSE(enabled(Dlg::kEditId));
}

TEST(BankDialog, AReactorBankShowsMagnitudesAndStoresEveryValueNegative) {
    BankFixture f(ElementType::VariableReactorBank, {{1, -2}, {3, -0.5}});
    EXPECT_EQ(f.dialog->windowTitle(), "Variable Reactor Properties");
    EXPECT_EQ(Check(*f.dialog, Dlg::kShowId).text(), "Show Ql:");
    // The stored -2 shows as its magnitude, as do the rows. OK puts the minus sign back on every
    // value, including the typed 0.75.
    EXPECT_EQ(Field(*f.dialog, Dlg::kValueAtZeroId).text(), "2");
    EXPECT_EQ(Field(*f.dialog, Dlg::kPositionId).text(), "1");
    EXPECT_EQ(f.Row(0), (QStringList{"3", "0.500000"}));
    f.ScriptSteps("2", "0.75");
    f.dialog->OnAdd();
    ASSERT_TRUE(f.PressOk());
    EXPECT_EQ(f.bank->Steps(), (Steps{{0, -2}, {3, -0.5}, {2, -0.75}}));
}

TEST(BankDialog, AnEmptyTableStoresOnlyTheValueAtPositionZero) {
    BankFixture f(ElementType::VariableBank, {{2, 0.5}, {3, 0.1}});
    f.List().selectAll();
    f.dialog->OnDelete();
    ASSERT_TRUE(f.PressOk());
    // With no rows left, only the position-0 value is written, still with count 0.
    EXPECT_EQ(f.bank->Steps(), (Steps{{0, 0.5}}));
}

// A new bank holds 0 Mvar at position 0, below what may be typed.
TEST(BankDialog, ANewBanksDialogIsAcceptedUnchanged) {
    for (int kind : {ElementType::VariableBank, ElementType::VariableReactorBank}) {
        BankFixture f(kind, {{0, 0.0}});
        EXPECT_TRUE(f.PressOk()) << kind;
        EXPECT_TRUE(f.prompts.Messages().empty());
        EXPECT_EQ(f.bank->Steps(), (Steps{{0, 0.0}}));
    }
}

TEST(BankDialog, TheValueAtPositionZeroIsAPositiveMagnitude) {
    BankFixture f(ElementType::VariableBank, {{0, 0.0}});
    QLineEdit& value = Field(*f.dialog, Dlg::kValueAtZeroId);
    value.setText("0.0000001");
    // 1e-7 lies below the lower bound of 1e-06 in the message, so a typed value there is refused.
    EXPECT_FALSE(f.PressOk()) << "a typed value at position 0 is held to the range";
    ASSERT_EQ(f.prompts.Messages().size(), 1u);
    EXPECT_EQ(f.prompts.Messages()[0].text, "Please enter a number between 1e-06 and 99999999.");
    value.setText("-5");
    QFocusEvent focusOut(QEvent::FocusOut);
    // A focus-out event sent straight to the field runs the dialog's handling of it, which turns
    // -5 into its magnitude.
    QCoreApplication::sendEvent(&value, &focusOut);
    EXPECT_EQ(value.text(), "5");
    ASSERT_TRUE(f.PressOk());
    EXPECT_EQ(f.bank->Steps(), (Steps{{0, 5}}));
}

TEST(BankDialog, OkWithoutChangesKeepsTheStepsAtPositionZero) {
    // 0.1 + 0.2 and 1/3 differ from what six decimals show. An unchanged OK must keep the exact
    // doubles and only set the first count to 0.
    BankFixture f(ElementType::VariableBank, {{2, 0.1 + 0.2}, {3, 0.1234567891}, {2, 1.0 / 3}});
    ASSERT_TRUE(f.PressOk());
    EXPECT_EQ(f.bank->Steps(), (Steps{{0, 0.1 + 0.2}, {3, 0.1234567891}, {2, 1.0 / 3}}));
}

}  // namespace
