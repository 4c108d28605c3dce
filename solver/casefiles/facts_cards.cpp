/*
 * Reads the FACTS cards of a deck and writes them back: "FS " for an SVC, "FC " for a TCSC, and
 * "FT " for a STATCOM. ReadFactsCard makes a FactsCardReader for one line. Each card looks up its
 * two buses by their 12-character names among the buses already in the network, and keeps the
 * first missing one in fault_. A card returns a message instead of adding a device when a value is
 * out of range or a card for the same buses was already read. FactsCards writes all SVCs, then all
 * TCSCs, then all STATCOMs, each as one line of text.
 */
#include "facts_cards.h"

#include <cmath>

#include "card_fields.h"
#include "number_text.h"
#include "solver.h"
#include "warned_fields.h"

namespace {

// Current limits of a STATCOM card that gives none.
constexpr double kNoCurrentLimit = 99999999.0;

// Returns the first bus with exactly this name, or null. Unlike the DC cards, it never adds a bus.
NetBus* BusNamed(Network& network, const std::string& name) {
    for (const auto& bus : network.buses)
        if (bus->name == name) return bus.get();
    return nullptr;
}

// fault_ persists across Bus calls, so both buses are looked up before the card fails on the first
// one missing.
class FactsCardReader {
public:
    FactsCardReader(Solver& solver, const std::string& line, WarnedFields& fields)
        : solver_(solver), network_(*solver.GetNetwork()), line_(line), fields_(fields) {}

    std::string Read();

private:
    // The bus named in columns col..col+11; sets the fault when none is.
    NetBus* Bus(int col);
    std::string Svc();
    std::string Tcsc();
    std::string Statcom();
    NetBus* LowSideBus(NetBus& svcBus, double& lowKv);

