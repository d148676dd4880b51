/*
 * Turns one RGB frame into a PNG file in two stages. SaveFramePng has Windows create a temporary
 * file in the target folder, EncodePng fills it through Windows Imaging Component, and only then
 * is it renamed to the first free name. The temporary file is deleted on each path that fails
 * after its creation. COM must already be initialised on the calling thread, since the encoder is
 * made with CoCreateInstance.
 */
#include "viewer/frame_file.h"

#include <windows.h>
#include <wincodec.h>

#include <vector>

#include "players/saved_frame_name.h"
#include "scene/scene.h"
#include "viewer/scene_module.h"

namespace viewer {
namespace {

// The name as Windows takes it: saved names are plain ASCII.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Releases a COM interface when it goes out of scope.
template <typename T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    // Hand this to a call that fills in the pointer, and once only: a second fill would overwrite
    // the held interface without releasing it.
    T** Out() { return &pointer_; }
    T* operator->() const { return pointer_; }
    T* Get() const { return pointer_; }

private:
    T* pointer_ = nullptr;
};

// Windows Imaging Component's PNG encoder, writing into the file at path.
HRESULT EncodePng(const std::wstring& path, const std::uint8_t* rgb) {
    // The caller's frame is const and in R, G, B order, so the swap is made in a copy: 10, 20, 30
    // becomes 30, 20, 10.
    std::vector<std::uint8_t> bgr(rgb, rgb + FrameBytes);
    for (std::size_t i = 0; i < bgr.size(); i += 3) std::swap(bgr[i], bgr[i + 2]);

    // Destruction runs in reverse order of declaration, so the frame goes before its encoder and
    // the encoder before the stream it writes to.
    Com<IWICImagingFactory> factory;
    HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory.Out()));
    if (FAILED(result)) return result;
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(result = factory->CreateStream(stream.Out()))) return result;
    if (FAILED(result = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE))) return result;
    if (FAILED(result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out()))) return result;
    if (FAILED(result = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache))) return result;
    if (FAILED(result = encoder->CreateNewFrame(frame.Out(), options.Out()))) return result;
    if (FAILED(result = frame->Initialize(options.Get()))) return result;
    if (FAILED(result = frame->SetSize(FrameWidth, FrameHeight))) return result;
    // format goes in as the wish and comes back as what the encoder chose.
    if (FAILED(result = frame->SetPixelFormat(&format))) return result;
    // The encoder may only offer a neighbouring format; the bytes would then be misread.
    if (format != GUID_WICPixelFormat24bppBGR) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (FAILED(result = frame->WritePixels(FrameHeight, 3 * FrameWidth, FrameBytes, bgr.data()))) return result;
    // The frame has to be committed before the encoder that holds it.
    if (FAILED(result = frame->Commit())) return result;
    if (FAILED(result = encoder->Commit())) return result;
    return stream->Commit(STGC_DEFAULT);
}

}  // namespace

std::wstring SaveFramePng(const std::wstring& folder, std::uint32_t frame_number, const std::uint8_t* rgb,
                          std::wstring& failure) {
    // GetTempFileName creates the file, so the temporary name is ours alone.
    wchar_t temporary[MAX_PATH];
    if (GetTempFileNameW(folder.c_str(), L"drv", 0, temporary) == 0) {
        failure = L"cannot write in " + folder + L": " + SystemMessage(GetLastError());
        return L"";
    }
    // EncodePng has released its stream by the time it returns, so it no longer holds the file
    // open when that is deleted or renamed.
    const HRESULT encoded = EncodePng(temporary, rgb);
    if (FAILED(encoded)) {
        DeleteFileW(temporary);
        failure = L"cannot encode the frame as PNG: " + SystemMessage(static_cast<unsigned long>(encoded));
        return L"";
    }
    for (int attempt = 1; attempt <= players::MaxSaveAttempts; ++attempt) {
        const std::wstring name = Wide(players::SavedFrameName(frame_number, attempt));
        // Without MOVEFILE_REPLACE_EXISTING the rename fails on a taken name.
        if (MoveFileExW(temporary, (folder + L"\\" + name).c_str(), MOVEFILE_WRITE_THROUGH)) return name;
        // A taken name leads to the next attempt; with other errors a new name is not expected to
        // help, so they end the save.
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            DeleteFileW(temporary);
            failure = L"cannot save " + name + L": " + SystemMessage(error);
            return L"";
        }
    }
    DeleteFileW(temporary);
    failure = L"cannot save " + Wide(players::SavedFrameName(frame_number, 1)) + L": it and the next " +
              std::to_wstring(players::MaxSaveAttempts - 1) + L" names are taken";
    return L"";
}

}  // namespace viewer
