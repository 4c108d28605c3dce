/*
 * Loads and saves a document through an archive, tracks its views and modified flag so every
 * frame's title stays current, and asks about saving. Save and Save As both end in DoSave, which
 * picks a path, lets MayOverwrite compare the file on disk with the state recorded at the last
 * open or save, then writes with OnSaveDocument. Removing the last view hands the document back to
 * its template to be destroyed.
 */
#include "document_base.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>

#include "archive.h"
#include "archive_file.h"
#include "child_frame.h"
#include "command_ids.h"
#include "doc_template.h"
#include "document_host.h"
#include "prompt_service.h"
#include "replacement_file.h"
#include "view_base.h"
#include "windows_1250.h"

namespace {

// Built from UTF-16 so the standard library converts the name to the native encoding.
std::filesystem::path FileSystemPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

}  // namespace

CDocument::CDocument() {
    OnCommand(Command::FileSave, [this] { DoFileSave(); });
    OnCommand(Command::FileSaveAs, [this] { DoSave({}); });
    // Closes only when nothing needed saving, the user declined, or the save succeeded.
    OnCommand(Command::FileClose, [this] {
        if (SaveModified()) OnCloseDocument();
    });
}

CDocument::~CDocument() {
    for (CView* view : views_) view->DetachDocument();
}

void CDocument::Attach(CDocTemplate& docTemplate, DocumentHost& host) {
    template_ = &docTemplate;
    host_ = &host;
}

void CDocument::SetTitle(const QString& title) {
    title_ = title;
    UpdateFrameTitles();
}

void CDocument::SetPathName(const QString& path, bool addToRecent) {
    pathName_ = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (addToRecent && host_ != nullptr) host_->AddToRecentFileList(pathName_);
}

void CDocument::SetModifiedFlag(bool modified) {
    if (modified_ == modified) return;
    modified_ = modified;
    UpdateFrameTitles();
}

void CDocument::AddView(CView& view) {
    views_.push_back(&view);
    UpdateFrameTitles();
}

void CDocument::RemoveView(CView& view) {
    std::erase(views_, &view);
    UpdateFrameTitles();
    // Once the last view is gone the template destroys this document, so nothing may touch members
    // after this call.
    if (views_.empty() && template_ != nullptr) template_->RemoveDocument(*this);
}

void CDocument::UpdateFrameTitles() {
    for (CView* view : views_) {
        if (CChildFrame* frame = view->Frame()) frame->UpdateTitle();
    }
}

void CDocument::ReportFailure(const QString& what, const QString& path, const std::exception& failure) {
    host_->Prompts().Ask(
        what + '\n' + QDir::toNativeSeparators(path) + '\n' + QString::fromLocal8Bit(failure.what()), {},
        PromptIcon::Error, PromptButtons::Ok);
}

std::optional<CDocument::DiskState> CDocument::DiskStateOf(const QString& path) {
    struct stat status {};
    // No state when the file cannot be examined, for instance when it does not exist.
    if (::stat(FileSystemPath(path).c_str(), &status) != 0) return std::nullopt;
    return DiskState{static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino),
                     static_cast<long long>(status.st_size), static_cast<long long>(status.st_mtim.tv_sec),
                     static_cast<long long>(status.st_mtim.tv_nsec)};
}

bool CDocument::MayOverwrite(const QString& path) {
    // Nothing to compare: no recorded state, no path yet, or a target other than the open file;
    // each case allows the write.
    if (!diskState_ || pathName_.isEmpty() || QFileInfo(path).absoluteFilePath() != pathName_) return true;
    const std::optional<DiskState> now = DiskStateOf(path);
    // A file gone meanwhile has nothing to lose.
    if (!now || *now == *diskState_) return true;
    const PromptAnswer answer = host_->Prompts().Ask(
        QDir::toNativeSeparators(path) +
            "\nThis file was changed on disk since it was opened or last saved, by another program or another "
            "copy of this one.\nOverwrite it with this document?",
        {}, PromptIcon::Warning, PromptButtons::OkCancel);
    return answer == PromptAnswer::Ok;
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    diskState_.reset();
    return true;
}

