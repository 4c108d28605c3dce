#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "case_file_run.h"
#include "cdf_host_records.h"
#include "dense_matrix.h"
#include "ieee_case_text.h"
#include "memory_record_cursor.h"
#include "number_text.h"
#include "solver.h"
#include "solver_handle.h"
#include "three_bus_network.h"

namespace {

constexpr double kRadiansPerDegree = 3.141592654 / 180.0;

struct Factors {
    std::vector<double> angles;
    std::vector<int> angleKeys;
    std::vector<double> voltages;
    std::vector<int> voltageKeys;
};

bool GetFactors(Solver& solver, int key, Factors& factors) {
    return solver.GetSensitivities(key, factors.angles, factors.angleKeys, factors.voltages, factors.voltageKeys);
}

struct BusState {
    double angle = 0.0;  // degrees
    double voltage = 0.0;
};

// Bus `observed` of the three-bus network solved with `mw` more active
// generation (or `mvar` more reactive) at bus `injected`.
BusState SolvedWithInjection(int injected, double mw, double mvar, int observed) {
    MemoryRecordCursor records;
    AddThreeBusNetwork(records);
    records.buses[injected - 1].generationP += mw;
    records.buses[injected - 1].generationQ += mvar;
    SolverHandle solver;
    EXPECT_TRUE(SolveTightly(*solver, records));
    MemoryRecordCursor results;
    results.CopyFrom(*solver->GetResultCursor());
    const BusRecord& bus = RecordOf(results, BusKey(observed));
    return {bus.angle, bus.voltage};
}

// A factor is the change per unit of mismatch, the negative of the change
// per unit injected: compared with central differences of two solves, 1 MW
// (for the angle) or 1 Mvar (for the voltage) more and less generation at
// each bus in turn.
TEST(Sensitivities, FactorsMatchFiniteDifferencesOfTwoSolves) {
    MemoryRecordCursor records;
    AddThreeBusNetwork(records);
    SolverHandle solver;
    ASSERT_TRUE(SolveTightly(*solver, records));
    std::vector<int> listOrder;
    for (const auto& bus : solver->GetNetwork()->buses) listOrder.push_back(bus->key);

    for (int chosen : {2, 3}) {
        SCOPED_TRACE(chosen);
        Factors factors;
        ASSERT_TRUE(GetFactors(*solver, BusKey(chosen), factors));
        EXPECT_EQ(factors.angleKeys, listOrder);
        EXPECT_EQ(factors.voltageKeys, listOrder);
        ASSERT_EQ(factors.angles.size(), listOrder.size());
        ASSERT_EQ(factors.voltages.size(), listOrder.size());
        for (std::size_t i = 0; i < listOrder.size(); ++i) {
            const int injected = listOrder[i] >> 8;
            SCOPED_TRACE(injected);
            if (injected == 1) {  // the slack takes up any injection of its own
                EXPECT_EQ(factors.angles[i], 0.0);
                EXPECT_EQ(factors.voltages[i], 0.0);
                continue;
            }
            const BusState up = SolvedWithInjection(injected, 1.0, 0.0, chosen);
            const BusState down = SolvedWithInjection(injected, -1.0, 0.0, chosen);
            const double angleChange = (up.angle - down.angle) * kRadiansPerDegree / 0.02;
            EXPECT_NEAR(factors.angles[i], -angleChange, 1e-6);
            // Voltage factors only of a load bus, for a load bus.
            if (chosen == 3 && injected == 3) {
                const BusState raised = SolvedWithInjection(injected, 0.0, 1.0, chosen);
                const BusState lowered = SolvedWithInjection(injected, 0.0, -1.0, chosen);
                EXPECT_NEAR(factors.voltages[i], -(raised.voltage - lowered.voltage) / 0.02, 1e-6);
            }
            else
                EXPECT_EQ(factors.voltages[i], 0.0);
        }
    }
}

// The two-area case under interchange control with area 2 held by a load
// bus: bus 3 (code "BA") carries 30 MW and `busThreeMvar`, bus 4 80 MW and
// 20 Mvar; bus 2 in area 1 50 MW. Solved tightly by a file run, each bus
// keyed by its number.
class AreaBusRun {
public:
    explicit AreaBusRun(double busThreeMvar)
        : folder_("sensitivities_area_bus_" + std::to_string(static_cast<int>(10 * busThreeMvar))) {
        CaseText c = TwoAreas();
        c.buses[1] = CardLine(c.buses[1]).At(41, "    50.00");
        c.buses[2] = BusCard(3, 0).At(19, " 2").At(41, "    30.00").At(50, FormatInCLocale("%9.2f", busThreeMvar));
        c.buses[3] = CardLine(c.buses[3]).At(41, "    80.00").At(50, "    20.00");
        WriteFileText(folder_ / "areas.cdf", c.Text());
        arguments_ = std::make_unique<RunArguments>(std::vector<std::string>{
            "-I", (folder_ / "areas.cdf").string(), (folder_ / "listing.txt").string(), "-T1e-11"});
        solved_ = solver_->Main(arguments_->Count(), arguments_->Items(), 0) == 1;
        // A file's buses have no keys; the factors are asked for by key, as
        // a host's buses have them.
        for (const auto& bus : solver_->GetNetwork()->buses) bus->key = BusKey(bus->externalNumber);
    }
    bool Solved() const { return solved_; }
    Solver& operator*() const { return *solver_; }

private:
    ScratchFolder folder_;
    std::unique_ptr<RunArguments> arguments_;
    SolverHandle solver_;
    bool solved_ = false;
};

// The area bus's voltage is an unknown of its own, as any load bus's: its
// dV/dQ factor against a central difference of two solves, 0.1 Mvar less
// and more load at the bus (the interchange held in both).
TEST(Sensitivities, AnAreaBusThatIsALoadBusHasItsVoltageFactor) {
    AreaBusRun run(10.0);
    ASSERT_TRUE(run.Solved());
    const NetBus& areaBus = *(*run).FindBus(3);
    ASSERT_EQ(areaBus.code, "BA");
    Factors factors;
    ASSERT_TRUE(GetFactors(*run, areaBus.key, factors));
    const auto at = std::find(factors.voltageKeys.begin(), factors.voltageKeys.end(), areaBus.key);
    ASSERT_NE(at, factors.voltageKeys.end());
    const double factor = factors.voltages[static_cast<std::size_t>(at - factors.voltageKeys.begin())];

    double voltage[2] = {};
    for (int i = 0; i < 2; ++i) {
        AreaBusRun changed(i == 0 ? 9.9 : 10.1);
        ASSERT_TRUE(changed.Solved());
        voltage[i] = (*changed).FindBus(3)->voltage;
    }
    // Less load is more injected; a factor is per unit of mismatch, the
    // negative of the change per unit injected (0.2 Mvar: 0.002 p.u.).
    EXPECT_NEAR(factor, -(voltage[0] - voltage[1]) / 0.002, 1e-6);
    EXPECT_GT(std::fabs(factor), 0.1);
}

// The factors are rows of the inverse Jacobian: on the 118-bus case, the
// sparse solves agree with a dense inversion of the same Jacobian.
TEST(Sensitivities, FactorsEqualTheDenseInverseOnThe118BusCase) {
    MemoryRecordCursor records;
    HostNetwork network = LoadCdfAsHostRecords(TEST_DATA_DIR "/case118.cdf");
    for (const BusRecord& bus : network.buses) {
        records.buses.push_back(bus);
        records.SetName(records.buses.back(), bus.name);
    }
    records.branches = network.branches;
    SolverHandle solver;
    ASSERT_EQ(solver->Attach(&records, nullptr, 0), 1);

    const auto jacobian = solver->FactorisedBusJacobian();
    ASSERT_TRUE(jacobian.has_value());
    const int m = jacobian->Rows();
    Matrix inverse(m, m);
    for (int i = 1; i <= jacobian->EntryCount(); ++i) {
        const MatrixEntry& entry = jacobian->Entry(i);
        inverse[entry.row - 1][entry.column - 1] = entry.value;
    }
    ASSERT_EQ(inverse.Invert(), 0);

    for (const int number : {118, 75}) {  // a load bus and a generator bus
        SCOPED_TRACE(number);
        const NetBus* chosen = nullptr;
        for (const auto& bus : solver->GetNetwork()->buses)
            if (bus->key == BusKey(number)) chosen = bus.get();
        ASSERT_NE(chosen, nullptr);
        Factors factors;
        ASSERT_TRUE(GetFactors(*solver, BusKey(number), factors));
        const bool loadBus = chosen->code == "B";
        double scale = 0.0;
        for (int j = 0; j < m; ++j) scale = std::max(scale, std::fabs(inverse[chosen->firstVariable - 1][j]));
        std::size_t i = 0;
        for (const auto& bus : solver->GetNetwork()->buses) {
            if (bus->code.find('S') == std::string::npos) {
                const int column = bus->firstVariable - 1;
                EXPECT_NEAR(factors.angles[i], inverse[chosen->firstVariable - 1][column], 1e-9 * scale);
                if (loadBus && bus->code == "B") {
                    EXPECT_NEAR(factors.voltages[i], inverse[chosen->firstVariable][column + 1], 1e-9 * scale);
                }
            }
            ++i;
        }
    }
}

// The arrays keep what the caller had in them.
TEST(Sensitivities, NoFactorsWithoutTheBusOrAnInvertibleJacobian) {
    struct Case {
        const char* what;
        bool island;
        int chosen;
    };
    const Case cases[] = {
        {"no bus has the key", false, 9},
        // Buses 4-6 carry nothing, so the power flow solves; their angles
        // have no reference, so the Jacobian is singular, though rounding
        // leaves its last pivot a little off 0.
        {"a bus of the solved part", true, 3},
        {"a bus of the isolated group", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRecordCursor records;
        AddThreeBusNetwork(records);
        if (c.island) {
            for (int number : {4, 5, 6}) records.AddBus(number, 1, nullptr);
            records.AddBranch(BranchRecord::Line, 4, 5, 0.01, 0.1);
            records.AddBranch(BranchRecord::Line, 5, 6, 0.02, 0.13);
            records.AddBranch(BranchRecord::Line, 4, 6, 0.03, 0.17);
        }
        SolverHandle solver;
        ASSERT_EQ(solver->Attach(&records, nullptr, 0), 1);
        Factors factors{{7.0}, {7}, {8.0}, {8}};
        EXPECT_FALSE(GetFactors(*solver, BusKey(c.chosen), factors));
        EXPECT_EQ(factors.angles, std::vector<double>{7.0});
        EXPECT_EQ(factors.angleKeys, std::vector<int>{7});
        EXPECT_EQ(factors.voltages, std::vector<double>{8.0});
        EXPECT_EQ(factors.voltageKeys, std::vector<int>{8});
    }
}

}  // namespace
