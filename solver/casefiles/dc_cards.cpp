/*
 * Reads the DC cards of a card deck into the network's converters and writes them back as text.
 * The three card types are "BD " converter cards in a bus-named or GROUND form, "BZ " control
 * cards, and "LD " line cards. Solver::ReadDcCard builds a DcCardReader for one line, and Read
 * dispatches on the first three characters; it returns an empty string when the card is taken or
 * ignored, and a fault message otherwise. A converter is found or added by name and numbered the
 * first time it is seen, and an LD card only joins converters that earlier cards made. DcCards
 * writes each rectifier with its partner as BD and BZ cards for both ends and one LD card.
 */
#include "dc_cards.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "card_fields.h"
#include "number_text.h"
#include "solver.h"
#include "warned_fields.h"

namespace {

// Eight characters with trailing blanks, so it compares equal to an 8-wide name field read by
// GetField.
constexpr const char* kGround = "GROUND  ";
// The control codes a "BZ " card may give.
constexpr const char* kModes[] = {"ID", "VD", "PA", "QA", "AL", "GA", "AT"};
// Pairs of codes that hold one quantity twice over (P = Vd Id).
constexpr const char* kForbiddenPairs[][2] = {{"ID", "VD"}, {"PA", "VD"}, {"ID", "PA"}};

bool IsMode(const std::string& code) {
    for (const char* mode : kModes)
        if (code == mode) return true;
    return false;
}

// Checks both orders, so "VD" then "ID" matches the pair {"ID", "VD"} as well.
bool ForbiddenPair(const std::string& first, const std::string& second) {
    for (const auto& pair : kForbiddenPairs)
        if ((first == pair[0] && second == pair[1]) || (first == pair[1] && second == pair[0])) return true;
    return false;
}

// Lives for one Read of one line: line_ and fields_ refer to the caller's line, and every
// converter or bus it touches belongs to the solver's network.
class DcCardReader {
public:
    DcCardReader(Solver& solver, const std::string& line, WarnedFields& fields)
        : solver_(solver), network_(*solver.GetNetwork()), line_(line), fields_(fields) {}

    std::string Read();

private:
    NetConverter* Converter(const std::string& name);
    // A converter that an earlier card made; the fault says so when none did.
    NetConverter* Existing(const std::string& name, std::string& fault);
    NetBus* AcBus(int col, int kvCol);
    std::string SharedBusFault(const std::string& name, const NetBus* dcBus, const NetBus* acBus) const;
    std::string BusNamedConverter();
    std::string GroundConverter();
    std::string Control();
    std::string LineFault(const NetConverter* a, const NetConverter* b, double resistance, double inductance) const;
    std::string ShortLine();
    std::string LongLine(double power);
    // The converter of the two names at col and col + 8 that is not GROUND.
    std::string NotGround(std::string& name) const;

