/*
 * Keeps every option letter of a file run in five constant tables, one per titled group, and
 * serves them both to the help text and to the checks on given arguments. EntryOf walks the groups
 * in the order of kGroups and answers the first entry with the letter; IsKnownOption and
 * FitOfValue build on it. FitOfValue reads an entry's value column as a pattern for the value
 * given. WriteOptionHelp prints the groups in that same order: each entry's letter and value
 * column padded to a fixed width, then its effect and setting wrapped by WriteWrapped so that
 * later lines start under the first.
 */
#include "option_table.h"

#include <algorithm>
#include <string>

namespace {

// A value column between square brackets marks a value that may be left out; angle brackets stand
// for any text, bare words for the only ones allowed.
constexpr OptionEntry kInput[] = {
    {'I', "", "", "the case is in the IEEE common data format (without -I or -6: the two-letter card deck)"},
    {'6', "<file>", "", "the case is in the 80-column cards, the file its operating point; area interchange control off"},
    {'$', "<MVA>", "the case's; 1 to 1e8", "MVA base"},
    {'g', "", "", "IEEE format: generators start with no reactive output"},
    {'V', "[<file>]", "", "start from the voltages and angles of the file (number, name, V p.u., angle deg); "
                          "without a file: flat start, 1 p.u. and 0 deg"},
    {'3', "<file>", "", "generator models: Xd, Xq, armature-current and field-voltage limits per bus"},
    {'D', "<file>", "", "load characteristics: how each load follows the voltage"},
};

// A setting is the default first, then the range after the semicolon; the help prints it in square
// brackets after the effect.
constexpr OptionEntry kSolution[] = {
    {'T', "<value>", "1e-4; 1e-10 to 0.001", "mismatch tolerance of Newton's method (p.u.)"},
    {'t', "<value>", "1e-4; T to 0.1", "relative change of the mismatch under which Newton's method stops"},
    {'F', "<value>", "0.01; 0.001 to 1", "pivot threshold of the sparse factorisation"},
    {'M', "<n>", "the case's (100); 0 to 1000", "iteration limit of Newton's method"},
    {'b', "", "", "with -L: solve the base case first"},
    {'#', "", "", "generators that hold one remote bus share its reactive power by their limits"},
};

constexpr OptionEntry kControls[] = {
    {'q', "[z|x]", "", "-q: generators' reactive limits off (on by default, the slack's included); "
                       "-qz: those of Z buses; -qx: switched shunts of X buses off"},
    {'A', "", "", "area interchange control off"},
    {'P', "", "", "phase-shifting (PQ-regulating) and flow-band transformers off"},
    {'R', "", "", "voltage-regulating transformers off: their taps stay as read"},
    {'Q', "[X]", "", "-Q: remote voltage control by generators off; -QX: bank switching off"},
    {'N', "", "", "every control off: A, P, R, remote voltage control and bank switching"},
    {'a', "", "", "tap limits of regulating transformers off"},
    {'p', "", "", "flow-band transformers off"},
    {'r', "", "", "voltage limits of V buses off"},
    {'4', "", "", "with -3: generators' field-voltage limits off"},
    {'5', "", "", "with -3: generators' armature-current limits off"},
    {'X', "", "", "continuation: generators' active limits off; a zero generation direction is not reported"},
    {'9', "", "", "continuation: generators' apparent-power limits off"},
    {'n', "", "", "every limit off (a, p, q, r, 4, 5, X and 9)"},
    {'G', "", "", "a generator held at a limit does not take its voltage control back; in a continuation "
                  "a limit that turns the curve reverses it (see -2)"},
};

constexpr OptionEntry kStudies[] = {
    {'K', "<file>", "", "load-increase direction (number, name, generation share, dP, dQ, Pmax, Smax, "
                        "Vmax, Vmin, dP of the impedance part); needed by -H, -c and -C"},
    {'H', "<file>", "", "continuation: trace the PV curve and write its table to the file"},
    {'c', "<file>", "", "continuation as -H, with the load parameter kept as the curve's parameter"},
    {'C', "[<file>]", "", "point of collapse: solve for the nose of the curve directly; the file, when given, "
                          "takes the critical eigenvector at the nose"},
    {'L', "<value>", "0; -1e6 to 1e6", "load parameter of a single power flow, or the continuation's start"},
    {'v', "<V>", "0 to 10", "the load parameter at which a load bus has this voltage (p.u.)"},
    {'B', "<number>", "0 to 9999", "with -v: the bus (default: the first load bus)"},
    {'k', "<value>", "1; 1e-4 to 1e4", "continuation step length"},
    {'o', "<value>", "1e-6; 1e-10 to 0.1", "continuation step tolerance"},
    {'S', "<share>", "0 to 1", "past the nose, trace down to this share of the largest load parameter "
                               "(default: down to the base load)"},
    {'z', "<n>", "1 to 9999", "stop the continuation after n points"},
    {'7', "", "", "stop the continuation at a bus voltage limit"},
    {'8', "", "", "stop the continuation at a branch flow limit"},
    {'2', "<n>", "5; 2 to 100", "with -G: points rising again before the curve is reversed"},
    {'u', "[<value>]", "0.001; 0 to 0.2", "hold unknowns that change less than this between points"},
    {'U', "<n>", "50; 2 to 100", "with -u: points between two choices of the unknowns held"},
    {'f', "[<bus>]", "1 to 9999", "table: voltage sensitivity columns of the bus (none given: the largest)"},
    {'e', "", "", "table: the generator models' columns"},
    {'O', "[<width>]", "6; 6 to 10", "table: the energy measure and the converters' columns, in this width"},
    {'m', "", "", "with -O: the table as a matrix"},
    {'y', "<file>", "", "write the Jacobian's critical eigenvector (inverse iteration) to the file at the end"},
    {'Y', "<file>", "", "as -y, handed to the host program instead of a file"},
};

constexpr OptionEntry kOutput[] = {
    {'s', "", "", "no solution listing"},
    {'w', "<file>", "", "write the solved case in the IEEE common data format, card layout: first line CARD, "
                          "buses and transformers on two lines, plain lines on one"},
    {'W', "<file>", "", "write the solved case in the IEEE common data format, tape layout: first line TAPE, a record a line"},
    {'l', "<file>", "", "write the solver's messages to the file instead of the standard error"},
};

// This order is both the order of the help listing and the order EntryOf searches.
constexpr OptionGroup kGroups[] = {
    {"Input", kInput},
    {"Solution", kSolution},
    {"Controls and limits (all on by default)", kControls},
    {"Studies", kStudies},
    {"Output", kOutput},
};

// The text after the option's value column, in lines that fit a terminal
// of 80 columns, later lines indented to the column.
void WriteWrapped(FILE* out, const std::string& text) {
    // Matches the prefix WriteOptionHelp prints: two blanks, the dash, the letter and a value
    // column padded to ten, 14 columns in all; a longer value column would push the first line
    // past it.
    constexpr std::size_t kIndent = 14;
    // 64 characters of text after the one blank that " %s" adds, so a line ends by column 79 and
    // fits an 80-column terminal.
    constexpr std::size_t kWidth = 79 - kIndent - 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.size();
        if (end - start > kWidth) {
            // The last blank at or before start + 64, so the piece start..end holds at most 64
            // characters.
            end = text.rfind(' ', start + kWidth);
            // A word of more than 64 characters, or one with no blank before it in reach, is cut
            // hard at 64.
            if (end == std::string::npos || end <= start) end = start + kWidth;
        }
        if (start > 0) std::fprintf(out, "%*s", static_cast<int>(kIndent), "");
        std::fprintf(out, " %s\n", text.substr(start, end - start).c_str());
        // Steps over the one blank the line broke at; after a hard cut the next line starts right
        // at the cut.
        start = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
}

}  // namespace

