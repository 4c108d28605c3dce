/*
 * Checks how one-port elements placed on the fixture's bus behave. The tests cover how moves of
 * the bus, the element or its label are shared out between the bus end and the free end, and how
 * the body is hit and bounded. They also cover how voltage values come from the bus, how copies
 * and deletions treat the bus connection, and how result labels format their numbers. Each test
 * places elements through PlaceOnePort on the fixture's model and bus, then works only through
 * public element and model calls.
 */
#include <gtest/gtest.h>

#include "generator.h"
#include "load.h"
#include "one_port_fixture.h"
#include "shunt.h"
#include "variable_bank.h"

namespace {

class OnePortTest : public ::testing::Test, protected OnePortFixture {};

TEST_F(OnePortTest, MovingABusDragsItsUnselectedOnePortsAlong) {
    Generator& generator = PlaceOnePort<Generator>(*model, {105, 120}, 0);  // ends (100, 120), (80, 120)
    Load& load = PlaceOnePort<Load>(*model, {105, 130});                     // ends (100, 130), (70, 130)
    Rect generatorBody = generator.GetBoundingRect();
    // Selecting the load but not the generator sets up both cases: the bus drags an unselected
    // one-port whole, and a selected one is left to the selection.
    model->AddToSelection(&load);
    model->AddToSelection(&bus);

    bus.Move(10, 5, true);
    // The generator moved whole by (10, 5), so (100, 120) becomes (110, 125) and (80, 120) becomes
    // (90, 125), and its body shifts by the same offset.
    EXPECT_EQ(generator.GetConnectionPoint(0), (Point{110, 125}));
    EXPECT_EQ(generator.GetConnectionPoint(1), (Point{90, 125}));
    generatorBody.Offset(10, 5);
    EXPECT_EQ(generator.GetBoundingRect(), generatorBody);
    // A selected one-port is moved by the selection itself: only its bus end
    // goes with the bus here.
    EXPECT_EQ(load.GetConnectionPoint(0), (Point{110, 135}));
    EXPECT_EQ(load.GetConnectionPoint(1), (Point{70, 130}));
}

TEST_F(OnePortTest, MovingAOnePortLeavesAConnectedBusEndToItsBus) {
    Generator& generator = PlaceOnePort<Generator>(*model, {105, 120}, 0);
    const Point label{35, 128};  // the label's top-left corner
    // With true the bus end stays on the bus while the free end moves by (5, 10), from (80, 120)
    // to (85, 130), and the body follows the free end.
    generator.Move(5, 10, true);
    EXPECT_EQ(generator.GetConnectionPoint(0), (Point{100, 120}));
    EXPECT_EQ(generator.GetConnectionPoint(1), (Point{85, 130}));
    EXPECT_EQ(generator.GetBoundingRect(), (Rect{70, 135, 100, 165}));  // now hanging below end 1
    // The label moves by the full offset even though end 0 stayed put.
    EXPECT_EQ(generator.GetLabel(0)->GetRect().left, label.x + 5);
    EXPECT_EQ(generator.GetLabel(0)->GetRect().top, label.y + 10);

    // With false the bus end moves as well, so its x goes from 100 to 105.
    generator.Move(5, 0, false);
    EXPECT_EQ(generator.GetConnectionPoint(0), (Point{105, 120}));

    // With its label selected only the label moves.
    ASSERT_TRUE(generator.HitTest({50, 140}));
    ASSERT_EQ(generator.GetSelectedLabel(), 0);
    generator.Move(0, 20, true);
    // End 1 stays at (90, 130), where the two earlier moves left it, and the label's top gains
    // this 20 on top of the earlier 10.
    EXPECT_EQ(generator.GetConnectionPoint(1), (Point{90, 130}));
    EXPECT_EQ(generator.GetLabel(0)->GetRect().top, label.y + 30);
}

TEST_F(OnePortTest, HitTestAndBoundsOfTheBody) {
    Generator& generator = PlaceOnePort<Generator>(*model, {105, 120}, 0);  // body 45..75 x 105..135
    Point nearest;
    // HitTestBody returns a squared distance, so a point on the body's corner gives 0.
    EXPECT_EQ(generator.HitTestBody({75, 135}, nearest), 0);  // edges count
    // (80, 123) against the nearest point (60, 120) gives 20 squared plus 3 squared, which is 409.
    EXPECT_EQ(generator.HitTestBody({80, 123}, nearest), 20 * 20 + 3 * 3);
    EXPECT_EQ(nearest, (Point{60, 120}));
    // The body, the label below it and the bus end, grown by 30.
    Rect bounds = generator.CalcBoundingRect();
    // The left edge comes from the label's left at 35 and the right edge from the bus end at x
    // 100, each pushed out by 30.
    EXPECT_EQ(bounds.left, 35 - 30);
    EXPECT_EQ(bounds.top, 105 - 30);
    EXPECT_EQ(bounds.right, 100 + 30);
}

TEST_F(OnePortTest, VoltageIndexAndBaseVoltageAreThoseOfTheBusWhileOn) {
    Load& load = PlaceOnePort<Load>(*model, {105, 120});
    Load& alone = PlaceOnePort<Load>(*model, {400, 120});
    // The index is the reciprocal of the bus voltage, 1 / 1.25 = 0.8, and the base voltage 110 is
    // the bus's; the load at (400, 120) is on no bus and gets zeros.
    bus.GetValues()[Bus::kVoltage] = 1.25;
    EXPECT_DOUBLE_EQ(load.GetVoltageIndex(), 0.8);
    EXPECT_EQ(load.GetBaseVoltage(), 110.0);
    EXPECT_EQ(alone.GetVoltageIndex(), 0.0);
    EXPECT_EQ(alone.GetBaseVoltage(), 0.0);
    // Switching the load off drops both values to zero while its connection remains.
    load.SetOn(false);
    EXPECT_EQ(load.GetVoltageIndex(), 0.0);
    EXPECT_EQ(load.GetBaseVoltage(), 0.0);
}

TEST_F(OnePortTest, ACopyConnectsToNothingAndKeepsValuesFlagAndSteps) {
    // A bus at the origin, where copies are made before they move.
    Bus& origin = AddBus<Bus>(*model, Point{0, 0}, true);
    // With steps 2 and 1 and a factor of 10, the copy lands 20 to the right of and 10 below the
    // original.
    model->SetDuplicationSteps(2, 1, 10);
    Generator& generator = PlaceOnePort<Generator>(*model, {105, 120}, 0);
    generator.GetValues()[Generator::kP] = 42;
    // The element is switched off before copying, so that the copy's IsOn shows whether the flag
    // carries over.
    generator.SetOn(false);

    std::unique_ptr<IElement> copy = generator.Duplicate(false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetElementType(), ElementType::Generator);
    EXPECT_EQ(KeyCategory(copy->GetKey()), Category::Generator);
    EXPECT_NE(copy->GetKey(), generator.GetKey());
    // End 0 keeps key 0 and end 1 keeps -1, and the bus at the origin lists nothing, so the copy
    // joins no bus even though it is made there.
    EXPECT_EQ(copy->GetEndKeys(), (std::array<int, 2>{0, -1}));
    EXPECT_TRUE(origin.GetKeyList().empty());
    // (100, 120) and (80, 120) are shifted by (20, 10), and the body 45..75 by 105..135 likewise
    // becomes 65..95 by 115..145.
    EXPECT_EQ(copy->GetConnectionPoint(0), (Point{120, 130}));
    EXPECT_EQ(copy->GetConnectionPoint(1), (Point{100, 130}));
    EXPECT_EQ(copy->GetBoundingRect(), (Rect{65, 115, 95, 145}));
    EXPECT_EQ(copy->GetValues()[Generator::kP], 42.0);
    EXPECT_FALSE(copy->IsOn());
    // The copy's label is built from the copied kP of 42 with Q at 0, even though the copy is off.
    EXPECT_EQ(static_cast<Generator&>(*copy).GetLabel(0)->GetText(), "Sg=42.00/0.00");

    VariableBank& bank = PlaceOnePort<VariableBank>(*model, {105, 130});
    bank.Steps() = {{1, 2.0}, {3, 4.0}};
    // Duplicate(true) still copies the list of steps, which is checked by its count and by the
    // second step's value.
    std::unique_ptr<IElement> bankCopy = bank.Duplicate(true);
    ASSERT_NE(bankCopy, nullptr);
    EXPECT_EQ(bankCopy->GetElementType(), ElementType::VariableBank);
    EXPECT_EQ(static_cast<VariableBank&>(*bankCopy).GetSteps().size(), 2u);
    EXPECT_EQ(static_cast<VariableBank&>(*bankCopy).GetSteps()[1].mvar, 4.0);
}

TEST_F(OnePortTest, DeletingAOnePortOrItsBusUndoesTheConnection) {
    Shunt& shunt = PlaceOnePort<Shunt>(*model, {105, 120});
    Load& load = PlaceOnePort<Load>(*model, {105, 130});
    // The bus lists its one-ports in the order they were placed.
    EXPECT_EQ(bus.GetKeyList(), (std::vector<int>{shunt.GetKey(), load.GetKey()}));
    model->DeleteElement(&shunt);
    EXPECT_EQ(bus.GetKeyList(), (std::vector<int>{load.GetKey()}));
    // Deleting the bus resets the load's bus end key to 0 and leaves end 1 at -1, so the load
    // reports a free end.
    model->DeleteElement(&bus);
    EXPECT_EQ(load.GetEndKeys(), (std::array<int, 2>{0, -1}));
    EXPECT_TRUE(load.HasFreeEnd());
}

// A label keeps its fixed decimals while the whole part is one a double
// holds exactly; beyond, the exponent form keeps it a few characters long.
TEST_F(OnePortTest, LabelsOfHugeValuesTakeTheExponentForm) {
    Generator& generator = PlaceOnePort<Generator>(*model, {105, 110}, 0);
    Load& load = PlaceOnePort<Load>(*model, {105, 120});
    Capacitor& capacitor = PlaceOnePort<Capacitor>(*model, {105, 130});
    Shunt& shunt = PlaceOnePort<Shunt>(*model, {105, 135});
    SetBusVoltage(1.0);
    struct Case {
        double value;
        const char *generatorLabel, *remoteGeneratorLabel, *loadLabel, *capacitorLabel, *shuntLabel;
    };
    // 999999999999999 keeps its fixed form, while -1e15, one more in magnitude, already takes the
    // exponent, as does 1e300.
    const Case cases[] = {
        {123.456, "Sg=123.46/-2.00", "123.456/-2.000", "Sl=123.46/-2.00", "Qc=123.46", "Ssh=123.46/-2.00"},
        {999999999999999.0, "Sg=999999999999999.00/-2.00", "999999999999999.000/-2.000",
         "Sl=999999999999999.00/-2.00", "Qc=999999999999999.00", "Ssh=999999999999999.00/-2.00"},
        {1e300, "Sg=1.00e+300/-2.00", "1.000e+300/-2.000", "Sl=1.00e+300/-2.00", "Qc=1.00e+300",
         "Ssh=1.00e+300/-2.00"},
        {-1e15, "Sg=-1.00e+15/-2.00", "-1.000e+15/-2.000", "Sl=-1.00e+15/-2.00", "Qc=-1.00e+15",
         "Ssh=-1.00e+15/-2.00"},
    };
    // Each case puts the value into the first quantity of each element and -2 into the second
    // where there is one; the capacitor shows only Q.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        generator.GetValues()[Generator::kP] = c.value;
        generator.GetValues()[Generator::kQ] = -2;
        // The local form adds the Sg= prefix and uses two decimals, while the remote form drops
        // the prefix and uses three.
        model->SetRemote(false);
        generator.UpdateResultLabel(nullptr);
        EXPECT_EQ(generator.GetLabel(0)->GetText(), c.generatorLabel);
        model->SetRemote(true);
        generator.UpdateResultLabel(nullptr);
        EXPECT_EQ(generator.GetLabel(0)->GetText(), c.remoteGeneratorLabel);
        // Remote is switched back off so that the load, capacitor and shunt labels are checked in
        // the local form.
        model->SetRemote(false);

        load.GetValues()[Load::kPConstantPower] = c.value;
        load.GetValues()[Load::kQConstantPower] = -2;
        load.UpdateResultLabel(nullptr);
        EXPECT_EQ(load.GetLabel(0)->GetText(), c.loadLabel);

        // The capacitor's value sits at Shunt's kQ index.
        capacitor.GetValues()[Shunt::kQ] = c.value;
        capacitor.UpdateResultLabel(nullptr);
        EXPECT_EQ(capacitor.GetLabel(0)->GetText(), c.capacitorLabel);

        shunt.GetValues()[Shunt::kP] = c.value;
        shunt.GetValues()[Shunt::kQ] = -2;
        shunt.UpdateResultLabel(nullptr);
        EXPECT_EQ(shunt.GetLabel(0)->GetText(), c.shuntLabel);
    }
}

}  // namespace
