/*
 * Checks how a switched shunt bank turns a position into reactive power and hands it to the
 * solver. Entry 0 of a bank's step list holds the present position as its count and the value that
 * applies at position 0. Each later entry is a group of equal steps. The tests cover step totals,
 * the bank's solver record, its label and flow, and the bus's copy of the bank block. They also
 * check that solve state lasts only until the steps are edited, the bank is duplicated or the
 * state is forgotten.
 */
#include <gtest/gtest.h>

#include <string>

#include "one_port_fixture.h"
#include "variable_bank.h"

namespace {

// Position 4 with 5 Mvar at position 0, then 3 steps of 10 and 2 of 20.
const std::vector<BankBlock> kSteps = {{4, 5.0}, {3, 10.0}, {2, 20.0}};

// Steps count up from position 0 through each group in turn, so position 4 gives 5 + 3×10 + 1×20 =
// 55 and position 5 gives 75. A position past the 5 steps, or below 0, gives only the value at 0
// and resets entry 0's count to 0.
TEST(VariableBankSteps, TotalsAtEachPositionAndPositionsBeyondTheSteps) {
    struct Case {
        std::vector<BankBlock> steps;
        int position;
        double total;
        int positionAfter;  // entry 0's count afterwards
    };
    const Case cases[] = {
        {kSteps, 4, 55.0, 4},  // the last group taken only up to the position
        {kSteps, 5, 75.0, 4},
        {kSteps, 0, 5.0, 4},
        {kSteps, 3, 35.0, 4},
        {kSteps, 6, 5.0, 0},   // beyond the steps: back to position 0
        {kSteps, -1, 5.0, 0},  // below 0 likewise
        {{{0, 7.0}}, 0, 7.0, 0},
        {{{2, 7.0}}, 2, 7.0, 0},
    };
    for (const Case& c : cases) {
        // A fresh bank for each case keeps a reset position from one case out of the next.
        VariableBank bank;
        bank.Steps() = c.steps;
        EXPECT_DOUBLE_EQ(bank.GetTotalAtPosition(c.position), c.total) << c.position;
        EXPECT_EQ(bank.GetSteps()[0].count, c.positionAfter) << c.position;
    }
    VariableBank empty;
    // A bank with no step list totals 0.
    EXPECT_EQ(empty.GetTotalAtPosition(3), 0.0);
}

class VariableBankTest : public ::testing::Test, protected OnePortFixture {
protected:
    // Q of 30 at 0.9 pu leads the tests to expect a susceptance of 0.3 and present Q scaled by
    // 0.9² = 0.81.
    VariableBankTest() : bank(PlaceOnePort<VariableBank>(*model, {105, 120})) {
        bank.Steps() = kSteps;
        bank.GetValues()[Shunt::kQ] = 30;
        SetBusVoltage(0.9);
    }

