#pragma once

// Atomic access to the camera record words that the driver and its caller share while a call
// runs on another thread (AbortRequest, progress bytes, Busy, Exposure, ModeWord, TriggerFlag,
// StatusCode). The record is packed, so a field cannot bind to a reference directly; these
// helpers reach it through its offset. The record is 4-byte aligned wherever it lives (it
// begins an object of its own or of its owner).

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

}  // namespace lumo
