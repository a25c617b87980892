#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kits/save/save_api.h"
#include "kits/save/save_reader.h"
#include "kits/save/web/web_request.h"
#include "platform/engine/routine.h"

namespace cinder {

/// Moves save data to and from a save server. It must outlive the routines that it hands out.
class SaveWeb {
public:
    /// The server's reply when it holds nothing under the file name or tag.
    static constexpr std::string_view kNothingStoredCode = "E5";
    static constexpr std::string_view kTransportErrorCode = "T0";
    /// Nothing was sent: the request itself was at fault.
    static constexpr std::string_view kRefusedCode = "R0";

    explicit SaveWeb(SaveIdentifier address) : settings(address.Settings()) {}

    /// Posts a save file with this one entry, under the settings' tag. The value is copied as it stands now, so that
    /// the routine holds nothing of the caller's that may be gone by the time it runs.
    template <class T>
    Routine Upload(const T& value) {
        SaveValue boxed = ToSaveValue(value);
        const SaveLayout layout = SaveLayoutOf<T>(boxed);
        return UploadRoutine(std::move(boxed), layout);
    }
    Routine UploadBytes(std::string bytes);
    /// Posts the text's UTF-8 bytes.
    Routine UploadText(std::string_view text) { return UploadBytes(std::string(text)); }
    Routine UploadTexture(std::shared_ptr<saved::Texture2D> texture);
    Routine UploadFile(std::string identifier);
    Routine Download();
    Routine Delete();
    Routine ListFiles();

    template <class T>
    T Load(std::string_view tag) const {
        return SaveReader(GetBytes(), settings).Read<T>(tag);
    }
    template <class T>
    void LoadInto(std::string_view tag, const T& target) const {
        SaveReader(GetBytes(), settings).ReadInto(tag, target);
    }
    /// The reply as it is.
    std::string_view Bytes() const { return request ? request->Bytes() : std::string_view(); }
    /// The reply as text.
    std::string Text() const { return std::string(Bytes()); }
    /// The reply; logs if it is unfinished or empty.
    std::string GetBytes() const;
    std::shared_ptr<saved::Texture2D> LoadTexture() const;
    std::vector<std::string> Filenames() const;
    float Progress() const { return request ? request->Progress() : 0; }
    float UploadProgress() const { return request ? request->UploadProgress() : 0; }

    /// Both raise, and leave the location alone, unless the last request finished and succeeded.
    void SaveToFile(SaveIdentifier identifier) const;
    void AppendToFile(SaveIdentifier identifier) const;

    /// MD5 in hexadecimal, which is what the server compares.
    static std::string HashPassword(std::string_view password);

    bool isDone = false;
    bool isError = false;
    std::string errorMessage;
    std::string errorCode;
    bool passwordIsHashed = false;
    SaveSettings settings;

private:
    using Form = std::vector<WebFormField>;

    struct Outcome {
        std::string_view code;  ///< Empty for a success.
        std::string message;
    };

    Routine UploadRoutine(SaveValue value, SaveLayout layout);
    Routine Post(Form action);
    Routine Post(std::string address, Form action);
    Form BaseForm() const;
    Form ScopedForm(const char* mode) const;
    /// True, with the failure recorded, if the address lost some of its parameters (lost data: the request would act
    /// on another user's or file's save). A missing login is the server's to judge.
    bool Refuses();
    void Refuse(const char* reason);
    static Outcome ProcessResult(const WebRequest& finished);
    void Finish(Outcome outcome);
    void CheckRequestFinished() const;
    std::string_view SuccessfulReply() const;

    std::shared_ptr<WebRequest> request;  ///< The one started last.
};

}  // namespace cinder