bool CDocument::OnOpenDocument(const QString& path) {
    try {
        // Contents are cleared only after the file opened, so an unopenable file leaves the
        // document as it was; a failure while reading clears it rather than keep a half-loaded
        // document.
        Archive archive = OpenArchiveFile(FileSystemPath(path));
        archive.SetSourceName(ToWindows1250(QFileInfo(path).fileName()));
        DeleteContents();
        Serialize(archive);
    } catch (const std::exception& failure) {
        DeleteContents();
        ReportFailure("Failed to open document.", path, failure);
        return false;
    }
    SetModifiedFlag(false);
    diskState_ = DiskStateOf(path);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path) {
    try {
        Archive archive = Archive::ForStoring();
        Serialize(archive);
        // The document is serialized into memory before the file is touched, so a serialization
        // failure leaves the file unchanged.
        SaveArchiveFile(archive, FileSystemPath(path));
    } catch (const std::exception& failure) {
        ReportFailure("Failed to save document.", path, failure);
        return false;
    }
    // Reached only on success; a failed save keeps the modified flag and the old disk state.
    SetModifiedFlag(false);
    diskState_ = DiskStateOf(path);
    // What a save cut short (the program killed) left beside the file.
    RemoveStaleReplacements(FileSystemPath(path));
    return true;
}

void CDocument::OnCloseDocument() {
    // Each frame's closing removes its view from the list.
    std::vector<CView*> views = views_;
    for (CView* view : views) {
        if (CChildFrame* frame = view->Frame()) frame->CloseWithoutAsking();
    }
}

bool CDocument::SaveModified() {
    if (!modified_) return true;
    PromptAnswer answer = host_->Prompts().Ask(QStringLiteral("Save changes to %1?").arg(title_), {},
                                               PromptIcon::Warning, PromptButtons::YesNoCancel);
    switch (answer) {
        // Yes continues only if the save succeeded, so a cancelled Save As keeps the window open.
        case PromptAnswer::Yes: return DoFileSave();
        case PromptAnswer::No: return true;
        default: return false;
    }
}

bool CDocument::DoSave(const QString& path) {
    QString target = path;
    if (target.isEmpty()) {
        QString proposed = pathName_.isEmpty() ? title_ : pathName_;
        // A document titled "Untitled1" is proposed as "Untitled1" plus the template's extension.
        if (template_ != nullptr && QFileInfo(proposed).suffix().isEmpty()) proposed += template_->Strings().filterExt;
        std::array<FileFilter, 2> filters{template_ != nullptr ? template_->Filter() : FileFilter{},
                                          FileFilter{"All Files (*.*)", "*"}};
        std::span<const FileFilter> offered(filters);
        // A template with no file type has an empty filter, which is dropped, leaving only All
        // Files.
        if (filters[0].description.isEmpty()) offered = offered.subspan(1);
        std::optional<QString> chosen = host_->Prompts().SaveFileName("Save As", offered, proposed);
        if (!chosen) return false;
        target = *chosen;
        // A name typed without an extension gets the document type's, so
        // the file shows under the type's filter when it is opened again.
        if (template_ != nullptr && QFileInfo(target).suffix().isEmpty()) target += template_->Strings().filterExt;
    }
    // The path and title change only after a successful write.
    if (!MayOverwrite(target) || !OnSaveDocument(target)) return false;
    SetPathName(target);
    return true;
}

bool CDocument::DoFileSave() {
    // A file made read-only since it was opened is saved under a new name.
    QFileInfo file(pathName_);
    // A document never saved has no path, so it too goes through Save As.
    if (pathName_.isEmpty() || (file.exists() && !file.isWritable())) return DoSave({});
    return DoSave(pathName_);
}