std::span<const OptionGroup> OptionGroups() {
    // The tables have static storage, so the span stays valid for the whole run.
    return kGroups;
}

namespace {

const OptionEntry* EntryOf(char letter) {
    for (const OptionGroup& group : kGroups)
        for (const OptionEntry& entry : group.entries)
            if (entry.letter == letter) return &entry;
    return nullptr;
}

}  // namespace

bool IsKnownOption(char letter) {
    return EntryOf(letter) != nullptr;
}

// The value column says it: empty for an option without a value, a choice
// of words between brackets ("[z|x]", none of them also allowed), or a
// placeholder in angle brackets for any value.
ValueFit FitOfValue(char letter, std::string_view value) {
    // An unknown letter, or a value left empty, counts as fitting: unknown letters are reported
    // through IsKnownOption, and no value at all is always allowed.
    const OptionEntry* entry = EntryOf(letter);
    if (!entry || value.empty()) return ValueFit::Fits;
    const std::string_view form = entry->value;
    if (form.empty()) return ValueFit::NotTaken;
    if (form.find('<') != std::string_view::npos) return ValueFit::Fits;
    // Strips the brackets of a word choice: "[z|x]" leaves "z|x", "[X]" leaves "X".
    std::string_view choices = form.substr(1, form.size() - 2);
    while (!choices.empty()) {
        // Where no '|' is left, bar is the remaining length, so the last word is compared whole.
        const std::size_t bar = std::min(choices.find('|'), choices.size());
        if (choices.substr(0, bar) == value) return ValueFit::Fits;
        // For "z|x" and value "x": "z" fails, two characters go, "x" matches; after the last word
        // the min empties the view and the loop ends.
        choices.remove_prefix(std::min(bar + 1, choices.size()));
    }
    // A value that matched none of the words, "-qy" for instance.
    return ValueFit::NotKnown;
}

