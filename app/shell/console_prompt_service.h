#pragma once

#include <cstdio>

#include "prompt_service.h"

// The prompts of a run that shows no window (a print request): a message
// is written to the standard error, a question is answered as its
// cancelling button would be, and a dialog counts as cancelled.
class ConsolePromptService final : public PromptService {
public:
    explicit ConsolePromptService(FILE* out = stderr) : out_(out) {}

    PromptAnswer Ask(const QString& text, const QString& caption, PromptIcon icon,
                     PromptButtons buttons) override;
    std::optional<QString> OpenFileName(const QString&, std::span<const FileFilter>, const QString&) override {
        return std::nullopt;
    }
    std::optional<SaveChoice> SaveFile(const QString&, std::span<const FileFilter>, const QString&) override {
        return std::nullopt;
    }
    std::optional<ColorRef> ChooseColor(ColorRef) override { return std::nullopt; }
    std::optional<FontChoice> ChooseFont(const FontChoice&) override { return std::nullopt; }
    int RunModal(QDialog& dialog) override;

private:
    FILE* out_;
};