    VariableBank& bank;
};

TEST_F(VariableBankTest, TheBankRecordAndTheLabelAtThePresentPositionAndVoltage) {
    EXPECT_EQ(bus.GetValues()[Bus::kKind], Bus::kBankKind);
    BankRecord record;
    ASSERT_TRUE(bank.FillSolverRecord(&record, 1));
    EXPECT_TRUE(record.capacitorBank);
    EXPECT_EQ(record.position, 4);
    EXPECT_DOUBLE_EQ(record.susceptance, 0.3);
    // 0.81 × 55 = 44.55, the total at position 4 scaled by the squared bus voltage.
    EXPECT_DOUBLE_EQ(record.presentQ, 0.81 * 55);
    EXPECT_EQ(record.valueAtZero, 5.0);
    EXPECT_EQ(record.steps, &bank.GetSteps());

    bank.UpdateResultLabel(nullptr);
    EXPECT_EQ(bank.GetLabel(0)->GetText(), "Q=44.55");
    EXPECT_EQ(bank.GetValues()[Shunt::kPresentP], 5.0);
    EXPECT_DOUBLE_EQ(bank.GetValues()[Shunt::kPresentQ], 44.55);
    double p = 1, q = 0;
    bool pending = true;
    // The flow at the bus end carries no active power and the same 44.55 of reactive power.
    EXPECT_TRUE(bank.GetFlowAtEnd(bus.GetKey(), p, q, pending));
    EXPECT_EQ(p, 0.0);
    EXPECT_DOUBLE_EQ(q, 44.55);

    // Once the model is set remote, the label is left empty.
    model->SetRemote(true);
    bank.UpdateResultLabel(nullptr);
    EXPECT_EQ(bank.GetLabel(0)->GetText(), "");

    bank.SetOn(false);
    // A bank that is off yields false and a zero present Q, but it keeps its position.
    EXPECT_FALSE(bank.FillSolverRecord(&record, 1));
    EXPECT_EQ(record.presentQ, 0.0);
    EXPECT_EQ(record.position, 4);

    // A reactor bank placed with no steps reports position 0. After its steps are cleared, both
    // the position and the value at zero are 0.
    VariableReactorBank& reactorBank = PlaceOnePort<VariableReactorBank>(*model, {105, 130});
    EXPECT_TRUE(reactorBank.FillSolverRecord(&record, 1));
    EXPECT_FALSE(record.capacitorBank);
    EXPECT_EQ(record.position, 0);
    reactorBank.Steps().clear();
    reactorBank.FillSolverRecord(&record, 1);
    EXPECT_EQ(record.position, 0);
    EXPECT_EQ(record.valueAtZero, 0.0);
}

TEST_F(VariableBankTest, APositionBeyondTheStepsGoesToTheSolverAsZero) {
    // Count 9 lies past the 5 steps, so the solver sees position 0 and only the 5 at zero: 0.81 ×
    // 5.
    bank.Steps()[0].count = 9;
    BankRecord record;
    ASSERT_TRUE(bank.FillSolverRecord(&record, 1));
    EXPECT_EQ(record.position, 0);
    EXPECT_DOUBLE_EQ(record.presentQ, 0.81 * 5);
}

TEST_F(VariableBankTest, TheBusCopiesTheBankBlockWithTheStepList) {
    Attach(*model, bus, ElementType::PowerLine, Category::Line, {100, 101});
    BusRecord record;
    ASSERT_TRUE(bus.FillSolverRecord(&record, 1));
    EXPECT_EQ(record.kind, Bus::kBankKind);
    EXPECT_EQ(record.bankTag, 1);
    EXPECT_EQ(record.bankStep, 4);
    EXPECT_DOUBLE_EQ(record.bankReserved[0], 0.3);
    EXPECT_DOUBLE_EQ(record.bankReserved[1], 0.81 * 55);
    EXPECT_EQ(record.firstBankBlock, 5.0);
    // The bus record points into the bank's own step storage, shown by pointer equality.
    EXPECT_EQ(record.bankBlocks, bank.GetSteps().data());
    EXPECT_EQ(record.bankBlockCount, 3);
    EXPECT_EQ(record.bankOutOfSteps, 0);
}

// What a solve found holds for the position it found it at: a bank moved
// since (its steps edited, which starts it at 0) has no state from a solve
// any more, nor has a copy, nor a bank whose state was forgotten.
TEST_F(VariableBankTest, OutOfStepsHoldsForThePositionTheSolveLeftItAt) {
    Attach(*model, bus, ElementType::PowerLine, Category::Line, {100, 101});
    EXPECT_FALSE(bank.HasStepState());
    EXPECT_EQ(bank.OutOfSteps(), 0);
    // This sets both entry 0's count and the out-of-steps value that the bus passes on.
    bank.SetStepState(5, 1);
    EXPECT_TRUE(bank.HasStepState());
    EXPECT_EQ(bank.GetSteps()[0].count, 5);
    EXPECT_EQ(bank.OutOfSteps(), 1);
    BusRecord record;
    ASSERT_TRUE(bus.FillSolverRecord(&record, 1));
    EXPECT_EQ(record.bankOutOfSteps, 1);
    EXPECT_EQ(record.bankStep, 5);

    auto copy = bank.Duplicate(false);
    EXPECT_FALSE(dynamic_cast<VariableBank&>(*copy).HasStepState());
    EXPECT_EQ(dynamic_cast<VariableBank&>(*copy).OutOfSteps(), 0);

    // Editing the position drops the solve state, so the bus record reports 0 again.
    bank.Steps()[0].count = 0;
    EXPECT_FALSE(bank.HasStepState());
    EXPECT_EQ(bank.OutOfSteps(), 0);
    ASSERT_TRUE(bus.FillSolverRecord(&record, 1));
    EXPECT_EQ(record.bankOutOfSteps, 0);

    bank.SetStepState(0, -1);
    bank.ForgetStepState();
    EXPECT_FALSE(bank.HasStepState());
    EXPECT_EQ(bank.OutOfSteps(), 0);
}

}  // namespace
