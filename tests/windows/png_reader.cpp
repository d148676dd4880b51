/*
 * Decodes a PNG through a chain of Imaging Component objects, from factory to decoder to frame to
 * converter, and returns RGB bytes only when each step succeeds. It does not initialise COM
 * itself, so the calling thread must have done that first.
 */
#include "tests/windows/png_reader.h"

#include <windows.h>
#include <wincodec.h>

#include <utility>
#include <vector>

namespace harness {

std::optional<Frame> ReadFramePng(const std::string& path) {
    std::optional<Frame> result;
    const std::wstring wide(path.begin(), path.end());
    IWICImagingFactory* factory = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* source = nullptr;
    IWICFormatConverter* converter = nullptr;
    GUID container{};
    UINT width = 0, height = 0;
    std::vector<BYTE> bgr(FrameBytes);
    // The order matters: && stops at the first failure, so no step uses a pointer an earlier one
    // failed to set. The container check is needed because the factory would also pick a decoder
    // for other formats, such as BMP.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                     &decoder)) &&
        SUCCEEDED(decoder->GetContainerFormat(&container)) && container == GUID_ContainerFormatPng &&
        SUCCEEDED(decoder->GetFrame(0, &source)) && SUCCEEDED(source->GetSize(&width, &height)) &&
        width == FrameWidth && height == FrameHeight && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(source, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->CopyPixels(nullptr, 3 * FrameWidth, FrameBytes, bgr.data()))) {
        Frame frame;
        for (std::size_t i = 0; i < frame.size(); i += 3) {
            // The converter delivers blue first, while Frame holds red first, so the outer two
            // bytes swap.
            frame[i] = bgr[i + 2], frame[i + 1] = bgr[i + 1], frame[i + 2] = bgr[i];
        }
        result = frame;
    }
    // A chain that stopped early leaves the later pointers null, hence the checks.
    if (converter != nullptr) converter->Release();
    if (source != nullptr) source->Release();
    if (decoder != nullptr) decoder->Release();
    if (factory != nullptr) factory->Release();
    return result;
}

}  // namespace harness
