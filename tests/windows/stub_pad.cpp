// A stand-in xinput1_4.dll for the viewer tests: XInputGetState reports pad 0
// from the state the test shares (see stub_pad.h), and no other pad.
#include "tests/windows/stub_pad.h"

#include <windows.h>
#include <xinput.h>

extern "C" __declspec(dllexport) DWORD WINAPI XInputGetState(DWORD user, XINPUT_STATE* state) {
    if (user != 0) return ERROR_DEVICE_NOT_CONNECTED;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, harness::StubPadMapping);
    if (mapping == nullptr) return ERROR_DEVICE_NOT_CONNECTED;
    auto* shared = static_cast<harness::StubPadState*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    DWORD result = ERROR_DEVICE_NOT_CONNECTED;
    if (shared != nullptr) InterlockedIncrement(&shared->calls);
    if (shared != nullptr && shared->connected != 0) {
        static DWORD packet = 0;
        *state = XINPUT_STATE{};
        state->dwPacketNumber = ++packet;
        state->Gamepad.wButtons = shared->buttons;
        state->Gamepad.sThumbLX = shared->left_stick_x;
        result = ERROR_SUCCESS;
    }
    if (shared != nullptr) UnmapViewOfFile(shared);
    CloseHandle(mapping);
    return result;
}
