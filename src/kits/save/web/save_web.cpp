/*
 * Sends save data to a web server as form posts and takes in the replies. Uploading, downloading,
 * deleting and listing are routines that lead to Post, which makes the request, polls it frame by
 * frame and passes the outcome to Finish for the caller to look at. The storing methods work on
 * the latest request, so they belong after a routine has ended, and they throw if that request is
 * unfinished or failed.
 */
#include "kits/save/web/save_web.h"

#include <openssl/evp.h>

#include "kits/save/save_files.h"
#include "kits/save/save_text.h"
#include "kits/save/save_writer.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

struct ServerError {
    std::string_view code;
    const char* message;
};

// The server reports a failure as a reply that consists of nothing but one of these codes. A reply
// that merely contains one counts as data.
constexpr ServerError kServerErrors[] = {
    {"E1", "The server cannot reach its storage"},
    {"E2", "The server does not know this user name and password"},
    {"E3", "The server did not understand the request"},
    {"E4", "The server could not store the data"},
    {SaveWeb::kNothingStoredCode, "The server holds nothing under that name"},
};

std::vector<WebFormField> UploadForm(std::string bytes) {
    return {{"mode", "upload"}, {"data", std::move(bytes), true}};
}

}  // namespace

Routine SaveWeb::UploadBytes(std::string bytes) { return Post(UploadForm(std::move(bytes))); }
Routine SaveWeb::Download() { return Post(ScopedForm("download")); }
Routine SaveWeb::Delete() { return Post(ScopedForm("delete")); }
Routine SaveWeb::ListFiles() { return Post({{"mode", "list"}}); }

Routine SaveWeb::UploadTexture(std::shared_ptr<saved::Texture2D> texture) {
    if (!texture) throw SaveValueException("There is no texture to upload");
    const Routine upload = UploadBytes(texture->EncodeToPng());
    co_yield upload;
}

// The identifier is taken by value because a routine can still be running when the caller's string
// is gone.
Routine SaveWeb::UploadFile(std::string identifier) {
    const Routine upload = UploadBytes(SaveApi::LoadBytes(identifier));
    co_yield upload;
}

Routine SaveWeb::UploadRoutine(SaveValue value, SaveLayout layout) {
    if (Refuses()) co_return;
    SaveSettings inMemory = settings;
    // Only the copy is redirected, so the entry is built in memory and the settings of this object
    // stay as they are.
    inMemory.location = SaveLocation::Memory;
    SaveWriter writer(inMemory);
    // Corrupted data: an entry without its value would put a save on the server that no load can read.
    if (!writer.WriteEntry(value, layout, settings.path.tag)) co_return Refuse("The value's type cannot be saved");
    const Routine upload = Post(settings.path.fullPath, UploadForm(writer.GetBytes()));
    co_yield upload;
}

// Download and Delete concern a single entry if the path has a tag, and the whole file otherwise.
SaveWeb::Form SaveWeb::ScopedForm(const char* mode) const {
    return {{"mode", mode}, {"scope", settings.path.HasTag() ? "tag" : "file"}};
}

// A password that is already hashed goes out as it is, since hashing it again would give a
// different text.
SaveWeb::Form SaveWeb::BaseForm() const {
    return {{"filename", settings.webFilename},
            {"tag", settings.path.tag},
            {"username", settings.webUsername},
            {"password", passwordIsHashed ? settings.webPassword : HashPassword(settings.webPassword)}};
}

// Input handled unsafely: the address goes without its password parameters, which would travel and be logged in
// plain text; the form carries the password, hashed.
Routine SaveWeb::Post(Form action) { return Post(settings.path.PublicIdentifier(), std::move(action)); }

