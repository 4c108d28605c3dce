// The power flow's file road: the model's own IEEE common-format case, the
// solver's run over it, and the solution listing read back.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "bus.h"
#include "bus_card.h"
#include "case_numbering.h"
#include "element_key.h"
#include "message_sink.h"
#include "power_system.h"
#include "replacement_file.h"
#include "scope_exit.h"
#include "solution_listing.h"
#include "variable_bank.h"
#include "view.h"

namespace {

// Bus numbers take four columns in a case file.
constexpr int kLargestCaseNumber = 9999;
// Columns of the numbers in a branch card: the from and to bus, the
// circuit, the controlled bus.
constexpr std::size_t kFromColumn = 0;
// Columns counted from zero: the to bus starts at the sixth character, the circuit is the single
// character at column 16 and the controlled bus starts at column 68.
constexpr std::size_t kToColumn = 5;
constexpr std::size_t kCircuitColumn = 16;
constexpr std::size_t kControlledColumn = 68;
constexpr std::size_t kNumberWidth = 4;

// Overwrites exactly the four characters at `column` with the number right-aligned, so 42 becomes
// "  42" and the rest of the card keeps its position.
void PutNumber(std::string& card, std::size_t column, int number) {
    char field[16];
    std::snprintf(field, sizeof field, "%4d", number);
    card.replace(column, kNumberWidth, field);
}

// Reads the four characters at `column` as an integer, so " 12 " gives 12; a blank or non-numeric
// field leaves 0. The card must reach past column + 4, which the branch loop checks before calling
// it.
int NumberAt(const std::string& card, std::size_t column) {
    int number = 0;
    std::istringstream(card.substr(column, kNumberWidth)) >> number;
    return number;
}

// Reads the bytes unchanged, with no newline translation. It returns false when the file cannot be
// opened or a read error occurs; stopping at end of file is not a failure.
bool ReadWholeFile(const char* path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

}  // namespace

// The banks get a state first, which may run a whole solve, and the case is composed in memory
// before the file is touched. A null path or either failure returns false with nothing written.
bool PowerSystem::ExportIEEECommonFormat(const char* path) {
    CaseNumbering numbering;
    std::string text;
    if (!path || !GiveBanksAState() || !ComposeIeeeCase(text, numbering)) return false;
    // A failed write leaves the file that was there as it was.
    try {
        // The composed text goes out as raw bytes.
        WriteFileReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const FileWriteError&) {
        ShowMessageBox(std::string("Cannot write the file ") + path + "!");
        return false;
    }
    return true;
}

// A card holds a switched bank as the fixed shunt of its position, which
// only a solve gives: a bank that no solve has seen (never solved, edited
// since, copied, reopened) has the network solved first, as the export
// through the solver does. A failed solve has told why. A bus group holds
// its banks as they are.
bool PowerSystem::GiveBanksAState() {
    // The groups are built first because a grouped bus is skipped here.
    BuildBusGroups();
    for (const auto& [key, element] : lists_[kBuses].Entries()) {
        const auto* bus = dynamic_cast<const Bus*>(element);
        if (!bus || busGroups_.GetGroup(key) >= 0 ||
            static_cast<int>(element->GetValues()[Bus::kKind]) != Bus::kBankKind)
            continue;
        const std::vector<IElement*> banks = bus->SwitchedBanks();
        const auto* bank = banks.empty() ? nullptr : dynamic_cast<const VariableBank*>(banks.front());
        // A single solve gives a state to every bank, so the loop stops at the first bank still
        // without one. It counts as success only when the solve returns 1.
        if (bank && !bank->HasStepState()) return SolveThroughRecords(nullptr, nullptr) == 1;
    }
    return true;
}

bool PowerSystem::ComposeIeeeCase(std::string& text, CaseNumbering& numbering) {
    // A case needs at least two buses.
    if (lists_[kBuses].GetCount() < 2) return false;
    BuildBusGroups();
    if (!OneSwitchedBankPerBus()) return false;
    const auto groupNumbers = CaseNumbering::FreeGroupNumbers(lists_[kBuses], busGroups_.GetGroupCount());
    // A grouped bus takes its group's free number and any other bus takes its key serial. Both
    // ends of a line inside one group therefore get the same number, which the branch loop tests.
    auto numberOf = [&](int busKey) {
        const int group = busGroups_.GetGroup(busKey);
        return group >= 0 ? groupNumbers[static_cast<std::size_t>(group)] : static_cast<int>(KeySerial(busKey));
    };
    // Any number above 9999 stops the whole export with a message that names the bus.
    auto fitsCase = [&](int number, const std::string& name) {
        if (number <= kLargestCaseNumber) return true;
        ShowMessageBox("Bus '" + name + "' takes the number " + std::to_string(number) +
                       ", which does not fit the four digits of a bus number in the IEEE common data format!");
        return false;
    };
    char title[64];
    // The title card carries the MVA base, six wide with one decimal.
    std::snprintf(title, sizeof title, " 00/00/00 %-20s %6.1f\n", "Quellmark", GetMvaBase());
    text = title;
    text += "BUS DATA FOLLOWS\n";
    // Set by any group or bus card of swing type; a case with none is refused after the bus
    // section.
    bool swing = false;

    // A group is one bus of the case, with the data its record merges.
    for (int index = 0; index < busGroups_.GetGroupCount(); ++index) {
        BusRecord record;
        // A group whose record cannot be filled is left out of the case.
        if (!busGroups_.FillGroupRecord(index, &record)) continue;
        const BusCard card = BusCard::OfRecord(record, groupNumbers[static_cast<std::size_t>(index)], GetMvaBase());
        if (!fitsCase(card.number, card.name)) return false;
        // A swing group must carry generation in its merged record.
        if (card.type == BusCard::kSwingType && !record.hasGeneration) {
            ShowMessageBox("Generator must be connected to the swing bus!");
            return false;
        }
        swing = swing || card.type == BusCard::kSwingType;
        text += card.Text() + '\n';
        // Maps the case number back to the group index, so the listing's rows find their group
        // later.
        numbering.AddGroup(card.number, index);
    }
    for (const auto& [key, bus] : lists_[kBuses].Entries()) {
        // These buses are already in the case through their group's card.
        if (busGroups_.GetGroup(key) >= 0) continue;
        if (!fitsCase(numberOf(key), bus->GetName())) return false;
        std::string card;
        int flags = 0;
        if (!bus->WriteCDFCard(card, &flags)) {
            if (view_) view_->InvalidateAll();
            ShowMessageBox("Selected bus is not connected appropriately!");
            return false;
        }
        // Bit 0 of the flags marks a swing card.
        swing = swing || (flags & 1) != 0;
        text += card + '\n';
        numbering.AddBus(numberOf(key), key);
    }
    if (!swing) {
        ShowMessageBox("There is no swing bus in PS model!\nThere must be at least one swing bus in PS model!!!");
        return false;
    }

    // The -999 card closes the bus section.
    text += "-999\nBRANCH DATA FOLLOWS\n";
    for (const auto& [key, line] : lists_[kLines].Entries()) {
        // Switched-off branches do not enter the case.
        if (!line->IsOn()) continue;
        std::string card;
        // A card too short to hold the controlled bus column is refused along with the failed
        // ones, so later reads and writes stay inside the string.
        if (!line->WriteCDFCard(card, nullptr) || card.size() < kControlledColumn + kNumberWidth) {
            if (view_) view_->InvalidateAll();
            ShowMessageBox("Selected line is not connected appropriately!");
            return false;
        }
        const auto& ends = line->GetEndKeys();
        const int from = numberOf(ends[0]);
        const int to = numberOf(ends[1]);
        if (from == to) {
            // Both ends are one node: the solver would refuse the whole case.
            ReportWarning("Line '" + line->GetName() + "' connects buses of one bus group and is left out of the solution!");
            continue;
        }
        // The controlled bus is one of the ends, named by its serial.
        const int controlled = NumberAt(card, kControlledColumn);
        // The line writes the controlled bus as a key serial, which is swapped for the case number
        // of the matching end. For example, serial 7 at the from end, with that bus in a group
        // numbered 12, becomes 12. A number that matches neither end stays as written.
        if (controlled != 0 && controlled == static_cast<int>(KeySerial(ends[0]))) PutNumber(card, kControlledColumn, from);
        else if (controlled != 0 && controlled == static_cast<int>(KeySerial(ends[1]))) PutNumber(card, kControlledColumn, to);
        PutNumber(card, kFromColumn, from);
        PutNumber(card, kToColumn, to);
        // The circuit character becomes the one the numbering returns for this branch, its two
        // numbers and the card's own circuit. The listing's circuit is matched through the same
        // numbering when the solution is read.
        card[kCircuitColumn] = numbering.AddBranch(key, from, to, card[kCircuitColumn]);
        text += card + '\n';
    }
    text += "-999\nEND OF DATA\n";
    return true;
}

int PowerSystem::SolveThroughFiles(const char* inFile, const char* outFile) {
    // With no outFile, the listing sits beside the case, so "case.cdf" gives "case.cdf.lst".
    const std::string listing = outFile ? outFile : std::string(inFile) + ".lst";
    bool keepListing = false;
    // Runs on every return: it releases any solver, clears the grouping flag that ReadSolution
    // set, deletes the case file, and deletes the listing unless a remote model keeps it.
    ScopeExit endStudy([&] {
        if (solver_) solver_->Release();
        solver_ = nullptr;
        groupBuses_ = false;
        std::remove(inFile);
        if (!keepListing) std::remove(listing.c_str());
    });
    CaseNumbering numbering;
    std::string text;
    if (!GiveBanksAState() || !ComposeIeeeCase(text, numbering)) return 0;
    {
        std::ofstream file(inFile, std::ios::binary | std::ios::trunc);
        file << text;
        // Closing before the check makes a failed flush count as a failed write; the solver reads
        // the file only after this block.
        file.close();
        if (!file) {
            ShowMessageBox(std::string("Cannot write the file ") + inFile + "!");
            return 0;
        }
    }
    if (!StartStudy()) return 0;
    const char* const items[] = {"Ostrand", "-I", inFile, listing.c_str()};
    // The solver takes command-line style items: a program name, -I, the case file and the listing
    // path. Only a return of 1 means solved.
    const int solved = solver_->Main(4, items, 0);
    if (solved != 1) ReportSolverFailure();
    solver_->Release();
    // Released before the listing is read; the scope exit then finds no solver.
    solver_ = nullptr;
    if (solved != 1 || !ReadSolution(listing.c_str(), numbering)) return 0;
    keepListing = remote_;
    if (view_) view_->InvalidateAll();
    return 1;
}

bool PowerSystem::ReadSolution(const char* path) {
    CaseNumbering numbering;
    std::string text;
    // The case is composed again only to rebuild the numbering, and its text is dropped. No bank
    // is given a state here, so the listing must come from a case numbered the same way.
    return path && ComposeIeeeCase(text, numbering) && ReadSolution(path, numbering);
}

bool PowerSystem::ReadSolution(const char* path, CaseNumbering& numbering) {
    // Reports the listing line and the reason through the sink, then yields false for the caller
    // to return.
    auto fail = [&](int line, const std::string& reason) {
        const std::string text = "Solution file '" + std::string(path) + "', line " + std::to_string(line) + ": " + reason;
        if (sink_) sink_->AddMessage(IMessageSink::Failure, text.c_str());
        return false;
    };
    std::string text;
    if (!ReadWholeFile(path, text)) {
        const std::string message = "Cannot open the solution file '" + std::string(path) + "'!";
        if (sink_) sink_->AddMessage(IMessageSink::Failure, message.c_str());
        return false;
    }
    SolutionListing listing;
    ListingError error;
    if (!ParseSolutionListing(text, listing, error)) return fail(error.line, error.reason);

    // Every row is matched to its element before any element changes.
    std::vector<BusRecord> buses;
    std::vector<BranchRecord> branches;
    std::map<int, std::size_t> branchAt;  // element key -> index in branches
    // Gives 0 when the bus is not found or has no values.
    auto nominalKv = [this](int busKey) {
        IElement* bus = FindByKey(busKey);
        const double* values = bus ? bus->GetValues() : nullptr;
        return values ? values[Bus::kNominalKv] : 0.0;
    };
    for (const ListedBus& listed : listing.buses) {
        const auto node = numbering.Find(listed.number);
        if (!node) return fail(listed.line, "bus " + std::to_string(listed.number) + " is not in the network");
        BusRecord& bus = buses.emplace_back();
        // A group node gets the group's key from BusGroups, and a single bus gets its own element
        // key.
        bus.key = node->group ? BusGroups::GroupKey(node->id) : node->id;
        bus.voltage = listed.voltage;
        bus.angle = listed.angle;
        bus.generationP = listed.generationP;
        bus.generationQ = listed.generationQ;
        for (const ListedBranch& row : listed.branches) {
            // Finds which branch, and which end of it, this row describes from the listing bus,
            // the far bus and the circuit.
            const auto end = numbering.TakeBranchEnd(listed.number, row.farBus, row.circuit);
            if (!end)
                return fail(row.line, "no line or transformer of the network joins buses " +
                                          std::to_string(listed.number) + " and " + std::to_string(row.farBus));
            // The row at the first end seen creates the record and the row at the other end fills
            // its other half. For example, the from-end row sets pFrom and the to-end row sets
            // pTo.
            auto [at, added] = branchAt.emplace(end->key, branches.size());
            if (added) {
                BranchRecord& record = branches.emplace_back();
                record.key = end->key;
                const auto& ends = FindByKey(end->key)->GetEndKeys();
                record.fromBaseKv = nominalKv(ends[0]);
                record.toBaseKv = nominalKv(ends[1]);
            }
            BranchRecord& record = branches[at->second];
            (end->atFrom ? record.pFrom : record.pTo) = row.p;
            (end->atFrom ? record.qFrom : record.qTo) = row.q;
            (end->atFrom ? record.currentFrom : record.currentTo) = row.current;
            if (row.transformer) {
                // The ratio as the from end sees it.
                record.tapRatio = end->atFrom ? row.ratio : (row.ratio != 0.0 ? 1.0 / row.ratio : 0.0);
                record.phaseShift = row.shift;
            }
        }
    }
    // The grouping flag holds only while the records are applied; SolveThroughFiles clears it on
    // exit.
    groupBuses_ = numbering.HasGroups();
    ApplyRecords(buses, branches, false);
    if (remote_) {
        if (view_) view_->InvalidateAll();
        ShowMessageBox("Problem successfully solved!");
    }
    return true;
}