    Solver& solver_;
    Network& network_;
    const std::string& line_;
    WarnedFields& fields_;  // set to line_
    std::string fault_;
};

// Any other code returns an empty string, with no fault.
std::string FactsCardReader::Read() {
    const std::string code = line_.substr(0, 3);
    if (code == "FS ") return Svc();
    if (code == "FC ") return Tcsc();
    if (code == "FT ") return Statcom();
    return {};
}

NetBus* FactsCardReader::Bus(int col) {
    const std::string name = GetField(line_, col, 12, 12);
    NetBus* bus = BusNamed(network_, name);
    // Only the first missing bus is named.
    if (!bus && fault_.empty()) fault_ = "the bus \"" + name + "\" of the card does not exist";
    return bus;
}

// "FS ": an SVC at its bus (or, with a transformer reactance, at a
// low-side bus the card makes) holding the controlled bus's voltage.
std::string FactsCardReader::Svc() {
    NetBus* svcBus = Bus(7);
    NetBus* controlled = Bus(20);
    if (!fault_.empty()) return fault_;
    const double x1 = fields_.Real(32, 8, 7);
    const double x2 = fields_.Real(40, 8, 7);
    if (x1 <= 0.0 || x2 <= 0.0) return "the reactances of an SVC must be positive";
    double minAngle = fields_.Real(48, 3, 0);
    double maxAngle = fields_.Real(51, 3, 0);
    // Limits of 0 fall back to 90 and 178 degrees.
    if (minAngle == 0.0) minAngle = 90.0;
    if (maxAngle == 0.0) maxAngle = 178.0;
    if (minAngle >= maxAngle) return "the firing-angle limits of the SVC are not ordered";
    const double rating = fields_.Real(56, 4, 0);
    const double transformerX = fields_.Real(68, 8, 7);
    double lowKv = fields_.Real(64, 4, 0);
    NetBus* terminal = svcBus;
    if (transformerX != 0.0) {
        terminal = LowSideBus(*svcBus, lowKv);
        if (!terminal) return fault_;
        const double base = solver_.MvaBase();
        // Rescales from the SVC's rating to the system base. For example, base 100, rating 50 and
        // X 0.1 give 0.2. A rating of 0 leaves X as it is.
        const double x = base / (rating > 0.0 ? rating : base) * transformerX;
        if (std::fabs(x) < 1e-4) return "the transformer reactance of the SVC is below 1e-4 p.u.";
        // The transformer becomes a new branch with susceptance -1 / x: x of 0.2 gives b = -5.
        NetBranch* branch = solver_.FindOrAddBranch(svcBus, terminal, Search::No, "", ' ');
        branch->code.assign(1, 'L');
        branch->b = -1.0 / x;
        branch->owner = svcBus->owner;
        ++network_.branchCount;
    } else if (lowKv == 0.0) {
        lowKv = svcBus->baseKv;
    }
    // A positive capacitorX marks an SVC that a card has filled in.
    for (const auto& svc : network_.svcs)
        if (svc->terminalBus == terminal && svc->controlledBus == controlled && svc->capacitorX > 0.0)
            return "a second card for the SVC at " + terminal->name;
    NetSvc* svc = solver_.FindOrAddSvc(terminal->name, Search::No, terminal, controlled);
    ++network_.svcCount;
    svc->capacitorX = x1;
    svc->reactorX = x2;
    svc->minAngle = minAngle;
    svc->maxAngle = maxAngle;
    // The 2-column slope is rounded to a whole percent.
    svc->slopePercent = static_cast<int>(std::lround(fields_.Real(54, 2, 0)));
    svc->rating = rating;
    const double vref = fields_.Real(60, 4, 3);
    // A reference voltage of 0 falls back to 1.0.
    svc->referenceVoltage = vref != 0.0 ? vref : 1.0;
    svc->transformerX = transformerX;
    svc->lowSideKv = lowKv;
    svc->furtherSetting = fields_.Real(76, 5, 1);
    return {};
}

// The bus on the low side of an SVC's transformer: the SVC bus's name cut
// to 7 characters, "L" and the low-side kV as the card writes it.
NetBus* FactsCardReader::LowSideBus(NetBus& svcBus, double& lowKv) {
    // The bus is refused unless both the low-side kV on the card and the SVC bus's base kV are
    // nonzero.
    if (lowKv == 0.0 || svcBus.baseKv == 0.0) {
        fault_ = "an SVC transformer needs the kV of both of its sides";
        return nullptr;
    }
    // The name is cut or padded to 7 characters, followed by 'L' and the 4 kV columns, for 12 in
    // all.
    std::string name = svcBus.name.substr(0, 7);
    name.resize(7, ' ');
    name += 'L' + GetField(line_, 64, 4, 4);
    int number = 0;
    // The new bus takes the external number one above the largest in the network.
    for (const auto& bus : network_.buses) number = std::max(number, bus->externalNumber);
    NetBus* bus = solver_.FindOrAddBus(0, name, lowKv, Search::No);
    bus->number = ++network_.busCount;
    bus->externalNumber = number + 1;
    bus->areaCode = svcBus.areaCode;
    bus->owner = svcBus.owner;
    bus->area = svcBus.area;
    bus->voltage = 1.0;
    bus->angle = svcBus.angle;
    // A load bus of its own: its voltage is an unknown that the SVC (or the
    // network behind the transformer) settles.
    bus->voltageFree = true;
    return bus;
}

// "FC ": a TCSC in series between two buses.
std::string FactsCardReader::Tcsc() {
    NetBus* from = Bus(7);
    NetBus* to = Bus(20);
    if (!fault_.empty()) return fault_;
    if (from == to) return "a TCSC needs two different buses";
    if (from->baseKv <= 0.0 || to->baseKv <= 0.0) return "the buses of a TCSC need their kV";
    const double x1 = fields_.Real(32, 8, 7);
    const double x2 = fields_.Real(40, 8, 7);
    if (x1 <= 0.0 || x2 <= 0.0) return "the reactances of a TCSC must be positive";
    for (const auto& tcsc : network_.tcscs)
        if (tcsc->from == from && tcsc->to == to && tcsc->capacitorX > 0.0)
            return "a second card for the TCSC between " + from->name + " and " + to->name;
    double minAngle = fields_.Real(48, 3, 0);
    double maxAngle = fields_.Real(51, 3, 0);
    // A minimum of 0 or less becomes 143 degrees. A maximum of 0 or less, or one above 175,
    // becomes 175.
    if (minAngle <= 0.0) minAngle = 143.0;
    if (maxAngle <= 0.0 || maxAngle > 175.0) maxAngle = 175.0;
    if (minAngle >= maxAngle) return "the firing-angle limits of the TCSC are not ordered";
    // A percentage of the capacitor's reactance; 0 (or none) holds the
    // start's susceptance, and a negative one gives no reactance at all.
    const double compensationPercent = fields_.Real(72, 3, 0);
    if (compensationPercent < 0.0) return "the compensation of a TCSC must not be negative";
    NetTcsc* tcsc = solver_.FindOrAddTcsc(from->name, Search::No, from, to);
    ++network_.tcscCount;
    // Seven unknowns for each TCSC.
    network_.tcscUnknownCount = 7 * network_.tcscCount;
    tcsc->capacitorX = x1;
    tcsc->reactorX = x2;
    tcsc->minAngle = minAngle;
    tcsc->maxAngle = maxAngle;
    tcsc->scheduledValue = fields_.Real(54, 8, 3);
    const char letter = line_.size() >= 62 ? line_[61] : ' ';
    tcsc->controlLetter = letter == 'D' || letter == 'I' || letter == 'P' ? letter : 'X';
    tcsc->rating = fields_.Real(63, 4, 0);
    // The card gives degrees, and the TCSC stores radians.
    tcsc->angleSetting = fields_.Real(67, 5, 1) * kPi / 180.0;
    tcsc->compensationPercent = compensationPercent;
    return {};
}

// "FT ": a STATCOM at its bus holding the controlled bus's voltage.
std::string FactsCardReader::Statcom() {
    NetBus* bus = Bus(7);
    NetBus* controlled = Bus(20);
    if (!fault_.empty()) return fault_;
    const double reactance = fields_.Real(38, 6, 5);
    if (reactance <= 0.0) return "the reactance of a STATCOM must be positive";
    for (const auto& statcom : network_.statcoms)
        if (statcom->terminalBus == bus && statcom->controlledBus == controlled && statcom->read)
            return "a second card for the STATCOM at " + bus->name;
    NetStatcom* statcom = solver_.FindOrAddStatcom(bus->name, Search::No, bus, controlled);
    ++network_.statcomCount;
    statcom->read = true;
    // Resistance, DC conductance and current limits drop their signs.
    statcom->resistance = std::fabs(fields_.Real(32, 6, 5));
    statcom->reactance = reactance;
    statcom->dcConductance = std::fabs(fields_.Real(44, 6, 5));
    const double maxCurrent = std::fabs(fields_.Real(50, 6, 4));
    const double minCurrent = std::fabs(fields_.Real(56, 6, 4));
    // A limit of 0 is stored as kNoCurrentLimit, and CardCurrentLimit turns it back into 0 when
    // writing.
    statcom->maxCurrent = maxCurrent != 0.0 ? maxCurrent : kNoCurrentLimit;
    statcom->minCurrent = minCurrent != 0.0 ? minCurrent : kNoCurrentLimit;
    statcom->slopePercent = static_cast<int>(std::lround(fields_.Real(62, 3, 0)));
    statcom->rating = fields_.Real(65, 5, 0);
    const double vref = fields_.Real(70, 4, 3);
    statcom->referenceVoltage = vref > 0.0 ? vref : 1.0;
    const char letter = line_.size() >= 74 ? line_[73] : ' ';
    const double value = fields_.Real(75, 6, 5);
    // P in column 74 selects "AL" and any other character selects "PW". A control value of 0 or
    // less then falls back to 0.9 for P and to 1.0 otherwise.
    statcom->returnCode = letter == 'P' ? "AL" : "PW";
    statcom->controlCode = statcom->returnCode;
    statcom->controlValue = value > 0.0 ? value : letter == 'P' ? 0.9 : 1.0;
    return {};
}

// Columns 1-31 of every card: the code, the area of the first bus, and
// the two buses' names.
std::string CardHead(const char* code, const NetBus& first, const NetBus& second) {
    // Uses area number 0 for a bus with no area. The names take the columns 7-18 and 20-31 that
    // Bus reads.
    return FormatInCLocale("%2s %2d %12s %12s", code, first.area ? first.area->number : 0, first.name.c_str(),
                           second.name.c_str());
}

// A current limit the card gave as none goes back as none.
double CardCurrentLimit(double limit) {
    return limit >= kNoCurrentLimit ? 0.0 : limit;
}

}  // namespace

