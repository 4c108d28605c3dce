/*
 * Builds the graph window and answers its interface: the constructor lays out the plot, four range
 * edits and six buttons, then enters the dialog in the reference manager. Callers set the caption,
 * titles, type, curves and data file first, then call Create or DoModal, which both run
 * OnInitDialog once. Interface calls run inside Guarded, so no exception reaches the caller. The
 * plot's range notification fills the edits, Set Range sends the edits back to the plot, and a
 * reference count decides in Release when the window is cancelled or deleted.
 */
#include "dlg_graph.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "clipboard_picture.h"
#include "control_id.h"
#include "dlg_graph_properties.h"
#include "dlg_graph_titles.h"
#include "exchange_numbers.h"
#include "graph_header.h"
#include "graph_icon.h"
#include "graph_wnd.h"
#include "picture_file.h"
#include "prompt_service.h"
#include "whole_field_width.h"
#include "windows_1250.h"

namespace {

// The size the window opens at; the user may shrink it by 40 pixels each way.
constexpr QSize kInitialSize(620, 440);
// With the initial size this gives a minimum of 580 by 400 pixels.
constexpr QSize kShrinkLimit(40, 40);

// Rows are in the order xmin, xmax, ymin, ymax, and OnGraphRange and OnSetRange index their four
// values in this same order.
struct RangeField {
    int labelId;
    const char* label;
    int editId;
};
constexpr RangeField kRangeFields[] = {
    {1000, "Xmin", 1001}, {1005, "Xmax:", 1002}, {1006, "Ymin:", 1003}, {1007, "Ymax", 1004}};
constexpr int kRangeFieldWidth = 90;  // pixels, the least

// A button's id, caption and the member function its clicked signal calls.
struct Button {
    int id;
    const char* text;
    void (CDlgGraph::*handler)();
};

// Runs a step of the interface, which no exception may leave; a step that
// runs out of memory does nothing more.
template <typename Step>
void Guarded(Step step) noexcept {
    // The step captures by reference, so whatever it set before throwing stays set; SetDataFile,
    // for one, has already stored the path.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// A null pointer from an interface caller becomes an empty string instead of being read.
std::string Text(const char* text) { return text == nullptr ? std::string() : std::string(text); }

// A range bound as the edit holds it; nothing for what is no number or
// does not fit a float.
std::optional<float> RangeValue(const QLineEdit& edit) {
    // "abc" gives nothing, and so does "1e39", which parses as a double but is larger than
    // FLT_MAX.
    std::optional<double> value = ParseNumber(edit.text());
    if (!value || std::fabs(*value) > FLT_MAX) return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace

// The plot is made in the initialiser as a child, so BuildControls can lay it out. A negative
// entry marks failure and leaves manager_ null, so LeaveManager has nothing to undo. Without a
// manager the dialog still counts as registered.
CDlgGraph::CDlgGraph(CReferenceManager* manager, QWidget* parent, PromptService& prompts)
    : QDialog(parent), prompts_(prompts), plot_(new CGraphWnd(prompts, this)) {
    // Closing deletes the dialog; DoModal turns this off for the length of its run.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Voltage profiles");
    BuildControls();
    if (manager != nullptr) {
        entry_ = manager->Register(this);
        registrationFailed_ = entry_ < 0;
        if (!registrationFailed_) manager_ = manager;
    }
}

CDlgGraph::~CDlgGraph() { LeaveManager(); }

void CDlgGraph::BuildControls() {
    // Controls are looked up by these ids later; RangeEdit finds the edits by 1001 to 1004.
    SetControlId(*plot_, 1014);
    plot_->setMinimumSize(100, 100);
    // Every other message number the plot sends is ignored.
    connect(plot_, &CGraphWnd::Notify, this, [this](unsigned message) {
        if (message == kGraphRangeMessage) OnGraphRange();
    });

    auto* ranges = new QGridLayout;
    // Row i comes from kRangeFields[i], with the label in column 0 and the edit in column 1.
    for (int row = 0; row < 4; ++row) {
        auto* label = new QLabel(kRangeFields[row].label, this);
        SetControlId(*label, kRangeFields[row].labelId);
        auto* edit = new QLineEdit(this);
        SetControlId(*edit, kRangeFields[row].editId);
        edit->setFixedWidth(kRangeFieldWidth);
        ranges->addWidget(label, row, 0);
        ranges->addWidget(edit, row, 1);
    }

    // The column keeps its distance to the right edge and its top; the plot
    // takes every pixel the window grows by.
    auto* column = new QVBoxLayout;
    column->addLayout(ranges);
    const Button buttons[] = {{1013, "Set Range", &CDlgGraph::OnSetRange}, {1009, "Auto Scale", &CDlgGraph::OnAutoScale},
                              {1010, "Export ...", &CDlgGraph::OnExport},  {1011, "Copy", &CDlgGraph::OnCopy},
                              {1012, "Titles...", &CDlgGraph::OnTitles},   {1015, "Colors...", &CDlgGraph::OnColors}};
    for (const Button& button : buttons) {
        auto* push = new QPushButton(button.text, this);
        SetControlId(*push, button.id);
        // With autoDefault off, no button becomes the default, so Return in a range edit presses
        // none of them.
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, button.handler);
        column->addWidget(push);
    }
    // The stretch takes the spare height, keeping the edits and buttons at the top.
    column->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(plot_, 1);
    layout->addLayout(column, 0);
    resize(kInitialSize);
    setMinimumSize(kInitialSize - kShrinkLimit);
}

// The id must be one of the edit ids built above, because the result is dereferenced unchecked.
QLineEdit& CDlgGraph::RangeEdit(int id) const { return *FindControl<QLineEdit>(*this, id); }

// manager_ is cleared after Unregister, so OnCancel, closeEvent and the destructor together empty
// the entry only once.
void CDlgGraph::LeaveManager() {
    if (manager_ == nullptr) return;
    manager_->Unregister(entry_, this);
    manager_ = nullptr;
}

// references_ starts at 1 for the creator. After one AddRef the first Release returns 1 and the
// second reaches 0. A shown window is then cancelled, which deletes it through WA_DeleteOnClose.
// One never initialised is deleted here. The literal 0 is returned because the object may already
// be gone.
int CDlgGraph::Release() {
    // A manager that emptied the entry itself is going away: forget it.
    if (manager_ != nullptr && !manager_->Holds(entry_, this)) manager_ = nullptr;
    if (--references_ > 0) return references_;
    if (initialised_) {
        OnCancel();
    } else {
        LeaveManager();
        delete this;
    }
    return 0;
}

void CDlgGraph::AddRef() { ++references_; }

// The caption is converted from Windows-1250 here, so SetCaption must come before Create or
// DoModal. A cascade offset of 20 moves the window 20 pixels right and down from where
// adjustPosition placed it over the parent.
void CDlgGraph::OnInitDialog() {
    if (initialised_) return;
    initialised_ = true;
    setWindowIcon(GraphIcon());
    plot_->SetNotifyMessage(kGraphRangeMessage);
    setWindowTitle(FromWindows1250(caption_));
    if (plot_->GetGraphType() == GraphType::Categories) {
        RangeEdit(1001).setEnabled(false);
        RangeEdit(1002).setEnabled(false);
    }
    adjustPosition(parentWidget());
    if (cascadeOffset_ > 0) move(pos() + QPoint(cascadeOffset_, cascadeOffset_));
    // The studies delete the file once the command is over, long before
    // the window first paints.
    if (!plot_->IsLoaded()) plot_->LoadData();
}

// The result stays Rejected if anything in the step throws.
int CDlgGraph::DoModal() {
    int result = QDialog::Rejected;
    Guarded([&] {
        OnInitDialog();
        // The caller's reference keeps the object after the modal run.
        setAttribute(Qt::WA_DeleteOnClose, false);
        result = prompts_.RunModal(*this);
        setAttribute(Qt::WA_DeleteOnClose, true);
    });
    return result;
}

// Returns false when OnInitDialog or show threw.
bool CDlgGraph::Create() {
    bool shown = false;
    Guarded([&] {
        OnInitDialog();
        show();
        shown = true;
    });
    return shown;
}

// The path goes to the plot even when loading waits. Each header column other than the X column
// becomes a curve against it, up to six, coloured from kCurveColors[1]. With names {t, a, b} and
// xColumn 0, curves a and b get colours 1 and 2.
void CDlgGraph::SetDataFile(const char* path, bool loadNow, int xColumn) {
    Guarded([&] {
        dataFile_ = Text(path);
        plot_->SetDataFile(dataFile_.c_str());
        if (!loadNow) return;
        GraphHeader header = ReadGraphHeader(dataFile_.c_str());
        if (header.status == GraphHeader::Status::CannotOpen) {
            prompts_.MessageBox("Cannot open file:\n" + dataFile_ + "!!", "File open error", PromptIcon::Error,
                                PromptButtons::Ok);
            return;
        }
        if (header.status == GraphHeader::Status::NoData) {
            prompts_.MessageBox("There is no data in input file:\n" + dataFile_ + "!!", "File open error",
                                PromptIcon::Error, PromptButtons::Ok);
            return;
        }
        const std::vector<std::string>& names = header.names;
        // A negative xColumn picks the last column. Signed arithmetic turns an empty header into
        // -1, which the next check rejects.
        const long long x = xColumn < 0 ? static_cast<long long>(names.size()) - 1 : xColumn;
        if (x < 0 || x >= static_cast<long long>(names.size())) return;
        int made = 0;
        for (std::size_t column = 0; column < names.size() && made < kMaxHeaderCurves; ++column) {
            if (static_cast<long long>(column) == x) continue;
            GraphCurve curve;
            curve.xName = names[x];
            curve.yName = names[column];
            curve.xColumn = static_cast<int>(x);
            curve.yColumn = static_cast<int>(column);
            curve.color = kCurveColors[1 + made++];
            plot_->AddCurve(curve);
        }
    });
}

void CDlgGraph::SetXAxisTitle(const char* title) {
    Guarded([&] { plot_->SetXAxisTitle(Text(title)); });
}

void CDlgGraph::SetYAxisTitle(const char* title) {
    Guarded([&] { plot_->SetYAxisTitle(Text(title)); });
}

void CDlgGraph::SetGraphTitle(const char* title) {
    Guarded([&] { plot_->SetGraphTitle(Text(title)); });
}

void CDlgGraph::SetGraphType(int type) { plot_->SetGraphType(type); }

void CDlgGraph::SetXVariable(const char* name) {
    Guarded([&] { xVariable_ = Text(name); });
}

void CDlgGraph::AddYVariable(const char* name) {
    // The count rises only after AddCurve returns, so a curve that threw uses no colour. The X
    // name is copied now, so SetXVariable must come first.
    if (yVariables_ >= kMaxYVariables) return;
    Guarded([&] {
        GraphCurve curve;
        curve.color = kCurveColors[yVariables_];
        curve.xName = xVariable_;
        curve.yName = Text(name);
        plot_->AddCurve(curve);
        ++yVariables_;
    });
}

void CDlgGraph::SetCaption(const char* caption) {
    Guarded([&] { caption_ = Text(caption); });
}

void CDlgGraph::SetCascadeOffset(int pixels) { cascadeOffset_ = pixels; }

void CDlgGraph::AddCurve(const GraphCurve& curve) { plot_->AddCurve(curve); }

void CDlgGraph::SetGridLines(bool horizontal, bool vertical) { plot_->SetGridLines(horizontal, vertical); }

// The entry is emptied before reject, because reject deletes the dialog.
void CDlgGraph::OnCancel() {
    LeaveManager();
    QDialog::reject();
}

// Escape comes here, so it cancels the same way Release does.
void CDlgGraph::reject() { OnCancel(); }

void CDlgGraph::closeEvent(QCloseEvent* event) {
    LeaveManager();
    QDialog::closeEvent(event);
}

void CDlgGraph::OnGraphRange() {
    // "%g" keeps six significant digits: 0.0001 stays "0.0001", but 123456789 shows as
    // "1.23457e+08". The edits are then widened to fit.
    plot_->GetStoredRange(xmin_, xmax_, ymin_, ymax_);
    const float values[] = {xmin_, xmax_, ymin_, ymax_};
    for (int i = 0; i < 4; ++i) RangeEdit(kRangeFields[i].editId).setText(QString::asprintf("%g", values[i]));
    FitRangeFields();
}

// Starts from the 90-pixel least width and takes the widest of the four needs.
void CDlgGraph::FitRangeFields() {
    int width = kRangeFieldWidth;
    for (const RangeField& field : kRangeFields) width = std::max(width, FieldWidthToShowWhole(RangeEdit(field.editId)));
    for (const RangeField& field : kRangeFields) RangeEdit(field.editId).setFixedWidth(width);
}

// All four values are parsed before any is stored. The first bad edit gets the focus and its text
// selected, and the members and plot are left unchanged.
void CDlgGraph::OnSetRange() {
    float values[4];
    for (int i = 0; i < 4; ++i) {
        QLineEdit& edit = RangeEdit(kRangeFields[i].editId);
        std::optional<float> value = RangeValue(edit);
        if (!value) {
            prompts_.Ask("Please enter a number.", {}, PromptIcon::Warning, PromptButtons::Ok);
            edit.setFocus();
            edit.selectAll();
            return;
        }
        values[i] = *value;
    }
    xmin_ = values[0];
    xmax_ = values[1];
    ymin_ = values[2];
    ymax_ = values[3];
    plot_->SetRange(xmin_, xmax_, ymin_, ymax_);
    plot_->repaint();
}

void CDlgGraph::OnAutoScale() {
    plot_->SetAutoScale(true);
    plot_->repaint();
}

// errno is cleared before the save and read straight after, so the reason shown comes from the
// save. A failure that sets no errno gets the general text instead.
void CDlgGraph::OnExport() {
    std::optional<SaveChoice> choice = prompts_.SaveFile({}, PictureFilters(), {});
    if (!choice) return;
    const PictureFile target = ChosenPictureFile(*choice);
    const QByteArray file = QFile::encodeName(target.path);
    errno = 0;
    const bool written = target.format == PictureFormat::Bitmap ? plot_->SaveBitmap(file.constData())
                                                                : plot_->SaveMetafile(file.constData());
    const int reason = errno;
    if (!written) {
        prompts_.Ask("Cannot create file: " + target.path + '\n' +
                         (reason != 0 ? QString::fromLocal8Bit(std::strerror(reason))
                                      : QStringLiteral("The picture could not be written.")),
                     "File Creation Error", PromptIcon::Warning, PromptButtons::Ok);
    }
}

// If recording throws, the empty record is still handed to the clipboard as it is.
void CDlgGraph::OnCopy() {
    std::vector<std::uint8_t> metafile;
    Guarded([&] { metafile = plot_->RecordMetafile(); });
    if (!PutPictureOnClipboard(metafile, plot_->size())) {
        prompts_.Ask("Unable to set Clipboard data", {}, PromptIcon::Warning, PromptButtons::Ok);
    }
}

// The dialog also gets whether the graph is not of category type. A cancelled dialog leaves the
// plot's titles unchanged.
void CDlgGraph::OnTitles() {
    CDlgGraphTitles titles(plot_->GetGraphTitle(), plot_->GetXAxisTitle(), plot_->GetYAxisTitle(),
                           plot_->GetGraphType() != GraphType::Categories, this);
    if (prompts_.RunModal(titles) != QDialog::Accepted) return;
    plot_->SetGraphTitle(titles.GraphTitle());
    plot_->SetXAxisTitle(titles.XAxisTitle());
    plot_->SetYAxisTitle(titles.YAxisTitle());
    plot_->repaint();
}

// The properties dialog gets the plot itself; its result is not used.
void CDlgGraph::OnColors() {
    CDlgGraphProperties properties(*plot_, prompts_, this);
    prompts_.RunModal(properties);
}

// Returns null when construction throws or registration fails. A failed dialog holds no manager,
// so deleting it unregisters nothing.
IDlgGraph* createGraph(CReferenceManager* manager, QWidget* parent, PromptService& prompts) {
    CDlgGraph* dialog = nullptr;
    try {
        dialog = new CDlgGraph(manager, parent, prompts);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!dialog->Registered()) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}
