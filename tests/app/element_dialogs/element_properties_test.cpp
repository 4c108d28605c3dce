/*
 * Opens the properties dialog of every element kind the way the network window does, and checks
 * what OK does to the element and to the document. DialogFor picks the dialog by class type, and
 * RunElementProperties runs it modally, carrying a free element's text through its name.
 * ModelWithDialogs hooks that onto the model's view, so an edit event from the diagram opens the
 * dialog and reports whether the document was marked. Dialogs are answered by scripts queued on
 * the prompt service, taken in the order the dialogs open. The tests cover unchanged OKs, edits
 * that survive saving and loading, refused values put back, and the order in which Tab walks the
 * controls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QTest>

#include "branch_data.h"
#include "bus_properties_dlg.h"
#include "compensator_dialogs.h"
#include "dlg_connector_properties.h"
#include "dlg_fixed_tap_transformer_properties.h"
#include "dlg_load_properties.h"
#include "dlg_power_line_properties.h"
#include "dlg_system_info_properties.h"
#include "dlg_var_condenser_properties.h"
#include "document_model.h"
#include "element_dialog.h"
#include "element_dialog_driver.h"
#include "free_element_dlg.h"
#include "generator_properties_dlg.h"
#include "reg_transformer_properties_dlg.h"
#include "recording_drawing_context.h"
#include "recording_view.h"
#include "scripted_prompt_service.h"
#include "shunt_dialogs.h"
#include "variable_bank.h"

namespace {

// Everything an OK may write: values, label flags, name and, for a bank, its steps.
struct Snapshot {
    std::vector<double> values;
    std::vector<std::uint8_t> flags;
    std::string name;
    std::vector<BankBlock> steps;  // a bank's
};

Snapshot Take(IElement& element) {
    std::span<double> values;
    std::vector<std::uint8_t>* flags = nullptr;
    element.GetValuesAndFlags(values, flags);
    // The span owns nothing, so the values are copied; an element without flags gives an empty
    // list.
    Snapshot taken{{values.begin(), values.end()}, flags ? *flags : std::vector<std::uint8_t>{}, element.GetName(), {}};
    // Only a VariableBank has steps; other kinds keep an empty list.
    if (auto* bank = dynamic_cast<VariableBank*>(&element)) taken.steps = bank->GetSteps();
    return taken;
}

std::span<double> Values(IElement& element) {
    std::span<double> values;
    std::vector<std::uint8_t>* flags = nullptr;
    element.GetValuesAndFlags(values, flags);
    return values;
}

std::uint8_t FlagOf(IElement& element, int index) {
    std::span<double> values;
    std::vector<std::uint8_t>* flags = nullptr;
    element.GetValuesAndFlags(values, flags);
    // at() throws std::out_of_range for an index past the flags.
    return flags->at(index);
}

IElement* FirstOfType(PowerSystem& model, int classType) {
    // Lists are walked in ListId order and entries in list order; the first element of the type is
    // returned, or null if there is none.
    for (int id = 0; id < PowerSystem::kListCount; ++id) {
        for (const auto& [key, element] : model.List(PowerSystem::ListId(id)).Entries()) {
            if (element->GetElementType() == classType) return &*element;
        }
    }
    return nullptr;
}

// The dialog the network window opens for the element's kind.
std::unique_ptr<ElementDialog> DialogFor(IElement& element, PromptService& prompts) {
    // Any type not named here, the connector among them, gets the connector dialog.
    switch (element.GetElementType()) {
        case ElementType::Bus:
        case ElementType::HorizontalBus:
        case ElementType::NetworkEquivalent:
        case ElementType::ConnectionNode: return std::make_unique<BusPropertiesDlg>(element, prompts);
        case ElementType::Load: return std::make_unique<CDlgLoadProperties>(element, prompts);
        case ElementType::Generator: return std::make_unique<GeneratorPropertiesDlg>(element, prompts);
        case ElementType::SyncCompensator: return std::make_unique<CDlgSynchronousCompensatorProperties>(element, prompts);
        case ElementType::VarCompensator: return std::make_unique<CDlgSVCProperties>(element, prompts);
        case ElementType::Shunt: return std::make_unique<CDlgShuntProperties>(element, prompts);
        case ElementType::Capacitor: return std::make_unique<CapacitorPropertiesDlg>(element, prompts);
        case ElementType::Reactor: return std::make_unique<CDlgReactorProperties>(element, prompts);
        case ElementType::PowerLine: return std::make_unique<CDlgPowerLineProperties>(element, prompts);
        case ElementType::Transformer: return std::make_unique<CDlgFixedTapTransformerProperties>(element, prompts);
        case ElementType::RegulatedTransformer: return std::make_unique<RegTransformerPropertiesDlg>(element, 0, prompts);
        case ElementType::VariableBank:
        case ElementType::VariableReactorBank: return std::make_unique<CDlgVarCondenserProperties>(element, prompts);
        case ElementType::FreeLine: return std::make_unique<FreeElementDlg>(element, "Free Line Properties", prompts);
        case ElementType::FreeText: return std::make_unique<FreeElementDlg>(element, "", prompts);
        case ElementType::PolygonElement:
            return std::make_unique<FreeElementDlg>(element, "Polygon/Polyline Properties", prompts);
        case ElementType::SystemInfo: return std::make_unique<CDlgSystemInfoProperties>(element, prompts);
        default: return std::make_unique<CDlgConnectorProperties>(element, prompts);
    }
}

// Runs the element's dialog as the network window does (a free element's
// text is its name); true after OK.
bool RunElementProperties(IElement& element, PromptService& prompts) {
    std::unique_ptr<ElementDialog> dialog = DialogFor(element, prompts);
    auto* freeElement = dynamic_cast<FreeElementDlg*>(dialog.get());
    // The free element's dialog edits a text field of its own, so the name is handed in first and
    // written back only after OK.
    if (freeElement != nullptr) freeElement->text = element.GetName();
    // Any result other than Accepted returns false before the name is touched.
    if (dialog->DoModal() != QDialog::Accepted) return false;
    if (freeElement != nullptr) element.SetName(freeElement->text);
    return true;
}

// Has the signature of a dialog script, so it can be queued directly.
void PressOk(QDialog& dialog) { dialog.accept(); }

// A new regulating transformer has taps of 0, which its dialog refuses:
// taps and limits its OK takes.
void GiveTaps(IElement& transformer) {
    double* values = transformer.GetValues();
    // 110 kV at both ends and limits of 99 to 121 kV, values the transformer dialog accepts on OK.
    values[BranchData::kFromTapKv] = values[BranchData::kToTapKv] = 110.0;
    values[BranchData::kLowerLimit] = 99.0;
    values[BranchData::kUpperLimit] = 121.0;
}

// A model of every kind whose view opens an element's dialog as the
// network window does.
struct ModelWithDialogs {
    DocumentModel model;
    ScriptedPromptService prompts;
    // The model is pointed at this view in the constructor, and the lambda captures this, so a
    // copy of the object would still route to the original.
    RecordingView view;

    ModelWithDialogs() {
        FillWithEveryKind(*model);
        // Whether the dialog was accepted is left on the view for the test to read.
        view.propertiesEdit = [this](IElement& element) { view.propertiesAnswer = RunElementProperties(element, prompts); };
        model->SetView(&view);
    }
    // Settles the element by an OK that changes nothing the dialog shows
    // (a bus's voltage goes back to its desired value, a transformer's
    // name is cleared): what a test edits next is left alone to mark the
    // document.
    void Settle(IElement& element) {
        // The queued plain accept is taken by the dialog that EditMarks opens.
        prompts.dialogScripts.push_back([](QDialog& dialog) { dialog.accept(); });
        EditMarks(element);
    }
    // The element's dialog opened from the diagram: true when the edit
    // marks the document modified.
    bool EditMarks(IElement& element) {
        // The element is made current first so the Properties event acts on it, and its centre
        // serves as the point of the event.
        model->SetCurrentElement(&element);
        const Point at = element.GetCenter();
        return model->HandleEditEvent(EditEvent::Properties, EditTool::Selection, 0, &at, nullptr);
    }
};

TEST(ElementProperties, OkWithoutChangesLeavesEveryKindAsItWas) {
    DocumentModel model;
    FillWithEveryKind(*model);
    // A new bank holds nothing at position 0, which its dialog refuses.
    for (const auto& [key, element] : model->List(PowerSystem::kVariableBanks).Entries()) {
        // Reactor banks are given negative values and capacitor banks positive ones.
        const double sign = element->GetElementType() == ElementType::VariableBank ? 1 : -1;
        // Two steps give the dialog a position-0 value of 1.5 and one row.
        dynamic_cast<VariableBank&>(*element).Steps() = {{2, sign * 1.5}, {3, sign * (0.1 + 0.2)}};
        element->UpdateResultLabel(nullptr);
    }
    for (const auto& [key, element] : model->List(PowerSystem::kLines).Entries()) {
        // Taps are set before the run, so the unchanged OK passes the dialog's checks.
        if (element->GetElementType() == ElementType::RegulatedTransformer) GiveTaps(*element);
    }
    ScriptedPromptService prompts;
    std::set<int> opened;
    for (int id = 0; id < PowerSystem::kListCount; ++id) {
        for (const auto& [key, element] : model->List(PowerSystem::ListId(id)).Entries()) {
            SCOPED_TRACE(element->GetElementType());
            Snapshot expected = Take(*element);
            // A bus starts its next solve from the desired voltage, a bank
            // from position 0.
            if (IsBusType(element->GetElementType())) expected.values[1] = expected.values[3];
            // A bank's first count becomes 0, so {2, 1.5} is expected back as {0, 1.5}.
            if (!expected.steps.empty()) expected.steps[0].count = 0;
            prompts.dialogScripts.push_back(PressOk);
            // Each run takes the one script just queued, and the first dialog that is not accepted
            // stops the test.
            ASSERT_TRUE(RunElementProperties(*element, prompts));
            const Snapshot after = Take(*element);
            EXPECT_EQ(after.values, expected.values);
            EXPECT_EQ(after.flags, expected.flags);
            EXPECT_EQ(after.name, expected.name);
            EXPECT_EQ(after.steps.size(), expected.steps.size());
            // Compared up to the shorter list, so a length mismatch still reports the steps that
            // differ without reading past either list.
            for (std::size_t i = 0; i < std::min(after.steps.size(), expected.steps.size()); ++i) {
                EXPECT_EQ(after.steps[i].count, expected.steps[i].count) << i;
                EXPECT_EQ(after.steps[i].mvar, expected.steps[i].mvar) << i;
            }
            // A set of types, so it counts kinds, not elements.
            opened.insert(element->GetElementType());
        }
    }
    // Every class type but the arrowed free line, which is filed as a free
    // line.
    EXPECT_EQ(opened.size(), 24u);
    // No dialog raised a message over its own unchanged values.
    EXPECT_TRUE(prompts.Messages().empty());
}

// OK without a change leaves the document unmarked for every kind, also
// once the diagram is drawn and its labels measured: a label rebuilt with
// the text it had is no change.
TEST(ElementProperties, OkWithoutAChangeOnADrawnDiagramMarksNothing) {
    ModelWithDialogs m;
    for (const auto& [key, element] : m.model->List(PowerSystem::kVariableBanks).Entries()) {
        // A step of count 3 is appended to each bank, at 10 for a capacitor bank and -10 for a
        // reactor bank.
        dynamic_cast<VariableBank&>(*element).Steps().push_back({3, element->GetElementType() == ElementType::VariableBank ? 10.0 : -10.0});
    }
    for (const auto& [key, element] : m.model->List(PowerSystem::kLines).Entries()) {
        if (element->GetElementType() == ElementType::RegulatedTransformer) GiveTaps(*element);
    }
    int opened = 0;
    for (int id = 0; id < PowerSystem::kListCount; ++id) {
        for (const auto& [key, element] : m.model->List(PowerSystem::ListId(id)).Entries()) {
            SCOPED_TRACE(element->GetElementType());
            // Settling first lets the first OK make its normalising writes; only the second OK,
            // after drawing, is required to mark nothing.
            m.Settle(*element);
            RecordingDrawingContext drawing;
            // Drawing measures the labels, so the second OK rebuilds labels that already have
            // their text.
            m.model->Draw(drawing, nullptr);
            m.prompts.dialogScripts.push_back([](QDialog& dialog) { dialog.accept(); });
            EXPECT_FALSE(m.EditMarks(*element));
            EXPECT_TRUE(m.view.propertiesAnswer);
            ++opened;
        }
    }
    // A loose lower bound on how many elements were opened.
    EXPECT_GT(opened, 20);
}

// An edit in any element's dialog, of its values, its name, its flags, a
// bank's steps or a bar's length, marks the document and is saved.
TEST(ElementProperties, EditsOfEveryKindMarkTheDocumentAndSurviveSavingAndLoading) {
    struct Case {
        int classType;
        std::function<void(QDialog&)> edit;
        std::function<void(IElement&)> check;
        std::function<void(QDialog&)> nested = nullptr;  // a dialog the edit opens
    };
    using Bus = BusPropertiesDlg;
    // A capacitor's typed -30 is stored as 30 and a reactor's 30 as -30: the sign comes from the
    // kind, not the text.
    const Case cases[] = {
        {ElementType::Bus, [](QDialog& d) { Type(d, Bus::kLengthId, "100"); },
         [](IElement& e) { EXPECT_EQ(e.GetLength(), 100); }},
        {ElementType::VariableBank, [](QDialog& d) { dynamic_cast<CDlgVarCondenserProperties&>(d).OnAdd(); },
         [](IElement& e) {
             // The nested Steps dialog that OnAdd opens is accepted with what it offers, count 10
             // and value 0.1, so the bank gains one step after the one it had.
             const std::vector<BankBlock>& steps = dynamic_cast<VariableBank&>(e).GetSteps();
             ASSERT_EQ(steps.size(), 2u);
             EXPECT_EQ(steps[1].count, 10);
             EXPECT_EQ(steps[1].mvar, 0.1);
         },
         [](QDialog& d) { d.accept(); }},
        {ElementType::Transformer, [](QDialog& d) { Type(d, CDlgFixedTapTransformerProperties::kFromTapId, "121"); },
         [](IElement& e) { EXPECT_EQ(Values(e)[BranchData::kFromTapKv], 121); }},
        {ElementType::RegulatedTransformer, [](QDialog& d) { Type(d, RegTransformerPropertiesDlg::kMaximumId, "130"); },
         [](IElement& e) { EXPECT_EQ(Values(e)[BranchData::kUpperLimit], 130); }},
        {ElementType::Bus,
         [](QDialog& d) {
             Type(d, Bus::kNameId, "North");
             Type(d, Bus::kNominalVoltageId, "220");
             Type(d, Bus::kDesiredVoltageId, "231");
             Type(d, Bus::kMinVoltageId, "209");
             Type(d, Bus::kMaxVoltageId, "242");
             Check(d, Bus::kShowNameId).setChecked(false);
         },
         [](IElement& e) {
             EXPECT_EQ(e.GetName(), "North");
             std::span<double> v = Values(e);
             EXPECT_EQ(v[0], 220);
             // 231 / 220 = 1.05, 209 / 220 = 0.95 and 242 / 220 = 1.1: voltages are stored per
             // unit of the new nominal.
             EXPECT_DOUBLE_EQ(v[3], 1.05);
             EXPECT_EQ(v[1], v[3]);
             EXPECT_DOUBLE_EQ(v[5], 0.95);
             EXPECT_DOUBLE_EQ(v[6], 1.1);
             EXPECT_EQ(FlagOf(e, 0), 0);
         }},
        {ElementType::HorizontalBus,
         [](QDialog& d) {
             Combo(d, Bus::kTypeId).setCurrentIndex(4);
             Type(d, Bus::kLengthId, "80");
         },
         [](IElement& e) {
             EXPECT_EQ(Values(e)[4], 4);
             EXPECT_EQ(e.GetLength(), 80);
         }},
        {ElementType::NetworkEquivalent, [](QDialog& d) { Check(d, Bus::kShowInjectionId).setChecked(false); },
         [](IElement& e) { EXPECT_EQ(FlagOf(e, 2), 0); }},
        {ElementType::ConnectionNode, [](QDialog& d) { Type(d, Bus::kNameId, "N1"); },
         [](IElement& e) { EXPECT_EQ(e.GetName(), "N1"); }},
        {ElementType::Load, [](QDialog& d) { Type(d, CDlgLoadProperties::kPConstantPowerId, "42"); },
         [](IElement& e) { EXPECT_EQ(Values(e)[11], 42); }},
        {ElementType::Generator,
         [](QDialog& d) {
             Type(d, GeneratorPropertiesDlg::kPId, "120");
             Type(d, GeneratorPropertiesDlg::kQMaxId, "250");
         },
         [](IElement& e) {
             EXPECT_EQ(Values(e)[0], 120);
             EXPECT_EQ(Values(e)[3], 250);
         }},
        {ElementType::SyncCompensator, [](QDialog& d) { Type(d, CompensatorDialog::kQMaxId, "45"); },
         [](IElement& e) { EXPECT_EQ(Values(e)[3], 45); }},
        {ElementType::VarCompensator, [](QDialog& d) { Type(d, CompensatorDialog::kQMinId, "-25"); },
         [](IElement& e) { EXPECT_EQ(Values(e)[2], -25); }},
        {ElementType::Shunt, [](QDialog& d) { Type(d, CDlgShuntProperties::kPId, "7.5"); },
         [](IElement& e) { EXPECT_EQ(Values(e)[0], 7.5); }},
        {ElementType::Capacitor, [](QDialog& d) { Type(d, FixedShuntDialog::kQId, "-30"); },
         [](IElement& e) { EXPECT_EQ(Values(e)[1], 30); }},
        {ElementType::Reactor, [](QDialog& d) { Type(d, FixedShuntDialog::kQId, "30"); },
         [](IElement& e) { EXPECT_EQ(Values(e)[1], -30); }},
        {ElementType::Connector,
         [](QDialog& d) {
             Type(d, CDlgConnectorProperties::kNameId, "C9");
             Check(d, CDlgConnectorProperties::kShowId).setChecked(true);
         },
         [](IElement& e) {
             EXPECT_EQ(e.GetName(), "C9");
             EXPECT_EQ(FlagOf(e, 0), 1);
         }},
        {ElementType::FreeLine,
         [](QDialog& d) {
             Type(d, FreeElementDlg::kTextId, "Note");
             Check(d, FreeElementDlg::kShowId).setChecked(false);
         },
         [](IElement& e) {
             EXPECT_EQ(e.GetName(), "Note");
             EXPECT_EQ(FlagOf(e, 0), 0);
         }},
        {ElementType::FreeText, [](QDialog& d) { Type(d, FreeElementDlg::kTextId, "Bye"); },
         [](IElement& e) { EXPECT_EQ(e.GetName(), "Bye"); }},
        {ElementType::PolygonElement, [](QDialog& d) { Check(d, FreeElementDlg::kShowId).setChecked(true); },
         [](IElement& e) { EXPECT_EQ(FlagOf(e, 0), 1); }},
        {ElementType::PowerLine,
         [](QDialog& d) {
             Type(d, CDlgPowerLineProperties::kNameId, "L9");
             Type(d, CDlgPowerLineProperties::kCircuitsId, "2");
             Type(d, CDlgPowerLineProperties::kLengthId, "12.5");
         },
         [](IElement& e) {
             EXPECT_EQ(e.GetName(), "L9");
             EXPECT_EQ(Values(e)[2], 2);
             EXPECT_EQ(Values(e)[9], 12.5);
         }},
        {ElementType::SystemInfo,
         [](QDialog& d) {
             FindControl<QListWidget>(d, CDlgSystemInfoProperties::kInfoId)->setCurrentRow(9);
             Check(d, CDlgSystemInfoProperties::kShowLabelId).setChecked(true);
             Type(d, CDlgSystemInfoProperties::kLabelId, "Import");
         },
         [](IElement& e) {
             EXPECT_EQ(Values(e)[0], 19);
             EXPECT_EQ(e.GetName(), "Import");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classType);
        ModelWithDialogs m;
        IElement* element = FirstOfType(*m.model, c.classType);
        ASSERT_NE(element, nullptr);
        // Taps are set first, so the Settle OK passes.
        if (c.classType == ElementType::RegulatedTransformer) GiveTaps(*element);
        m.Settle(*element);
        // c is captured by reference; it lives in cases for the whole loop, and the script runs
        // within this iteration.
        m.prompts.dialogScripts.push_back([&c](QDialog& dialog) {
            c.edit(dialog);
            dialog.accept();
        });
        // Queued after the edit's script, so it answers the dialog the edit opens inside the
        // properties dialog.
        if (c.nested) m.prompts.dialogScripts.push_back(c.nested);
        EXPECT_TRUE(m.EditMarks(*element));
        EXPECT_TRUE(m.view.propertiesAnswer);
        // Every queued script was used, so the nested dialog did open.
        EXPECT_TRUE(m.prompts.dialogScripts.empty());
        EXPECT_TRUE(m.prompts.Messages().empty());

        DocumentModel read;
        // A fresh model is loaded from the saved one, and the element is found again by its key.
        read.Load(m.model.Save());
        IElement* stored = read->FindByKey(element->GetKey());
        ASSERT_NE(stored, nullptr);
        // The checks run on the loaded copy, so a value that marks the document but is not saved
        // still fails.
        c.check(*stored);
    }
}

// A value typed and refused at one OK, then put back to the text the field
// opened with, is not what the next OK stores: the field stands for the
// value it opened with again, in every dialog whose exchange may read a
// field before it refuses a later one or whose own checks refuse a pair.
TEST(ElementProperties, AValueTypedRefusedAndPutBackIsNotStored) {
    using TP = TwoPortDialog;
    struct Case {
        int classType;
        std::vector<std::pair<int, const char*>> typed;  // in order; the last one is refused
        std::vector<int> putBack;                         // to the texts they opened with
        std::pair<int, double> kept;                      // a typed value still shown at the second OK, or {-1, 0}
    };
    // For each dialog an accepted value is typed, then one its checks refuse, often "x" in a
    // number field.
    const Case cases[] = {
        {ElementType::Bus, {{BusPropertiesDlg::kDesiredVoltageId, "1"}, {BusPropertiesDlg::kMinVoltageId, "x"}},
         {BusPropertiesDlg::kDesiredVoltageId, BusPropertiesDlg::kMinVoltageId}, {-1, 0}},
        {ElementType::Load,
         {{CDlgLoadProperties::kPConstantPowerId, "50"}, {CDlgLoadProperties::kQConstantCurrentId, "x"}},
         {CDlgLoadProperties::kPConstantPowerId, CDlgLoadProperties::kQConstantCurrentId}, {-1, 0}},
        {ElementType::Generator,
         {{GeneratorPropertiesDlg::kQMaxId, "500"}, {GeneratorPropertiesDlg::kPMaxId, "-1"}},
         {GeneratorPropertiesDlg::kQMaxId, GeneratorPropertiesDlg::kPMaxId}, {-1, 0}},
        // Refused by the dialog's own check, then only Pgmin put back.
        {ElementType::Generator,
         {{GeneratorPropertiesDlg::kPMaxId, "50"}, {GeneratorPropertiesDlg::kPMinId, "100"}},
         {GeneratorPropertiesDlg::kPMinId}, {5, 50.0}},
        {ElementType::SyncCompensator, {{CompensatorDialog::kQMaxId, "45"}, {CompensatorDialog::kQMinId, "x"}},
         {CompensatorDialog::kQMaxId, CompensatorDialog::kQMinId}, {-1, 0}},
        {ElementType::VarCompensator, {{CompensatorDialog::kQMinId, "1e9"}},
         {CompensatorDialog::kQMinId}, {-1, 0}},
        {ElementType::Shunt, {{CDlgShuntProperties::kPId, "7.5"}, {CDlgShuntProperties::kQId, "x"}},
         {CDlgShuntProperties::kPId, CDlgShuntProperties::kQId}, {-1, 0}},
        {ElementType::PowerLine, {{TP::kResistanceId, "0.5"}, {TP::kReactanceId, "x"}},
         {TP::kResistanceId, TP::kReactanceId}, {-1, 0}},
        {ElementType::Transformer,
         {{CDlgFixedTapTransformerProperties::kFromTapId, "121"}, {CDlgFixedTapTransformerProperties::kAngleShiftId, "x"}},
         {CDlgFixedTapTransformerProperties::kFromTapId, CDlgFixedTapTransformerProperties::kAngleShiftId}, {-1, 0}},
        {ElementType::RegulatedTransformer,
         {{RegTransformerPropertiesDlg::kMaximumId, "130"}, {RegTransformerPropertiesDlg::kPhaseShiftId, "x"}},
         {RegTransformerPropertiesDlg::kMaximumId, RegTransformerPropertiesDlg::kPhaseShiftId}, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classType);
        ModelWithDialogs m;
        IElement* element = FirstOfType(*m.model, c.classType);
        ASSERT_NE(element, nullptr);
        if (c.classType == ElementType::RegulatedTransformer) GiveTaps(*element);
        m.Settle(*element);
        Snapshot expected = Take(*element);
        // The generator case puts back only Pgmin, so the Pgmax of 50 it typed, value 5, is what
        // the second OK stores.
        if (c.kept.first >= 0) expected.values[static_cast<std::size_t>(c.kept.first)] = c.kept.second;

        ScriptedPromptService& prompts = m.prompts;
        bool refused = false;
        // Runs inside the dialog. It records each field's opening text and types into it, accepts
        // once (refused by the last field), restores the listed fields and accepts again.
        prompts.dialogScripts.push_back([&](QDialog& dialog) {
            std::map<int, QString> opening;
            for (const auto& [id, text] : c.typed) {
                opening[id] = Field(dialog, id).text();
                Type(dialog, id, text);
            }
            dialog.accept();
            // Read from the first accept, before the fields are put back.
            refused = dialog.result() != QDialog::Accepted;
            for (int id : c.putBack) Field(dialog, id).setText(opening.at(id));
            dialog.accept();
        });
        // Only a value kept differs from what the element held: the rest
        // leaves the document unmarked.
        EXPECT_EQ(m.EditMarks(*element), c.kept.first >= 0);
        EXPECT_TRUE(m.view.propertiesAnswer);
        EXPECT_TRUE(refused);
        // One message, the refusal at the first OK.
        EXPECT_EQ(prompts.Messages().size(), 1u);
        // The values match what the element held after Settle, with the kept value, if any, in its
        // place.
        EXPECT_EQ(Take(*element).values, expected.values);
    }
}

// Whether `a` shows before `b`: two rectangles side by side (the middle of
// one within the height of the other) are a row, read from the left;
// otherwise the higher one comes first.
bool ShowsBefore(const QRect& a, const QRect& b) {
    // Example: a at (0,0) and b at (50,2), both 10 by 10. a's centre y is 4, within b's rows 2 to
    // 11, so they share a row, and a, further left, comes first.
    const bool sameRow = (a.center().y() >= b.top() && a.center().y() <= b.bottom()) ||
                         (b.center().y() >= a.top() && b.center().y() <= a.bottom());
    return sameRow ? a.left() < b.left() : a.center().y() < b.center().y();
}

// The group boxes around the control, the outermost first, then the
// control itself: a group is read whole before what follows it.
std::vector<QWidget*> Nesting(QWidget& control, QWidget& dialog) {
    // Each group box met on the way up goes to the front, which is what puts the outermost first.
    std::vector<QWidget*> nesting{&control};
    for (QWidget* up = control.parentWidget(); up != nullptr && up != &dialog; up = up->parentWidget()) {
        if (qobject_cast<QGroupBox*>(up) != nullptr) nesting.insert(nesting.begin(), up);
    }
    return nesting;
}

bool VisuallyBefore(QWidget& a, QWidget& b, QWidget& dialog) {
    const std::vector<QWidget*> aNesting = Nesting(a, dialog);
    const std::vector<QWidget*> bNesting = Nesting(b, dialog);
    std::size_t level = 0;
    while (aNesting[level] == bNesting[level]) ++level;  // a and b differ, so their nestings do
    // Each unit's rectangle in the dialog's coordinates, so units with different parents compare
    // on one frame.
    auto place = [&dialog](QWidget* unit) { return QRect(unit->mapTo(&dialog, QPoint()), unit->size()); };
    // Compared at the first level where the nestings part, so two controls in different groups are
    // ordered by their groups.
    return ShowsBefore(place(aNesting[level]), place(bNesting[level]));
}

// The controls Tab should stop at: shown, enabled, taking the focus by
// Tab, and not a field that only shows a value.
std::vector<QWidget*> TabStops(QDialog& dialog) {
    std::vector<QWidget*> stops;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        auto* field = qobject_cast<QLineEdit*>(widget);
        // Widgets with a focus proxy and those whose parent is a scroll area, such as a list's
        // viewport, are left out; the scroll area itself can still be a stop.
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) != 0 &&
            widget->focusProxy() == nullptr && !(field != nullptr && field->isReadOnly()) &&
            qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) == nullptr) {
            stops.push_back(widget);
        }
    }
    return stops;
}

TEST(ElementProperties, TabWalksTheEditableControlsOfEveryDialogInTheOrderTheyShow) {
    DocumentModel model;
    FillWithEveryKind(*model);
    // A bus that controls a remote one has its share and its controlled bus
    // to fill; a slack bus its angle.
    FirstOfType(*model, ElementType::Bus)->GetValues()[4] = BusPropertiesDlg::kRemoteControlType;
    FirstOfType(*model, ElementType::HorizontalBus)->GetValues()[4] = 0;
    // A bank's list of steps with rows in it, for Tab to pass over.
    for (const auto& [key, bank] : model->List(PowerSystem::kVariableBanks).Entries()) {
        // Two steps, so the list has one row.
        dynamic_cast<VariableBank&>(*bank).Steps() = {{2, 1.5}, {3, 0.5}};
    }
    ScriptedPromptService prompts;
    for (int id = 0; id < PowerSystem::kListCount; ++id) {
        for (const auto& [key, element] : model->List(PowerSystem::ListId(id)).Entries()) {
            std::unique_ptr<ElementDialog> dialog = DialogFor(*element, prompts);
            SCOPED_TRACE(dialog->windowTitle().toStdString() + " of type " +
                         std::to_string(element->GetElementType()));
            dialog->SetUp();
            // Shown and active so focus and Tab work as in use; the wait makes sure the window is
            // active before keys are sent.
            dialog->show();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

            // The walk starts from whatever holds focus after opening.
            std::vector<QWidget*> chain{QApplication::focusWidget()};
            ASSERT_NE(chain.front(), nullptr);
            // At most 100 presses, stopping when focus returns to where it started, so a cycle
            // that never reaches the start still ends.
            for (std::size_t step = 0; step < 100; ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (QApplication::focusWidget() == chain.front()) break;
                chain.push_back(QApplication::focusWidget());
            }
            std::vector<QWidget*> expected = TabStops(*dialog);
            auto name = [](const QWidget* widget) {
                return widget->metaObject()->className() + std::string(" ") +
                       widget->objectName().toStdString();
            };
            std::set<QWidget*> visited(chain.begin(), chain.end());
            // A repeat in the chain means Tab entered a loop that skips the first control.
            EXPECT_EQ(visited.size(), chain.size()) << "Tab came back to a control before the first";
            for (QWidget* stop : expected) {
                EXPECT_TRUE(visited.count(stop) == 1) << "not visited: " << name(stop);
            }
            for (QWidget* stop : chain) {
                EXPECT_TRUE(std::find(expected.begin(), expected.end(), stop) != expected.end())
                    << "visited: " << name(stop);
            }
            // Every pair is checked: no control Tab reaches later may show before one it reached
            // earlier.
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
                for (std::size_t j = i + 1; j < chain.size(); ++j) {
                    EXPECT_FALSE(VisuallyBefore(*chain[j], *chain[i], *dialog))
                        << name(chain[j]) << " shows before " << name(chain[i]);
                }
            }
            // Closed before the next element's dialog is opened.
            dialog->close();
        }
    }
}

}  // namespace