std::string ReadFactsCard(Solver& solver, const std::string& line, WarnedFields& fields) {
    return FactsCardReader(solver, line, fields).Read();
}

std::string FactsCards(const Network& network) {
    std::string out;
    for (const auto& owned : network.svcs) {
        const NetSvc& svc = *owned;
        out += CardHead("FS", *svc.terminalBus, *svc.controlledBus) + FormatNumber(1, 7, 6, svc.capacitorX) +
               FormatNumber(1, 7, 6, svc.reactorX) + FormatNumber(0, 3, 0, svc.minAngle) +
               FormatNumber(0, 3, 0, svc.maxAngle) + FormatNumber(0, 2, 0, svc.slopePercent) +
               FormatNumber(0, 4, 1, svc.rating) + FormatNumber(0, 4, 3, svc.referenceVoltage) +
               std::string(12, ' ') + FormatNumber(1, 4, 1, svc.furtherSetting) + '\n';
    }
    for (const auto& owned : network.tcscs) {
        const NetTcsc& tcsc = *owned;
        out += CardHead("FC", *tcsc.from, *tcsc.to) + FormatNumber(1, 7, 6, tcsc.capacitorX) +
               FormatNumber(1, 7, 6, tcsc.reactorX) + FormatNumber(0, 3, 0, tcsc.minAngle) +
               FormatNumber(0, 3, 0, tcsc.maxAngle) + FormatNumber(1, 7, 3, tcsc.scheduledValue) +
               tcsc.controlLetter + FormatNumber(0, 4, 1, tcsc.rating) +
               FormatNumber(0, 5, 1, tcsc.angleSetting * 180.0 / kPi) +
               FormatNumber(0, 3, 0, tcsc.compensationPercent) + '\n';
    }
    for (const auto& owned : network.statcoms) {
        const NetStatcom& st = *owned;
        out += CardHead("FT", *st.terminalBus, *st.controlledBus) + FormatNumber(1, 5, 4, st.resistance) +
               FormatNumber(1, 5, 4, st.reactance) + FormatNumber(1, 5, 4, st.dcConductance) +
               FormatNumber(1, 5, 3, CardCurrentLimit(st.maxCurrent)) +
               FormatNumber(1, 5, 3, CardCurrentLimit(st.minCurrent)) + FormatNumber(1, 2, 0, st.slopePercent) +
               FormatNumber(1, 4, 0, st.rating) + FormatNumber(0, 4, 3, st.referenceVoltage) +
               (st.returnCode == "PW" ? 'W' : 'P') + FormatNumber(1, 5, 4, st.controlValue) + '\n';
    }
    return out;
}
