#pragma once

// Atomic access to the camera record words that the driver and its caller share while a call
// runs on another thread (AbortRequest, progress bytes, Busy, Exposure, ModeWord, TriggerFlag,
// StatusCode). The record is packed, so a field cannot bind to a reference directly; these
// helpers reach it through its offset. The record is 4-byte aligned wherever it lives (it
// begins an object of its own or of its owner).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "senslink/camera_record.h"

namespace lumo {

template <class T>
std::atomic_ref<T> recordField(CameraRecord* record, std::size_t offset) {
    return std::atomic_ref<T>(*reinterpret_cast<T*>(reinterpret_cast<std::byte*>(record) + offset));
}

#define LUMO_RECORD_WORD(record, Field) \
    ::lumo::recordField<std::uint32_t>((record), offsetof(::lumo::CameraRecord, Field))
#define LUMO_RECORD_BYTE(record, Field) \
    ::lumo::recordField<std::uint8_t>((record), offsetof(::lumo::CameraRecord, Field))
#define LUMO_RECORD_STATUS(record) \
    ::lumo::recordField<std::int16_t>((record), offsetof(::lumo::CameraRecord, StatusCode))

// What both camera backends do with the shared words.
inline bool abortRequested(CameraRecord* r) {
    return LUMO_RECORD_WORD(r, AbortRequest).load() == 1;
}

inline void storeRecordByte(CameraRecord* r, std::size_t offset, int value) {
    recordField<std::uint8_t>(r, offset).store(
        static_cast<std::uint8_t>(std::clamp(value, 0, 255)));
}

inline std::uint32_t loadRecordWord(CameraRecord* r, std::size_t offset) {
    return recordField<std::uint32_t>(r, offset).load();
}

// The range a measured white balance can reach; anything else is not a balance of ours.
inline constexpr double kMinWhiteGain = 0.25;
inline constexpr double kMaxWhiteGain = 4.0;

inline bool whiteGainsValid(const double* rgb) {
    for (int c = 0; c < 3; ++c) {
        if (!(rgb[c] >= kMinWhiteGain && rgb[c] <= kMaxWhiteGain)) {
            return false;  // NaN lands here too
        }
    }
    return true;
}

inline constexpr std::size_t kProgress0 = offsetof(CameraRecord, Progress0);
inline constexpr std::size_t kProgress1 = offsetof(CameraRecord, Progress1);
inline constexpr std::size_t kProgress2 = offsetof(CameraRecord, Progress2);

// Raises Busy for the length of a driver call.
class RecordBusyScope {
public:
    explicit RecordBusyScope(CameraRecord* r) : r_(r) { LUMO_RECORD_WORD(r_, Busy).store(1); }
    ~RecordBusyScope() { LUMO_RECORD_WORD(r_, Busy).store(0); }
    RecordBusyScope(const RecordBusyScope&) = delete;
    RecordBusyScope& operator=(const RecordBusyScope&) = delete;

private:
    CameraRecord* r_;
};

}  // namespace lumo
