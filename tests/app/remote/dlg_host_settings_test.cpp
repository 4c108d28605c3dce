/*
 * Drives the host settings dialog through a table of port texts, building a fresh dialog over the
 * stored host solver.test:4000 for each case. Each case checks that the fields show the stored
 * values, types a new host and the case's port, and accepts. The scripted prompt service records
 * any message the dialog shows. A refused port yields exactly one message and leaves Host() at the
 * stored value. A last dialog, built without SetUp, must carry a Connect button.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "control_id.h"
#include "dlg_host_settings.h"
#include "scripted_prompt_service.h"

namespace {

TEST(HostSettings, ShowsTheStoredHostAndPortAndKeepsThemUntilAPortInRangeIsGiven) {
    ScriptedPromptService prompts;
    const RemoteHost stored{"solver.test", 4000};
    // 1024 and 65001 sit one past each end of the accepted range, 1025 to 65000. The blanks around
    // " 65000 " are accepted.
    const struct Case {
        const char* port;
        bool accepted;
    } cases[] = {{"1024", false}, {"65001", false}, {"abc", false}, {"", false}, {"1025", true}, {" 65000 ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // The service is shared across cases, so earlier messages are cleared and each case counts
        // only its own.
        prompts.prompts.clear();
        CDlgHostSettings dialog(prompts, stored);
        dialog.SetUp();
        EXPECT_EQ(dialog.windowTitle(), "Host Settings");
        auto* host = FindControl<QLineEdit>(dialog, CDlgHostSettings::kHostFieldId);
        auto* port = FindControl<QLineEdit>(dialog, CDlgHostSettings::kPortFieldId);
        EXPECT_EQ(host->text(), "solver.test");
        EXPECT_EQ(port->text(), "4000");
        host->setText("other.test");
        port->setText(c.port);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompts.Messages().empty());
            // The expected port is derived the same way the dialog must read it, so " 65000 "
            // trims to 65000.
            EXPECT_EQ(dialog.Host(), (RemoteHost{"other.test", QString(c.port).trimmed().toInt()}));
        } else {
            ASSERT_EQ(prompts.Messages().size(), 1u);
            EXPECT_EQ(prompts.Messages()[0].text, "Please enter an integer between 1025 and 65000.");
            EXPECT_EQ(dialog.Host(), stored);
        }
    }
    CDlgHostSettings dialog(prompts, stored);
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
    EXPECT_TRUE(buttons.contains("Connect")) << buttons.join('|').toStdString();
}

}  // namespace
