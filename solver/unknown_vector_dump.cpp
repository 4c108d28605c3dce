/*
 * Names every unknown of the solver's numbering by the mismatch it balances, and writes a vector
 * entry by entry against those names. WriteUnknownVector builds a 1-based name table in two
 * passes: first from the buses, with their power, area, flow-regulating branch and generator rows,
 * then from each device family at its base. It then builds the whole text, writes it and closes
 * the file, and stops the run where closing fails. WriteRequestedVectors turns the continuation
 * off first, then computes each requested vector and writes it out or passes it on.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "number_text.h"
#include "solution_values.h"
#include "solver.h"

// The null vector as a text file: a head line with the count, then one line
// per equation in the order of the numbering, with the equation's name
// (what its mismatch balances) and its entry, and a closing line 0.

namespace {

// The generator model's eleven equations, in their order.
constexpr const char* kGeneratorRows[] = {"dPg", "dQg", "dEq", "dEd", "dVd", "dVq",
                                          "dId", "dIq", "dVr", "dVi", "dIa"};

// Names rows base+1 through base+rows as family, device number, underscore and row, so the third
// row of the second SVC is Fsvc2_3.
void NameDeviceRows(std::vector<std::string>& names, int base, int rows, const char* family, int device) {
    for (int k = 1; k <= rows; ++k) names[base + k] = FormatInCLocale("%s%d_%d", family, device, k);
}

}  // namespace

void Solver::WriteUnknownVector(int count, FILE* file) {
    const Network& network = *network_;
    // Has one slot per unknown plus slot 0, so the numbering's 1-based indices address it
    // directly.
    std::vector<std::string> names(static_cast<std::size_t>(variableCount_) + 1);
    for (const auto& owned : network.buses) {
        const NetBus& bus = *owned;
        const int number = ListedNumber(bus);
        const int first = bus.firstVariable;
        names[first] = FormatInCLocale("dP%d", number);
        names[first + 1] = FormatInCLocale("dQ%d", number);
        if (switches_.areaControl && CodeHas(bus.code, "A") && bus.area)
            names[first + 2] = FormatInCLocale("dPA%d", bus.area->number);
        if (switches_.pqTransformerControl)
            for (const AdjacencyNode& node : bus.regulatingBranches) {
                const NetBranch& branch = *node.branch;
                if (!IsFlowRegulating(branch)) continue;
                // The flow row is named by both ends, this bus first: bus 3 regulating towards bus
                // 7 gives dP3_7 or dQ3_7.
                const NetBus& other = branch.from == &bus ? *branch.to : *branch.from;
                const bool active = branch.code == "RP" || CodeHas(branch.code, "PM");
                names[branch.variable] = FormatInCLocale(active ? "dP%d_%d" : "dQ%d_%d", number, ListedNumber(other));
            }
        if (bus.generator)
            for (int k = 0; k < 11; ++k)
                names[bus.generator->base + 1 + k] = FormatInCLocale("%s%d", kGeneratorRows[k], number);
    }
    // The links' unknowns lead the devices' block, eleven per rectifier.
    int next = busVariableCount_;
    int link = 0;
    for (const auto& converter : network.converters)
        if (converter->code == "R") {
            // Only rectifiers take rows, packed one after another: with busVariableCount_ at 20,
            // the first gets 21 to 31 and the second 32 to 42.
            NameDeviceRows(names, next, 11, "Fdc", ++link);
            next += 11;
        }
    int device = 0;
    // Each family counts its devices from 1 again in the network's order, and its rows start after
    // the device's own base.
    for (const auto& svc : network.svcs) NameDeviceRows(names, svc->base, 3, "Fsvc", ++device);
    device = 0;
    for (const auto& tcsc : network.tcscs) NameDeviceRows(names, tcsc->base, 7, "Ftcsc", ++device);
    device = 0;
    for (const auto& statcom : network.statcoms) NameDeviceRows(names, statcom->base, 7, "Fstat", ++device);

    std::string text = FormatInCLocale("%d 1\n", count);
    // Stops at the end of the name table, so a count above variableCount_ still writes only
    // variableCount_ lines.
    for (int i = 1; i <= count && i < static_cast<int>(names.size()); ++i)
        text += FormatInCLocale("%4d %8s %-11.5g\n", i, names[i].c_str(), nullVector_[i]);
    text += FormatInCLocale("%4d %8s %-11.5g\n", 0, "0", 0.0);
    std::fputs(text.c_str(), file);
    if (!CloseFile(file)) {
        // Takes errno at once, before fprintf can change it.
        const int error = errno;
        std::fprintf(diagnostics_, "The unknown vector could not be written: %s\n",
                     error != 0 ? std::strerror(error) : "the data could not be written");
        Abort(1);
    }
}

void Solver::WriteRequestedVectors() {
    const char* left = OptionValue('y');
    const char* right = OptionValue('Y');
    if (IsEmptyValue(left) && IsEmptyValue(right)) return;
    // The vectors are of the power flow's own Jacobian, without the
    // continuation's row.
    SetContinuation(Continuation::Off);
    double eigenvalue = 0.0;
    // Writes the left vector to the file named by option y before the right one is computed, and
    // passes the right one to the host through Hook.
    if (!IsEmptyValue(left)) {
        InversePowerIteration(40, 1, 1e-5, 0, &eigenvalue);
        WriteUnknownVector(variableCount_, OpenOutput(left));
    }
    if (!IsEmptyValue(right)) {
        InversePowerIteration(40, 1, 1e-5, 1, &eigenvalue);
        Hook('Y', nullVector_.data(), 1.0);
    }
}