void WriteUsage(FILE* out) {
    // The short form, for a call that cannot run; WriteOptionHelp starts with the same usage line.
    std::fputs("usage: ostrand [-<option>[value] ...] <case file> [<listing file>]\n"
               "'ostrand -h' lists the options.\n",
               out);
}

void WriteOptionHelp(FILE* out) {
    std::fputs("usage: ostrand [-<option>[value] ...] <case file> [<listing file>]\n"
               "\n"
               "Solves the power flow of the case and writes its solution listing to the\n"
               "listing file, or to the standard output. An option is a dash, its letter and\n"
               "its value in one word (-T0.001). Exit status 0 after a solved run, 1 after a\n"
               "failure, whose reason is written to the standard error. Examples:\n"
               "  ostrand -I ieee14.cdf listing.txt\n"
               "  ostrand -I ieee14.cdf -Kieee14.k -Hpv.txt    (the PV curve's table in pv.txt)\n"
               "  ostrand -I ieee14.cdf -Kieee14.k -C nose.txt (the listing at the nose)\n"
               "An output file is written beside the file it replaces and put in its place\n"
               "whole, keeping its owner (where the run may), group and mode: a file with a\n"
               "second hard link is replaced, not written through, and the other link keeps\n"
               "the old content.\n",
               out);
    for (const OptionGroup& group : kGroups) {
        std::fprintf(out, "\n%s\n", group.title);
        for (const OptionEntry& entry : group.entries) {
            std::string text = entry.effect;
            // A setting such as "1e-4; 1e-10 to 0.001" is added as " [1e-4; 1e-10 to 0.001]"; an
            // empty one adds nothing.
            if (*entry.setting) text = text + " [" + entry.setting + "]";
            // The value column is padded to ten, so every effect starts in the same column when
            // its value column fits.
            std::fprintf(out, "  -%c%-10s", entry.letter, entry.value);
            WriteWrapped(out, text);
        }
    }
    // Closes the listing with a pointer to the manual, after the last group.
    std::fputs("\nThe program's manual tells more: Help > Content, \"The command-line solver\".\n", out);
}