Routine SaveWeb::Post(std::string address, Form action) {
    // This only logs: the new request goes ahead and takes the slot even if another is still
    // running.
    CheckRequestFinished();
    if (Refuses()) co_return;
    Form form = BaseForm();
    form.insert(form.end(), action.begin(), action.end());
    // Each routine judges the request it made: judging a later one that took the slot, still unfinished, would report
    // this one's failure as success.
    const auto own = std::make_shared<WebRequest>(address, form);
    request = own;
    // Yields before the first poll, so a request takes at least one frame. The local pointer keeps
    // it alive if another routine replaces the slot meanwhile.
    do {
        co_yield kNextFrame;
    } while (!own->Poll());
    Finish(ProcessResult(*own));
}

// More than a test: for a malformed address it also records the refusal, so the caller only has to
// return.
bool SaveWeb::Refuses() {
    if (!settings.path.isMalformed) return false;
    Refuse("The address has malformed parameters");
    return true;
}

void SaveWeb::Refuse(const char* reason) {
    // Drops the earlier request, so that its reply cannot pass for the answer to this call.
    // SuccessfulReply then throws.
    request = nullptr;
    Finish({kRefusedCode, reason});
}

// A transport error is checked first, as there may be no server answer to compare then. An empty
// outcome means success.
SaveWeb::Outcome SaveWeb::ProcessResult(const WebRequest& finished) {
    if (!finished.Error().empty()) return {kTransportErrorCode, "The request failed: " + finished.Error()};
    for (const ServerError& error : kServerErrors)
        if (finished.Bytes() == error.code) return {error.code, error.message};
    return {};
}

void SaveWeb::Finish(Outcome outcome) {
    isDone = true;
    // The code alone decides: an outcome with a message but no code would count as success.
    isError = !outcome.code.empty();
    errorCode = outcome.code;
    errorMessage = std::move(outcome.message);
}

void SaveWeb::CheckRequestFinished() const {
    if (request && !request->IsDone()) Log::Error("The last web request is still in progress");
}

// An empty reply is logged but does not throw, so the caller gets an empty string.
std::string SaveWeb::GetBytes() const {
    CheckRequestFinished();
    if (Bytes().empty()) Log::Error("The web request holds no data");
    return std::string(Bytes());
}

std::shared_ptr<saved::Texture2D> SaveWeb::LoadTexture() const { return saved::Texture2D::FromImage(GetBytes()); }

std::vector<std::string> SaveWeb::Filenames() const {
    std::vector<std::string> names;
    for (std::string_view line : SplitAtAny(Bytes(), "\n"))
        if (!line.empty()) names.emplace_back(line);
    return names;
}

// Lost data: a failed or unfinished request leaves an error code or nothing as its reply, which stored would wipe the
// local save.
std::string_view SaveWeb::SuccessfulReply() const {
    // Judges the request itself and not isError, which tells only of the routine that finished
    // last.
    if (!request || !request->IsDone() || !ProcessResult(*request).code.empty())
        throw SaveException("Refused to store the reply of a web request that is unfinished or failed");
    return request->Bytes();
}

void SaveWeb::SaveToFile(SaveIdentifier identifier) const {
    // Fetched first, so that a failed request throws before a writer for the target exists.
    const std::string_view reply = SuccessfulReply();
    SaveSettings target = identifier.Settings();
    target.append = false;  // Whatever the base settings say, the reply replaces the content.
    SaveWriter writer(target);
    writer.WriteBytes(reply);
    writer.Store();
}

void SaveWeb::AppendToFile(SaveIdentifier identifier) const { SaveApi::AppendBytes(identifier, SuccessfulReply()); }

std::string SaveWeb::HashPassword(std::string_view password) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_Digest(password.data(), password.size(), digest, &size, EVP_md5(), nullptr) != 1)
        throw SaveException("Cannot hash the web password");
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    // Two lowercase hex digits for each byte, high half first: 0x3f becomes "3f". The 16 bytes of
    // an MD5 digest give 32 characters.
    for (unsigned i = 0; i < size; ++i) text += {kDigits[digest[i] >> 4], kDigits[digest[i] & 15]};
    return text;
}

}  // namespace cinder
