/*
 * Tests cover the two-port dialogs for power lines, fixed-tap transformers and regulated
 * transformers. TwoPort and BusAt build minimal branch and bus records. Each test follows the same
 * path: SetUp fills the fields from the element's values, label flags, neighbours and end names;
 * typed input follows; accept either writes back or refuses with one prompt message and leaves the
 * values untouched. The last test carries an accepted regulated transformer through DocumentModel
 * Save and Load, then reopens the dialog on the reloaded element.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

#include "branch_data.h"
#include "dialog_element.h"
#include "dlg_fixed_tap_transformer_properties.h"
#include "dlg_power_line_properties.h"
#include "document_model.h"
#include "element_dialog_driver.h"
#include "reg_transformer_properties_dlg.h"
#include "scripted_prompt_service.h"

namespace {

namespace BD = BranchData;
using Reg = RegTransformerPropertiesDlg;

// Builds a valid branch: one circuit, R 0.01, X 0.1, rating 100 and one tap step; every other
// BranchData slot is 0. Label flag 3 is stored as 2, which is why the percentage radio starts
// checked.
DialogElement TwoPort(int classType) {
    std::vector<double> record(BD::kCount, 0.0);
    record[BD::kCircuits] = 1;
    record[BD::kResistance] = 0.01;
    record[BD::kReactance] = 0.1;
    record[BD::kRating] = 100;
    record[BD::kTapSteps] = 1;
    DialogElement element(classType, 10, record, {1, 1, 0, 2, 0});
    element.name = "T1";
    return element;
}

// The bus's first value is its nominal kV, which the dialogs print with three decimals, so 110
// shows as "110.000".
DialogElement BusAt(double kv) {
    DialogElement bus(ElementType::Bus, 1, {kv, 1, 0, 1, 1, 0.9, 1.1, 0, 0, 0}, {1, 1});
    return bus;
}

// Each case pairs neighbours with end names. A missing end reads "Unconnected". With only the near
// bus, the "to" kV field repeats 110.000; with no buses at all, both kV fields are empty.
TEST(TwoPortDialogs, EndNamesAndNominalVoltagesOfTheConnectedBuses) {
    DialogElement near = BusAt(110);
    DialogElement far = BusAt(20);
    struct Case {
        std::vector<IElement*> ends;
        std::array<std::optional<std::string>, 2> names;
        const char* from;
        const char* to;
        const char* fromKv;
        const char* toKv;
    };
    const Case cases[] = {
        {{&near, &far}, {"HV", "LV"}, "HV", "LV", "110.000", "20.000"},
        {{&near}, {"HV", std::nullopt}, "HV", "Unconnected", "110.000", "110.000"},
        {{}, {std::nullopt, std::nullopt}, "Unconnected", "Unconnected", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ends.size());
        DialogElement transformer = TwoPort(ElementType::Transformer);
        transformer.neighbours = c.ends;
        transformer.endNames = c.names;
        ScriptedPromptService prompts;
        CDlgFixedTapTransformerProperties dialog(transformer, prompts);
        dialog.SetUp();
        EXPECT_EQ(Field(dialog, TwoPortDialog::kFromNameId).text(), c.from);
        EXPECT_EQ(Field(dialog, TwoPortDialog::kToNameId).text(), c.to);
        EXPECT_EQ(Field(dialog, TwoPortDialog::kFromKvId).text(), c.fromKv);
        EXPECT_EQ(Field(dialog, TwoPortDialog::kToKvId).text(), c.toKv);
    }
}

// Four circuits, or a conductance of -1, open without a message; the check only runs at OK, which
// then refuses with exactly one message and leaves the record unchanged.
TEST(TwoPortDialogs, StoredValuesOutOfRangeOpenQuietlyAndAreReportedAtOk) {
    struct Case {
        int index;
        double stored;
    };
    for (const Case c : {Case{BD::kCircuits, 4}, Case{BD::kConductance, -1}}) {
        SCOPED_TRACE(c.index);
        DialogElement line = TwoPort(ElementType::PowerLine);
        line.values[static_cast<std::size_t>(c.index)] = c.stored;
        const std::vector<double> before = line.values;
        ScriptedPromptService prompts;
        CDlgPowerLineProperties dialog(line, prompts);
        dialog.SetUp();
        EXPECT_TRUE(prompts.Messages().empty());
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(line.values, before);
    }
}

// Flag 3 is 0 when the load factor is hidden, 2 when it is shown as a percentage and 1 when it is
// shown as power loss. The power-loss radio is only enabled while the check box is ticked.
TEST(TwoPortDialogs, LoadFactorCheckAndStyleMakeFlagThree) {
    struct Case {
        bool shown;
        int style;  // 0 as a percentage, 1 as the power loss
        std::uint8_t flag;
    };
    for (const Case c : {Case{false, 0, 0}, Case{true, 0, 2}, Case{true, 1, 1}}) {
        SCOPED_TRACE(c.flag);
        DialogElement line = TwoPort(ElementType::PowerLine);
        ScriptedPromptService prompts;
        CDlgPowerLineProperties dialog(line, prompts);
        dialog.SetUp();
        EXPECT_TRUE(FindControl<QRadioButton>(dialog, TwoPortDialog::kAsPercentageId)->isChecked()) << "stored 2";
        Check(dialog, TwoPortDialog::kShowLoadFactorId).setChecked(c.shown);
        EXPECT_EQ(FindControl<QRadioButton>(dialog, TwoPortDialog::kAsPowerLossId)->isEnabled(), c.shown);
        FindControl<QRadioButton>(dialog, c.style == 0 ? TwoPortDialog::kAsPercentageId : TwoPortDialog::kAsPowerLossId)
            ->setChecked(true);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(line.labelFlags[3], c.flag);
    }
}

// Values such as 115.5+1e-13 and 0.1+0.2 would not survive a round trip through three-decimal
// text. OK without edits must still leave them, and the flags, exactly as they were, and it must
// record only the label refresh, with no SetName.
TEST(TwoPortDialogs, TransformersKeepTheirNameAndOkWithoutChangesKeepsTheRecord) {
    for (int type : {ElementType::Transformer, ElementType::RegulatedTransformer}) {
        SCOPED_TRACE(type);
        DialogElement transformer = TwoPort(type);
        transformer.values[BD::kFromTapKv] = 115.5 + 1e-13;
        transformer.values[BD::kToTapKv] = 21.0;
        transformer.values[BD::kLowerLimit] = 99.0;
        transformer.values[BD::kUpperLimit] = 121.0;
        transformer.values[BD::kTapSide] = 0.7;
        transformer.values[BD::kBandMinimum] = 0.1 + 0.2;
        const std::vector<double> before = transformer.values;
        const std::vector<std::uint8_t> flags = transformer.labelFlags;
        ScriptedPromptService prompts;
        std::unique_ptr<TwoPortDialog> dialog;
        if (type == ElementType::Transformer) {
            dialog = std::make_unique<CDlgFixedTapTransformerProperties>(transformer, prompts);
        } else {
            dialog = std::make_unique<Reg>(transformer, 0, prompts);
        }
        dialog->SetUp();
        dialog->accept();
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(transformer.name, "T1");
        EXPECT_EQ(transformer.values, before);
        EXPECT_EQ(transformer.labelFlags, flags);
        EXPECT_EQ(transformer.calls, std::vector<std::string>{"UpdateResultLabel"});
    }
}

// The type combo reshapes the form. Type 0 hides both quantity fields and lets the user pick the
// controlled bus, whose item 1 is the "LV" end name. Type 4 locks the bus on item 1, relabels the
// limits as phase angles and shows the MW band. Putting the tap on the To side disables the To tap
// field and enables the From tap field.
TEST(TwoPortDialogs, RegulatingTransformerTypeRuleOnTheFields) {
    DialogElement transformer = TwoPort(ElementType::RegulatedTransformer);
    transformer.endNames = {"HV", "LV"};
    ScriptedPromptService prompts;
    Reg dialog(transformer, 0, prompts);
    dialog.SetUp();
    EXPECT_FALSE(Field(dialog, Reg::kFirstQuantityId).isVisibleTo(&dialog));
    EXPECT_FALSE(Field(dialog, Reg::kCurrentRatioId).isVisibleTo(&dialog));
    EXPECT_TRUE(Combo(dialog, Reg::kControlledBusId).isEnabled());
    EXPECT_EQ(Combo(dialog, Reg::kControlledBusId).itemText(1), "LV");
    Combo(dialog, Reg::kTypeId).setCurrentIndex(4);
    EXPECT_FALSE(Combo(dialog, Reg::kControlledBusId).isEnabled());
    EXPECT_EQ(Combo(dialog, Reg::kControlledBusId).currentIndex(), 1);
    EXPECT_EQ(FindControl<QLabel>(dialog, Reg::kMinimumLabelId)->text(), "Min phase angle [deg]:");
    EXPECT_TRUE(Field(dialog, Reg::kSecondQuantityId).isVisibleTo(&dialog));
    EXPECT_EQ(FindControl<QLabel>(dialog, Reg::kFirstQuantityLabelId)->text(), "Max MW out of 'To' bus:");
    Combo(dialog, Reg::kTypeId).setCurrentIndex(0);
    FindControl<QRadioButton>(dialog, Reg::kTapAtToId)->setChecked(true);
    EXPECT_TRUE(Field(dialog, Reg::kFromTapId).isEnabled());
    EXPECT_FALSE(Field(dialog, Reg::kToTapId).isEnabled());
}

// OK refuses, naming the field, what the solver is sure to refuse; a phase
// shifter's limits are angles, which may be 0 or below.
TEST(TwoPortDialogs, ARegulatingTransformerRefusesAtOkWhatTheSolverRefuses) {
    // type is written into kControlType before SetUp. typed lists field ids with the text typed
    // into each, in order. refusedId names the control OK must point back to.
    struct Case {
        const char* what;
        int type;
        std::vector<std::pair<int, const char*>> typed;
        int refusedId;  // 0: accepted
        const char* refusal;
    };
    // The phase-shifter cases accept -30 to 0, since angles may be 0 or below, but refuse 30 to
    // -30. In the flow-band case the first quantity is the maximum and the second the minimum, so
    // a maximum of 10 with a minimum of 20 is refused on the second field.
    const Case cases[] = {
        {"placed from the palette, taps 0", 0, {}, Reg::kToTapId,
         "Tap for \"To\" bus [kV] must be greater than 0 on a transformer that regulates a voltage or a reactive "
         "flow."},
        {"a minimum tap of 0", 1, {{Reg::kToTapId, "21"}, {Reg::kMaximumId, "121"}}, Reg::kMinimumId,
         "Min tap [kV] must be greater than 0 on a transformer that regulates a voltage or a reactive flow."},
        {"a minimum tap above the maximum", 0, {{Reg::kToTapId, "21"}, {Reg::kMinimumId, "110"}, {Reg::kMaximumId, "90"}},
         Reg::kMinimumId, "Min tap [kV] must be below Max tap [kV]."},
        {"a voltage regulator with its taps", 0, {{Reg::kToTapId, "21"}, {Reg::kMinimumId, "99"}, {Reg::kMaximumId, "121"}},
         0, nullptr},
        {"a phase shifter from -30 to 0 degrees", 3, {{Reg::kMinimumId, "-30"}, {Reg::kMaximumId, "0"}}, 0, nullptr},
        {"a phase shifter's angles out of order", 3, {{Reg::kMinimumId, "30"}, {Reg::kMaximumId, "-30"}},
         Reg::kMinimumId, "Min phase angle [deg] must be below Max phase angle [deg]."},
        {"a flow band out of order", 4,
         {{Reg::kMinimumId, "-30"}, {Reg::kMaximumId, "30"}, {Reg::kFirstQuantityId, "10"}, {Reg::kSecondQuantityId, "20"}},
         Reg::kSecondQuantityId, "Min MW out of 'To' must be below Max MW out of 'To' bus."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogElement transformer = TwoPort(ElementType::RegulatedTransformer);
        transformer.values[BD::kControlType] = c.type;
        const std::vector<double> before = transformer.values;
        ScriptedPromptService prompts;
        Reg dialog(transformer, 0, prompts);
        dialog.SetUp();
        for (const auto& [id, text] : c.typed) Type(dialog, id, text);
        dialog.accept();
        if (c.refusedId == 0) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // The streamed text is only evaluated when the expectation fails, so indexing the
            // first message is reached only when one exists.
            EXPECT_TRUE(prompts.Messages().empty()) << prompts.Messages()[0].text.toStdString();
            continue;
        }
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text, c.refusal);
        // RefusedField is compared by address with the field found by id, so the refusal must
        // point at that exact control.
        EXPECT_EQ(dialog.RefusedField(), &Field(dialog, c.refusedId));
        EXPECT_EQ(transformer.values, before);
    }
}

// Zero tap steps become one during SetUp, so even reject leaves the record with a step count of 1.
TEST(TwoPortDialogs, ARegulatingTransformerHasAtLeastOneTapStepEvenWhenCancelled) {
    DialogElement transformer = TwoPort(ElementType::RegulatedTransformer);
    transformer.values[BD::kTapSteps] = 0;
    ScriptedPromptService prompts;
    Reg dialog(transformer, 0, prompts);
    dialog.SetUp();
    dialog.reject();
    EXPECT_EQ(transformer.values[BD::kTapSteps], 1);
}

// Type 2 stores the first quantity as kBandMaximum and the second as kBandMinimum; both must come
// back from a saved and reloaded model and reappear in a reopened dialog.
TEST(TwoPortDialogs, ControlledQuantitiesSurviveSavingAndLoading) {
    DocumentModel model;
    FillWithEveryKind(*model);
    IElement* transformer = nullptr;
    for (const auto& [key, element] : model->List(PowerSystem::kLines).Entries()) {
        // If the filled model holds several regulated transformers, the last one in the lines list
        // is the one edited.
        if (element->GetElementType() == ElementType::RegulatedTransformer) transformer = &*element;
    }
    ASSERT_NE(transformer, nullptr);
    ScriptedPromptService prompts;
    Reg dialog(*transformer, 0, prompts);
    dialog.SetUp();
    Combo(dialog, Reg::kTypeId).setCurrentIndex(2);
    for (int tap : {Reg::kFromTapId, Reg::kToTapId}) Type(dialog, tap, "110");
    Type(dialog, Reg::kMinimumId, "99");
    Type(dialog, Reg::kMaximumId, "121");
    Type(dialog, Reg::kFirstQuantityId, "35");
    Type(dialog, Reg::kSecondQuantityId, "-12.5");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    DocumentModel read;
    read.Load(model.Save());
    // The element is found again by key, because the reloaded model holds new objects.
    const double* stored = read->FindByKey(transformer->GetKey())->GetValues();
    EXPECT_EQ(stored[BD::kControlType], 2);
    EXPECT_EQ(stored[BD::kBandMaximum], 35);
    EXPECT_EQ(stored[BD::kBandMinimum], -12.5);

    Reg reopened(*read->FindByKey(transformer->GetKey()), 0, prompts);
    reopened.SetUp();
    EXPECT_EQ(Field(reopened, Reg::kFirstQuantityId).text(), "35");
    EXPECT_EQ(Field(reopened, Reg::kSecondQuantityId).text(), "-12.5");
}

}  // namespace