    Solver& solver_;
    Network& network_;
    const std::string& line_;
    WarnedFields& fields_;  // set to line_
};

// A "BD " card with any letter in columns 51-58 is the bus-named form, where those columns start
// the AC bus name; otherwise it is the GROUND form. Any code other than BD, BZ or LD returns an
// empty string, with no fault. An LD card whose power in columns 57-61 is 0 is the short form.
std::string DcCardReader::Read() {
    const std::string code = line_.substr(0, 3);
    if (code == "BD ") {
        const std::string form = GetField(line_, 51, 8, 8);
        for (char c : form)
            if (std::isalpha(static_cast<unsigned char>(c))) return BusNamedConverter();
        return GroundConverter();
    }
    if (code == "BZ ") return Control();
    if (code != "LD ") return {};
    const double power = fields_.Real(57, 5, 1);
    return power == 0.0 ? ShortLine() : LongLine(power);
}

// A number of 0 marks a converter not yet counted, so each converter takes the next converterCount
// exactly once; for example, the third new converter gets 3, however many cards name it.
NetConverter* DcCardReader::Converter(const std::string& name) {
    NetConverter* converter = solver_.FindOrAddConverter(name, Search::Yes);
    if (converter->number == 0) converter->number = ++network_.converterCount;
    return converter;
}

// A linear search by exact name that never adds a converter. Only the first missing name writes
// the fault, so when both ends are missing the message names the first.
NetConverter* DcCardReader::Existing(const std::string& name, std::string& fault) {
    for (const auto& converter : network_.converters)
        if (converter->name == name) return converter.get();
    if (fault.empty()) fault = FormatInCLocale("no converter card names the converter %s of the DC line", name.c_str());
    return nullptr;
}

// The kV field is 4 columns wide with no decimals, and the bus name is the 12 columns at col.
NetBus* DcCardReader::AcBus(int col, int kvCol) {
    const double kv = fields_.Real(kvCol, 4, 0);
    return solver_.FindOrAddBus(0, GetField(line_, col, 12, 12), kv, Search::Yes);
}

// The boolean comparison is true when both names are GROUND or neither is. For "GROUND  " and
// "CONV1   ", name becomes "CONV1   ".
std::string DcCardReader::NotGround(std::string& name) const {
    const std::string first = GetField(line_, 4, 8, 8);
    const std::string second = GetField(line_, 12, 8, 8);
    if ((first == kGround) == (second == kGround)) return "exactly one of the two names of the card must be GROUND";
    name = first == kGround ? second : first;
    return {};
}

// The DC bus of a converter leaves the network with its transformer, so no
// converter may have it for its AC bus, its own converter included.
std::string DcCardReader::SharedBusFault(const std::string& name, const NetBus* dcBus, const NetBus* acBus) const {
    // Shared when the DC bus is this converter's own AC bus, when any earlier converter uses dcBus
    // as its AC bus, or when any converter's DC bus is this acBus. The GROUND form passes a null
    // dcBus, so only the last test can fire for it.
    bool shared = dcBus && dcBus == acBus;
    for (const auto& other : network_.converters)
        shared = shared || (dcBus && other->acBus == dcBus) || (other->converterBus && other->converterBus == acBus);
    return shared ? FormatInCLocale("the converter %s shares a bus between a DC and an AC side", name.c_str())
                  : std::string();
}

// A converter needs a bridge and a ratio that its equations can divide by.
std::string BridgesAndRatioFault(const std::string& name, int bridges, double ratio) {
    // Bridges are checked first, so a card with 0 bridges reports that even when its ratio is also
    // 0.
    if (bridges < 1) return FormatInCLocale("the converter %s has no bridges", name.c_str());
    if (ratio < 1e-4) return FormatInCLocale("the transformer ratio of the converter %s is below 1e-4", name.c_str());
    return {};
}

// A converter named by its DC bus, which the card makes when it is new; its
// commutating transformer to the AC bus is a branch of the network until
// the preparation takes it over.
std::string DcCardReader::BusNamedConverter() {
    // The 12 characters at column 7 name both the converter and its DC bus.
    const std::string name = GetField(line_, 7, 12, 12);
    const double dcKv = fields_.Real(15, 4, 0);
    NetConverter* c = Converter(name);
    // Bridges above 0 show that an earlier BD card got past this point and set them.
    if (c->bridges > 0) return FormatInCLocale("a second card for the converter %s", name.c_str());
    const int before = static_cast<int>(network_.buses.size());
    NetBus* dcBus = solver_.FindOrAddBus(0, name, dcKv, Search::Yes);
    // Growth of the bus list shows that FindOrAddBus just made the DC bus. Only a new bus gets
    // voltage 1.0, an area and an owner; an existing bus keeps its own values.
    if (static_cast<int>(network_.buses.size()) > before) {
        dcBus->voltage = 1.0;
        dcBus->areaCode = GetField(line_, 19, 2, 2);
        dcBus->owner = GetField(line_, 4, 3, 3);
    }
    c->zone = GetField(line_, 19, 2, 2);
    c->bridges = fields_.Int(24, 2);
    // The card gives mH, so 0.001 turns it into henry. Adding rather than assigning keeps any
    // inductance the converter already holds.
    c->inductance += fields_.Real(26, 5, 1) * 0.001;
    c->minAngle = std::max(0.0, fields_.Real(31, 5, 1));
    c->thirdAngle = std::max(0.0, fields_.Real(36, 5, 1));
    c->maxAngle = 90.0;
    NetBus* ac = AcBus(51, 59);
    if (std::string fault = SharedBusFault(name, dcBus, ac); !fault.empty()) return fault;
    c->acKv = fields_.Real(59, 4, 0);
    // Stored for all bridges together. For example, dcKv 100, acKv 200 and 2 bridges give 1.0. An
    // acKv of 0 gives a ratio of 0, which BridgesAndRatioFault then rejects.
    c->ratio = c->acKv > 0.0 ? dcKv / c->acKv * c->bridges : 0.0;
    if (std::string fault = BridgesAndRatioFault(name, c->bridges, c->ratio); !fault.empty()) return fault;
    c->acBus = ac;
    c->converterBus = dcBus;
    // The AC bus keeps a list of its converters.
    ac->EditExtras().converters.push_back(c);
    return {};
}

// The GROUND form: the converter's commutating reactance and ratio are on
// the card, per bridge.
std::string DcCardReader::GroundConverter() {
    std::string name;
    if (std::string fault = NotGround(name); !fault.empty()) return fault;
    NetConverter* c = Converter(name);
    if (c->bridges > 0) return FormatInCLocale("a second card for the converter %s", name.c_str());
    // In this form the AC bus name is at column 20 and its kV at column 28.
    NetBus* ac = AcBus(20, 28);
    if (std::string fault = SharedBusFault(name, nullptr, ac); !fault.empty()) return fault;
    // Taken from the bus, which keeps the kV it already had when it existed before this card.
    c->acKv = ac->baseKv;
    c->zone = GetField(line_, 36, 2, 2);
    c->bridges = fields_.Int(38, 2);
    const double reactance = fields_.Real(40, 5, 3);
    const double ratio = fields_.Real(45, 5, 4);
    c->minTap = fields_.Real(55, 5, 3);
    // A minimum tap of 0 or less falls back to 0.9, and a maximum not above the minimum falls back
    // to 1.1.
    if (c->minTap <= 0.0) c->minTap = 0.9;
    c->maxTap = fields_.Real(60, 5, 3);
    if (c->maxTap <= c->minTap) c->maxTap = 1.1;
    c->minAngle = std::max(0.0, fields_.Real(65, 4, 1));
    c->maxAngle = fields_.Real(69, 4, 1);
    // A maximum angle not above the minimum falls back to 90 degrees.
    if (c->maxAngle <= c->minAngle) c->maxAngle = 90.0;
    c->thirdAngle = std::max(0.0, fields_.Real(73, 4, 1));
    // The per-bridge ratio from the card is checked before it is scaled.
    if (std::string fault = BridgesAndRatioFault(name, c->bridges, ratio); !fault.empty()) return fault;
    // The card gives values per bridge, and the converter stores them for all bridges: reactance
    // 0.5 with 4 bridges gives 2.0. ConverterCards divides by the bridges again when writing.
    c->commutatingOhms = reactance * c->bridges;
    c->ratio = ratio * c->bridges;
    c->acBus = ac;
    ac->EditExtras().converters.push_back(c);
    return {};
}

// The two quantities a converter holds and their scheduled values.
std::string DcCardReader::Control() {
    std::string name;
    if (std::string fault = NotGround(name); !fault.empty()) return fault;
    NetConverter* c = Converter(name);
    // A type already set by an earlier BZ card or by a long-form LD card refuses this card.
    if (!c->code.empty()) return FormatInCLocale("the converter %s has its type already", name.c_str());
    const std::string first = GetField(line_, 33, 2, 2);
    const std::string second = GetField(line_, 35, 2, 2);
    const std::string type = GetField(line_, 49, 1, 1);
    if (!IsMode(first) || !IsMode(second))
        return FormatInCLocale("the control codes \"%s%s\" are not both known", first.c_str(), second.c_str());
    if (type != "R" && type != "I")
        return FormatInCLocale("the converter type \"%s\" is neither R nor I", type.c_str());
    if (ForbiddenPair(first, second))
        return FormatInCLocale("the control codes %s and %s cannot go together", first.c_str(), second.c_str());
    // Signs are dropped, and a 0 is refused, so every scheduled value stored here is positive.
    const double values[] = {std::fabs(fields_.Real(37, 6, 2)), std::fabs(fields_.Real(43, 6, 2))};
    if (values[0] == 0.0 || values[1] == 0.0)
        return FormatInCLocale("a scheduled value of the converter %s is 0", name.c_str());
    c->code = type;
    c->modes = {first, second};
    for (int k = 0; k < 2; ++k) {
        const std::string& mode = c->modes[k];
        // Each code writes its own scheduled field; "AT", the one code left, falls to
        // scheduledTap.
        double* scheduled = mode == "ID"   ? &c->scheduledCurrent
                            : mode == "VD" ? &c->scheduledVoltage
                            : mode == "PA" ? &c->scheduledP
                            : mode == "QA" ? &c->scheduledQ
                            : mode == "AL" ? &c->scheduledAlpha
                            : mode == "GA" ? &c->scheduledGamma
                                           : &c->scheduledTap;
        *scheduled = values[k];
    }
    // Read from columns 50-54.
    c->furtherSetting = fields_.Real(50, 5, 1);
    return {};
}

// What is wrong with a DC line between two converters (ohms, henry); the
// inductance counts with option O alone.
std::string DcCardReader::LineFault(const NetConverter* a, const NetConverter* b, double resistance,
                                    double inductance) const {
    // The inductance check applies only when the solver has option 'O'.
    if (a == b) return "a DC line needs two different converters";
    if (resistance < 0.01) return "the resistance of the DC line is below 0.01 ohm";
    if (inductance <= 0.0 && solver_.HasOption('O')) return "the DC line has no inductance";
    return {};
}

// The DC line between two converters named by 8 characters.
std::string DcCardReader::ShortLine() {
    std::string fault;
    // The short form names each converter with 8 characters, at columns 4 and 12.
    NetConverter* a = Existing(GetField(line_, 4, 8, 8), fault);
    NetConverter* b = Existing(GetField(line_, 12, 8, 8), fault);
    if (!fault.empty()) return fault;
    const double resistance = fields_.Real(29, 6, 2);
    // The card gives mH, so 0.001 turns it into henry.
    const double inductance = fields_.Real(35, 6, 2) * 0.001;
    if (std::string fault = LineFault(a, b, resistance, inductance); !fault.empty()) return fault;
    const std::string area = GetField(line_, 24, 2, 2);
    // The end whose zone differs from the area in columns 24-25 controls, and a is preferred. When
    // a's zone is "A1" and the area is "A1", b controls.
    NetConverter* controlling = a->zone != area ? a : b;
    // Both ends hold the same line values and the same controlling end.
    for (NetConverter* c : {a, b}) {
        c->resistanceOhms = resistance;
        c->inductance = inductance;
        c->areaText = area;
        c->controlling = controlling;
    }
    a->partner = b;
    b->partner = a;
    return {};
}

// The DC line with its scheduled power: the converter that col 56 names
// controls it, the sign of the power says which end rectifies.
std::string DcCardReader::LongLine(double power) {
    std::string fault;
    // The long form names each converter with 12 characters, at columns 7 and 20.
    NetConverter* a = Existing(GetField(line_, 7, 12, 12), fault);
    NetConverter* b = Existing(GetField(line_, 20, 12, 12), fault);
    if (!fault.empty()) return fault;
    const double resistance = fields_.Real(38, 6, 2);
    const double inductance = fields_.Real(44, 6, 2) * 0.001;
    if (std::string fault = LineFault(a, b, resistance, inductance); !fault.empty()) return fault;
    // The line inductance adds to b's own, which may come from its BD card, and both ends then
    // take that total. For example, b with 0.5 H and a line of 0.2 H leaves both at 0.7 H, so a's
    // earlier value is replaced.
    b->inductance += inductance;
    for (NetConverter* c : {a, b}) {
        c->resistanceOhms = resistance;
        c->inductance = b->inductance;
        c->areaText = "  ";
    }
    a->partner = b;
    b->partner = a;
    const double vd = fields_.Real(62, 5, 1);
    const double firing = fields_.Real(67, 4, 1);
    const double extinction = fields_.Real(71, 4, 1);
    const char end = line_.size() >= 56 ? line_[55] : ' ';
    if (end != 'R' && end != 'I') return {};
    // A positive power makes a the rectifier, and a negative power makes b the rectifier.
    NetConverter* rectifier = power > 0.0 ? a : b;
    NetConverter* inverter = power > 0.0 ? b : a;
    const double p = std::fabs(power);
    rectifier->code.assign(1, 'R');
    inverter->code.assign(1, 'I');
    rectifier->maxAngle = 90.0;
    inverter->maxAngle = 180.0;
    rectifier->scheduledAlpha = firing;
    inverter->scheduledGamma = extinction;
    if (end == 'R') {
        rectifier->modes = {"PA", "AL"};
        inverter->modes = {"VD", "GA"};
        rectifier->scheduledP = p;
        // The inverter holds the voltage at its end of the line, which is vd less the line drop p
        // / vd times resistance. For example, vd 500, p 1000 and resistance 10 give 500 - 2 * 10 =
        // 480.
        inverter->scheduledVoltage = vd - p / vd * resistance;
        // With R in column 56, end a controls whatever the sign of the power; with I, end b
        // controls.
        rectifier->controlling = inverter->controlling = a;
    } else {
        rectifier->modes = {"VD", "AL"};
        inverter->modes = {"PA", "GA"};
        rectifier->scheduledVoltage = vd;
        inverter->scheduledP = p;
        rectifier->controlling = inverter->controlling = b;
    }
    return {};
}

// The scheduled value of a code in the card's units, from the solved link
// (from the card when the link was never set up).
double CardValue(const NetConverter& c, const std::string& mode, double mvaBase) {
    // A positive dcBaseKv is taken to mean that the link was solved.
    const bool solved = c.dcBaseKv > 0.0;
    // The current is read from the rectifier end. A converter that is not "R" must have a partner
    // here.
    const NetConverter& rectifier = c.code == "R" ? c : *c.partner;
    // id times mvaBase over dcBaseKv, times 1000. For example, id 0.5, base 100 and dcBaseKv 500
    // give 100.
    if (mode == "ID") return solved ? rectifier.id * mvaBase / c.dcBaseKv * 1000.0 : c.scheduledCurrent;
    if (mode == "VD") return solved ? c.vd * c.dcBaseKv : c.scheduledVoltage;
    if (mode == "PA") return solved ? std::fabs(c.p) * mvaBase : c.scheduledP;
    if (mode == "QA") return solved ? std::fabs(c.q) * mvaBase : c.scheduledQ;
    // Angles are solved in radians and written in degrees.
    if (mode == "AL") return solved ? c.alpha * 180.0 / kPi : c.scheduledAlpha;
    if (mode == "GA") return solved ? c.gamma * 180.0 / kPi : c.scheduledGamma;
    return solved ? c.tap : c.scheduledTap;
}

// A converter's "BD " and "BZ " cards. A tap beyond its limits widens them
// (rounded outward to 0.001) and holds the ratio in place of the angle.
std::string ConverterCards(const NetConverter& c, double mvaBase) {
    double minTap = c.minTap, maxTap = c.maxTap;
    std::array<std::string, 2> modes = c.modes;
    // A tap outside its limits widens the limit it crossed to the next 0.001: tap 0.8976 with
    // minimum 0.9 gives floor(897.6) / 1000 = 0.897. Then only the first AL or GA mode becomes AT.
    if (c.tap < minTap || c.tap > maxTap) {
        if (c.tap < minTap) minTap = std::floor(c.tap * 1000.0) / 1000.0;
        if (c.tap > maxTap) maxTap = std::ceil(c.tap * 1000.0) / 1000.0;
        for (std::string& mode : modes)
            if (mode == "AL" || mode == "GA") {
                mode = "AT";
                break;
            }
    }
    const std::string& bus = c.acBus->name;
    // Written in the GROUND form. Name, GROUND, bus, zone and bridges fill columns 4-39, where
    // GroundConverter reads them.
    std::string out = FormatInCLocale("BD %8.8s%s%12.12s    %2.2s%2d", c.name.c_str(), kGround, bus.c_str(),
                                      c.zone.c_str(), c.bridges);
    // Reactance and ratio go back per bridge, at columns 40 and 45. Columns 50-54 hold 0, which
    // GroundConverter does not read, and the taps and angles follow at 55-76.
    out += FormatNumber(0, 5, 3, c.commutatingOhms / c.bridges) + FormatNumber(0, 5, 4, c.ratio / c.bridges) +
           FormatNumber(0, 5, 3, 0.0) + FormatNumber(0, 5, 3, minTap) + FormatNumber(0, 5, 3, maxTap) +
           FormatNumber(0, 4, 1, c.minAngle) + FormatNumber(0, 4, 1, c.maxAngle) +
           FormatNumber(0, 4, 1, c.thirdAngle) + '\n';
    // The name, bus and codes fill columns 4-36, and CardValue's two values follow at 37 and 43,
    // with the type letter after them, where Control reads them.
    out += FormatInCLocale("BZ %8.8s%s%12.12s %2.2s%2.2s", c.name.c_str(), kGround, bus.c_str(), modes[0].c_str(),
                           modes[1].c_str());
    for (const std::string& mode : modes) out += FormatNumber(0, 6, 2, CardValue(c, mode, mvaBase));
    return out + c.code + '\n';
}

}  // namespace

// A new reader for each card, so nothing carries from one card to the next except through the
// network.
std::string Solver::ReadDcCard(const std::string& line, WarnedFields& fields) {
    return DcCardReader(*this, line, fields).Read();
}

std::string DcCards(const Network& network, double mvaBase) {
    std::string out;
    for (const auto& owned : network.converters) {
        const NetConverter& r = *owned;
        // Only a rectifier with a partner starts a group, so a linked pair is written once, from
        // its rectifier end.
        if (r.code != "R" || !r.partner) continue;
        const NetConverter& i = *r.partner;
        out += ConverterCards(r, mvaBase) + ConverterCards(i, mvaBase);
        // Names are cut to 8 characters, the width ShortLine reads. The inductance goes back from
        // henry to mH.
        out += FormatInCLocale("LD %8.8s%8.8s    %2.2s", r.name.c_str(), i.name.c_str(), r.areaText.c_str()) +
               FormatNumber(3, 6, 2, r.resistanceOhms) + FormatNumber(0, 6, 2, r.inductance * 1000.0) + '\n';
    }
    return out;
}
