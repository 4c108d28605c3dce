/*
 * Edits the remote server's host name and port. The fields start from the stored host, and
 * DoDataExchange moves text between the two fields and the typed strings. Validate parses the port
 * into typedPort_. Commit builds host_ from the typed name and that port, so it depends on a
 * successful Validate first.
 */
#include "dlg_host_settings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "control_id.h"
#include "exchange_messages.h"

CDlgHostSettings::CDlgHostSettings(PromptService& prompts, const RemoteHost& stored, QWidget* parent)
    : DialogBase(prompts, parent),
      host_(stored),
      typedName_(stored.name),
      portText_(std::to_string(stored.port)),
      hostField_(new QLineEdit),
      portField_(new QLineEdit) {
    setWindowTitle("Host Settings");
    SetControlId(*hostField_, kHostFieldId);
    SetControlId(*portField_, kPortFieldId);

    auto* fields = new QFormLayout;
    fields->addRow("Host:", hostField_);
    fields->addRow("Port:", portField_);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton("Connect", QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

void CDlgHostSettings::DoDataExchange(DataExchange& exchange) {
    exchange.Text(*hostField_, typedName_);
    exchange.Text(*portField_, portText_);
}

bool CDlgHostSettings::Validate() {
    // Whatever is not a port in the range, letters included, gets the
    // range's message.
    bool isNumber = false;
    // Surrounding blanks are trimmed, so " 5000 " passes. Empty text or letters leave isNumber
    // false.
    const int port = QString::fromStdString(portText_).trimmed().toInt(&isNumber);
    if (isNumber && port >= kLowestPort && port <= kHighestPort) {
        typedPort_ = port;
        return true;
    }
    // The range message is filled with its bounds, here 1025 and 65000.
    Message(QString(ExchangeMessage::IntegerOutOfRange).arg(kLowestPort).arg(kHighestPort));
    portField_->setFocus(Qt::OtherFocusReason);
    // The bad port is selected, so typing replaces it.
    portField_->selectAll();
    return false;
}

// The name is kept exactly as typed; it is not trimmed or checked here.
void CDlgHostSettings::Commit() { host_ = {typedName_, typedPort_}; }
