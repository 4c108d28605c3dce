/*
 * Tests the one-port element dialogs (generator, capacitor, reactor, shunt, load and both
 * compensators) by driving each one over an in-memory DialogElement and a ScriptedPromptService.
 * Each test builds an element from a value vector and label flags and calls SetUp. It then types
 * into fields by id, presses OK through accept(), and checks the stored values, label flags, the
 * recorded call sequence and any prompt messages. An accepted OK records UpdateResultLabel,
 * followed by SendChangeCommand only when a sent value changed. A refused OK shows exactly one
 * message, writes nothing and records no call at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "compensator_dialogs.h"
#include "dialog_element.h"
#include "dlg_load_properties.h"
#include "element_dialog_driver.h"
#include "generator_properties_dlg.h"
#include "scripted_prompt_service.h"
#include "shunt_dialogs.h"

namespace {

using Calls = std::vector<std::string>;
// Expected call record for an accepted OK that changed nothing worth sending.
const Calls kLabelOnly = {"UpdateResultLabel"};
// EXPECT_EQ on the whole vector checks both order and count, so a send placed before the label
// update, or sent twice, fails.
const Calls kLabelThenSend = {"UpdateResultLabel", "SendChangeCommand"};

// A one-port's dialog set up over its element; OK pressed by Accept.
template <typename Dialog>
struct Opened {
    // SetUp runs inside the constructor, so every test sees a dialog already filled from the
    // element before anything is typed.
    explicit Opened(DialogElement& element) : dialog(element, prompts) { dialog.SetUp(); }
    // Returns true only when accept() left the result at Accepted; a refused OK leaves some other
    // result and this returns false.
    bool Accept() {
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }
    // Must stay declared before dialog: members are built in declaration order, and dialog's
    // constructor is handed prompts, so reordering would pass it an unbuilt object.
    ScriptedPromptService prompts;
    Dialog dialog;
};

// Opens the dialog and presses OK without typing anything; used as the no-change runner.
template <typename Dialog>
bool PressOk(DialogElement& element) {
    Opened<Dialog> opened(element);
    return opened.Accept();
}

// From the tests below, index 0 is Pg, 1 the solved Q (150), 2 and 3 the Q minimum and maximum
// (-50, 200), and 4 and 5 Pmin and Pmax (10, 300); the label flag starts at 1.
DialogElement Generator(double p) {
    return DialogElement(ElementType::Generator, 4, {p, 150, -50, 200, 10, 300, 0, 0, 0, 0, 0, 0, 0, 0}, {1});
}
// Index 1 holds Q; index 0 is the active part that OK must clear.
DialogElement Capacitor(double q) { return DialogElement(ElementType::Capacitor, 8, {0, q, 0, 0}, {1}); }
DialogElement Reactor(double q) { return DialogElement(ElementType::Reactor, 9, {0, q, 0, 0}, {1}); }
// 0.1 + 0.2 is not exactly 0.3 as a double, so an untouched OK that rebuilt the value from its
// displayed text would change it.
DialogElement Shunt() { return DialogElement(ElementType::Shunt, 7, {0.1 + 0.2, -25, 0, 0}, {0}); }
// Index 0 is a calculated P with more digits than a field shows; the tests below write index 11
// through kPConstantPowerId and index 16 through kQConstantImpedanceId.
DialogElement Load() {
    return DialogElement(ElementType::Load, 3, {50.123456789, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 5, 5, 15, 2.5, 2.5},
                         {1});
}

// A capacitor stores a positive Q and a reactor a negative one, whatever sign is typed. For
// example, reactor -20 typed as "30" stores -30 and sends, while "20" stores -20, equal to before,
// so only the label is updated.
TEST(OnePortDialogs, CapacitorAndReactorStoreTheirKindsSignWhateverIsTyped) {
    struct Case {
        const char* kind;
        std::function<DialogElement()> make;
        std::function<bool(DialogElement&, const char*)> run;
        const char* typed;
        double stored;
        Calls calls;
    };
    auto capacitor = [](DialogElement& e, const char* typed) {
        Opened<CapacitorPropertiesDlg> opened(e);
        Type(opened.dialog, FixedShuntDialog::kQId, typed);
        return opened.Accept();
    };
    auto reactor = [](DialogElement& e, const char* typed) {
        Opened<CDlgReactorProperties> opened(e);
        // The reactor field shows the magnitude: a stored -20 displays as "20".
        EXPECT_EQ(Field(opened.dialog, FixedShuntDialog::kQId).text(), "20") << "a reactor shows its magnitude";
        Type(opened.dialog, FixedShuntDialog::kQId, typed);
        return opened.Accept();
    };
    const Case cases[] = {
        {"capacitor", [] { return Capacitor(20); }, capacitor, "-30", 30, kLabelThenSend},
        {"capacitor", [] { return Capacitor(30); }, capacitor, "-30", 30, kLabelOnly},  // a sign is no change
        {"reactor", [] { return Reactor(-20); }, reactor, "30", -30, kLabelThenSend},
        {"reactor", [] { return Reactor(-20); }, reactor, "-30", -30, kLabelThenSend},
        {"reactor", [] { return Reactor(-20); }, reactor, "20", -20, kLabelOnly},
        {"reactor", [] { return Reactor(-20); }, reactor, "-20", -20, kLabelOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.typed);
        DialogElement element = c.make();
        // Clearing this to 0 is not counted as a change: the kLabelOnly cases still expect index 0
        // to read 0 afterwards without a send.
        element.values[0] = 3;  // no active part survives OK
        ASSERT_TRUE(c.run(element, c.typed));
        EXPECT_EQ(element.values[1], c.stored);
        EXPECT_EQ(element.values[0], 0);
        EXPECT_EQ(element.calls, c.calls);
    }
}

// Untouched values must survive OK bit for bit, label flags included, with no send.
TEST(OnePortDialogs, OkWithoutChangesKeepsEveryValueAndSendsNothing) {
    struct Case {
        const char* kind;
        DialogElement element;
        std::function<bool(DialogElement&)> run;
    };
    // Each value, such as -0.1 - 0.2 or 1.0 / 3, has more digits than a field shows, so exact
    // equality catches any round trip through text.
    Case cases[] = {
        {"reactor", Reactor(-0.1 - 0.2), PressOk<CDlgReactorProperties>},
        {"capacitor", Capacitor(1.0 / 3), PressOk<CapacitorPropertiesDlg>},
        {"shunt", Shunt(), PressOk<CDlgShuntProperties>},
        // Pg needs 17 digits; Qg is a solved 150 Mvar, above what may be typed.
        {"generator", Generator(0.1 + 0.2), PressOk<GeneratorPropertiesDlg>},
        {"load", Load(), PressOk<CDlgLoadProperties>},
    };
    // Not const because run writes into c.element.
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<double> before = c.element.values;
        const std::vector<std::uint8_t> flags = c.element.labelFlags;
        ASSERT_TRUE(c.run(c.element));
        EXPECT_EQ(c.element.values, before);
        EXPECT_EQ(c.element.labelFlags, flags);
        EXPECT_EQ(c.element.calls, kLabelOnly);
    }
}

// Typing Pg 120 and Qmax 250 and unchecking Show stores both numbers and clears label flag 0 from
// 1 to 0, while the solved Q of 150 stays. The result is one send, after the label update.
TEST(OnePortDialogs, GeneratorSendsANewActiveOutputOnceAfterTheLabels) {
    DialogElement generator = Generator(100);
    Opened<GeneratorPropertiesDlg> opened(generator);
    Type(opened.dialog, GeneratorPropertiesDlg::kPId, "120");
    Type(opened.dialog, GeneratorPropertiesDlg::kQMaxId, "250");
    Check(opened.dialog, GeneratorPropertiesDlg::kShowId).setChecked(false);
    ASSERT_TRUE(opened.Accept());
    EXPECT_EQ(generator.values[0], 120);
    EXPECT_EQ(generator.values[3], 250);
    EXPECT_EQ(generator.values[1], 150) << "the untouched solved Q is kept";
    EXPECT_EQ(generator.labelFlags[0], 0);
    EXPECT_EQ(generator.calls, kLabelThenSend);
}

// Pg and Q are range-checked on what is typed: Q 101 and Pg 10000 are refused, and so is Pmax -1,
// while a Qmax of 5000 passes.
TEST(OnePortDialogs, GeneratorRangesApplyToWhatIsTyped) {
    struct Case {
        int id;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {GeneratorPropertiesDlg::kQId, "101", false}, {GeneratorPropertiesDlg::kQId, "-100", true},
        {GeneratorPropertiesDlg::kPId, "10000", false}, {GeneratorPropertiesDlg::kPMaxId, "-1", false},
        {GeneratorPropertiesDlg::kQMaxId, "5000", true},  // the Q limits have no range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        DialogElement generator = Generator(100);
        const std::vector<double> before = generator.values;
        Opened<GeneratorPropertiesDlg> opened(generator);
        Type(opened.dialog, c.id, c.typed);
        EXPECT_EQ(opened.Accept(), c.accepted);
        // A refusal happens before anything is written: values match, one message is shown, and
        // not even the label update is recorded.
        if (!c.accepted) {
            EXPECT_EQ(generator.values, before);
            EXPECT_EQ(opened.prompts.Messages().size(), 1u);
            EXPECT_TRUE(generator.calls.empty());
        }
    }
}

// The solver refuses reactive limits out of order: OK refuses them first,
// naming the minimum's field, and writes nothing. Equal limits pass.
TEST(OnePortDialogs, ReactiveLimitsOutOfOrderAreRefusedAtOk) {
    // kind is both the element type and the value chosen by the dialog created below; it is also
    // passed as the element's second constructor argument.
    struct Case {
        int kind;
        const char* qMin;
        const char* qMax;
        const char* refusal;  // null: accepted
    };
    const Case cases[] = {
        {ElementType::Generator, "-40", "-50", "Qgmin[MVAr] must not be above Qgmax[MVAr]."},
        {ElementType::Generator, "-50", "-50", nullptr},
        {ElementType::SyncCompensator, "10", "-10",
         "Min Q compensator (for 1 p.u.) [MVAr] must not be above Max Q compenser  (for 1 p.u.) [MVAr]."},
        {ElementType::VarCompensator, "10", "-10",
         "Min Q compensator (for 1 p.u.) [MVAr] must not be above Max Q compenser  (for 1 p.u.) [MVAr]."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.qMin << " " << c.qMax);
        // Compensator values match the layout used in CompensatorsStoreNoActivePowerAndNeverSend:
        // Q 30, Q minimum -20, Q maximum 40.
        DialogElement element = c.kind == ElementType::Generator
                                    ? Generator(100)
                                    : DialogElement(c.kind, c.kind, {0, 30, -20, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0});
        const std::vector<double> before = element.values;
        ScriptedPromptService prompts;
        std::unique_ptr<ElementDialog> dialog;
        if (c.kind == ElementType::Generator) dialog = std::make_unique<GeneratorPropertiesDlg>(element, prompts);
        if (c.kind == ElementType::SyncCompensator)
            dialog = std::make_unique<CDlgSynchronousCompensatorProperties>(element, prompts);
        if (c.kind == ElementType::VarCompensator) dialog = std::make_unique<CDlgSVCProperties>(element, prompts);
        dialog->SetUp();
        // The generator's and the compensators' limit fields share their ids.
        Type(*dialog, GeneratorPropertiesDlg::kQMinId, c.qMin);
        // With Qmin -40 above Qmax -50 the OK is refused, whereas -50 and -50 pass, so the rule is
        // strictly "above".
        Type(*dialog, GeneratorPropertiesDlg::kQMaxId, c.qMax);
        dialog->accept();
        if (c.refusal == nullptr) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_TRUE(prompts.Messages().empty());
            continue;
        }
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text, c.refusal);
        // The refusal points at the minimum's field even though the rule compares two fields.
        EXPECT_EQ(dialog->RefusedField(), &Field(*dialog, GeneratorPropertiesDlg::kQMinId));
        EXPECT_EQ(element.values, before);
        EXPECT_TRUE(element.calls.empty());
    }
}

// Pg 100 within 10 .. 300: a minimum above its maximum, or Pg typed above
// Pgmax, is refused naming both fields; a solved Pg above Pgmax that the
// user leaves alone is not.
TEST(OnePortDialogs, ActiveLimitsOutOfOrderAreRefusedNamingBothFields) {
    // Traces with Pg 100 in 10 .. 300: Pmin 301 is above Pmax 300, so the refusal names Pmin,
    // while Pmin 300 passes. Pg 300.5, or Pmax lowered to 99 under Pg 100, names the Pg field. A
    // solved Pg of 400 passes untouched, but typing Pmax 350 makes the check apply to it.
    struct Case {
        double solvedP;
        std::vector<std::pair<int, const char*>> typed;
        const char* refusal;  // null: accepted
        int refusedId;
    };
    using G = GeneratorPropertiesDlg;
    const char* const minAbove = "Pgmin[MW.] must not be above Pgmax[MW].";
    const char* const pAbove = "Pg [MW] must not be above Pgmax[MW].";
    const Case cases[] = {
        {100, {{G::kPMinId, "301"}}, minAbove, G::kPMinId},
        {100, {{G::kPMinId, "300"}}, nullptr, 0},
        {100, {{G::kPId, "300.5"}}, pAbove, G::kPId},
        {100, {{G::kPMaxId, "99"}}, pAbove, G::kPId},
        {100, {{G::kPId, "300"}}, nullptr, 0},
        {400, {}, nullptr, 0},
        {400, {{G::kPMaxId, "350"}}, pAbove, G::kPId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.solvedP << " with " << c.typed.size() << " typed");
        DialogElement generator = Generator(c.solvedP);
        const std::vector<double> before = generator.values;
        Opened<GeneratorPropertiesDlg> opened(generator);
        // An empty typed list makes the case a plain OK over the solved values.
        for (const auto& [id, text] : c.typed) Type(opened.dialog, id, text);
        EXPECT_EQ(opened.Accept(), c.refusal == nullptr);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(opened.prompts.Messages().empty());
            continue;
        }
        ASSERT_EQ(opened.prompts.Messages().size(), 1u);
        EXPECT_EQ(opened.prompts.Messages()[0].text, c.refusal);
        EXPECT_EQ(opened.dialog.RefusedField(), &Field(opened.dialog, c.refusedId));
        EXPECT_EQ(generator.values, before);
        EXPECT_TRUE(generator.calls.empty());
    }
}

// Compensators keep Q read-only and clear the active part from 12 to 0. They store typed limits
// into indices 2 and 3 and set label flag 0 from 0 to 1. They record only the label update even
// though the limits changed.
TEST(OnePortDialogs, CompensatorsStoreNoActivePowerAndNeverSend) {
    for (int kind : {ElementType::SyncCompensator, ElementType::VarCompensator}) {
        SCOPED_TRACE(kind);
        DialogElement compensator(kind, kind, {12, 30, -20, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0});
        std::unique_ptr<CompensatorDialog> dialog;
        ScriptedPromptService prompts;
        if (kind == ElementType::SyncCompensator) {
            dialog = std::make_unique<CDlgSynchronousCompensatorProperties>(compensator, prompts);
        } else {
            dialog = std::make_unique<CDlgSVCProperties>(compensator, prompts);
        }
        dialog->SetUp();
        EXPECT_TRUE(Field(*dialog, CompensatorDialog::kQId).isReadOnly());
        Type(*dialog, CompensatorDialog::kQMaxId, "45");
        Type(*dialog, CompensatorDialog::kQMinId, "-25");
        Check(*dialog, CompensatorDialog::kShowId).setChecked(true);
        dialog->accept();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(compensator.values[0], 0);
        EXPECT_EQ(compensator.values[1], 30);
        EXPECT_EQ(compensator.values[2], -25);
        EXPECT_EQ(compensator.values[3], 45);
        EXPECT_EQ(compensator.labelFlags[0], 1);
        EXPECT_EQ(compensator.calls, kLabelOnly);
    }
}

// Present values come from the element's optional ShuntRecord and read "0" when it is absent. The
// shunt rounds its two values to six significant digits, e.g. -24.123456789 becomes "-24.1235",
// and a reactor shows the magnitude of -19.5 as "19.5".
TEST(OnePortDialogs, ShuntFamilyShowsItsPresentValues) {
    struct Case {
        const char* kind;
        std::optional<ShuntRecord> record;  // none: off or not on one bus
        const char* p;
        const char* q;
    };
    const Case cases[] = {
        {"shunt", ShuntRecord{0, 0, -24.123456789, 0.987654321}, "0.987654", "-24.1235"},
        {"shunt", std::nullopt, "0", "0"},
        {"reactor", ShuntRecord{0, 0, -19.5, 0}, nullptr, "19.5"},
        {"capacitor", ShuntRecord{0, 0, 30.25, 0}, nullptr, "30.25"},
        {"capacitor", std::nullopt, nullptr, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string kind = c.kind;
        DialogElement element = kind == "shunt" ? Shunt() : kind == "reactor" ? Reactor(-20) : Capacitor(30);
        element.shuntRecord = c.record;
        ScriptedPromptService prompts;
        std::unique_ptr<ShuntFamilyDialog> dialog;
        if (kind == "shunt") dialog = std::make_unique<CDlgShuntProperties>(element, prompts);
        if (kind == "reactor") dialog = std::make_unique<CDlgReactorProperties>(element, prompts);
        if (kind == "capacitor") dialog = std::make_unique<CapacitorPropertiesDlg>(element, prompts);
        dialog->SetUp();
        // Only the shunt case gives a present P; all three dialogs are looked up with
        // CDlgShuntProperties' ids.
        if (c.p) {
            EXPECT_EQ(Field(*dialog, CDlgShuntProperties::kPresentPId).text(), c.p);
        }
        EXPECT_EQ(Field(*dialog, CDlgShuntProperties::kPresentQId).text(), c.q);
    }
}

TEST(OnePortDialogs, ShuntSendsWhenEitherValueChanged) {
    // Changing either P (index 0) or Q (index 1) alone is enough for one send after the labels.
    for (int id : {CDlgShuntProperties::kPId, CDlgShuntProperties::kQId}) {
        DialogElement shunt = Shunt();
        Opened<CDlgShuntProperties> opened(shunt);
        Type(opened.dialog, id, "7.5");
        ASSERT_TRUE(opened.Accept());
        EXPECT_EQ(shunt.values[id == CDlgShuntProperties::kPId ? 0 : 1], 7.5);
        EXPECT_EQ(shunt.calls, kLabelThenSend);
    }
}

// The load's calculated P field is read-only, so OK leaves index 0 exactly as it was. The two
// typed characteristics land in indices 11 and 16 and are sent once.
TEST(OnePortDialogs, LoadSendsAChangedCharacteristicOnceAfterTheLabels) {
    DialogElement load = Load();
    Opened<CDlgLoadProperties> opened(load);
    EXPECT_TRUE(Field(opened.dialog, CDlgLoadProperties::kPId).isReadOnly());
    Type(opened.dialog, CDlgLoadProperties::kQConstantImpedanceId, "4");
    Type(opened.dialog, CDlgLoadProperties::kPConstantPowerId, "42");
    ASSERT_TRUE(opened.Accept());
    EXPECT_EQ(load.values[11], 42);
    EXPECT_EQ(load.values[16], 4);
    EXPECT_EQ(load.values[0], 50.123456789) << "the calculated P is the element's to set";
    EXPECT_EQ(load.calls, kLabelThenSend);
}

// In owner label mode each kind locks a different set: the generator locks its Q limits and Q but
// leaves Pg and Pmax editable, the synchronous compensator locks Q and both limits, and the SVC
// locks only Q.
TEST(OnePortDialogs, OwnerLabelModeLocksTheFieldsOfEachKind) {
    struct Case {
        const char* kind;
        std::function<std::unique_ptr<ElementDialog>(DialogElement&, PromptService&)> make;
        int classType;
        std::vector<int> locked;
        std::vector<int> open;
    };
    const Case cases[] = {
        {"generator", [](DialogElement& e, PromptService& p) { return std::make_unique<GeneratorPropertiesDlg>(e, p); },
         ElementType::Generator,
         {GeneratorPropertiesDlg::kQMinId, GeneratorPropertiesDlg::kQMaxId, GeneratorPropertiesDlg::kQId},
         {GeneratorPropertiesDlg::kPId, GeneratorPropertiesDlg::kPMaxId}},
        {"synchronous compensator",
         [](DialogElement& e, PromptService& p) { return std::make_unique<CDlgSynchronousCompensatorProperties>(e, p); },
         ElementType::SyncCompensator,
         {CompensatorDialog::kQMaxId, CompensatorDialog::kQMinId, CompensatorDialog::kQId},
         {}},
        {"SVC", [](DialogElement& e, PromptService& p) { return std::make_unique<CDlgSVCProperties>(e, p); },
         ElementType::VarCompensator,
         {CompensatorDialog::kQId},
         {CompensatorDialog::kQMaxId, CompensatorDialog::kQMinId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A generator's values serve every kind; only classType is overridden to select the kind
        // under test.
        DialogElement element = Generator(10);
        element.classType = c.classType;
        element.labelMode = true;
        ScriptedPromptService prompts;
        std::unique_ptr<ElementDialog> dialog = c.make(element, prompts);
        dialog->SetUp();
        // Streaming the id names the failing field in the message, which SCOPED_TRACE alone would
        // not.
        for (int id : c.locked) EXPECT_FALSE(Field(*dialog, id).isEnabled()) << id;
        for (int id : c.open) EXPECT_TRUE(Field(*dialog, id).isEnabled()) << id;
    }
}

}  // namespace
