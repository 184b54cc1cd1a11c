/*
 * Lays out the camera record byte for byte: pack(1) removes all padding so each member sits at the
 * offset in its comment, and the static_asserts stop a build whose layout drifts. The simulated
 * camera reads gain, exposure, gamma, enhancement levels and the AE rectangle from it, and writes
 * back status, progress bytes, the trigger flag and an adjusted exposure. Reserved members only
 * hold their place.
 */
#pragma once

// The camera record: the one block of settings and status that the camera control library and
// the driver share. Its layout is fixed (little-endian, 2288 bytes); the driver reads and writes
// fields at these offsets on every call. Unnamed fields keep their offsets as reserved words.

#include <cstddef>
#include <cstdint>

#include "base/rect_l.h"

namespace lumo {

#pragma pack(push, 1)
struct CameraRecord {
    std::uint32_t AbortRequest;       // 0
    std::uint32_t AutoLevelOn;        // 4
    std::uint32_t ContrastOn;         // 8
    std::uint32_t EdgeOn;             // 12
    // Four words each; the simulated camera reads the one at index 1, byte offset +4, as the
    // level.
    std::uint32_t AutoLevelLevel[4];  // 16
    std::uint32_t EdgeLevel[4];       // 32
    std::uint32_t ContrastLevel[4];   // 48
    // 64 + 2016 = 2080, which keeps Reserved2080 at its offset.
    std::uint8_t DriverArea[2016];    // 64: the driver's own
    std::uint32_t Reserved2080;       // initial 1
    std::uint32_t Reserved2084;       // initial 128
    // The simulated camera accepts 0 to 2 and caps higher values at 2 when imaging.
    std::uint32_t Gain;               // 2088
    // 16020 units a second in the simulated camera, which accepts 1 to 2178720 (136 s).
    std::uint32_t Exposure;           // 2092
    // AE tolerance in percent, held to 2..100.
    std::uint32_t AELevel;            // 2096
    std::uint32_t OperationMode;      // 2100
    double FactorA;                   // 2104
    double FactorB;                   // 2112
    std::uint8_t Reserved2120;        // initial 2
    std::uint8_t Reserved2121[3];
    // Bit field: the simulated camera reads 0x20 negative, 0x40 monochrome, 0x10000 continuous AE
    // and 0x400000 one-shot AE, and clears both AE bits after a one-shot.
    std::uint32_t ModeWord;      // 2124
    std::uint32_t Reserved2128;  // initial all bits set
    // Still progress: Progress0 for a quick exposure and balances, Progress1 for fine exposures,
    // Progress2 for assembly.
    std::uint8_t Progress0;      // 2132
    std::uint8_t Progress1;      // 2133
    std::uint8_t Progress2;      // 2134
    std::uint8_t Reserved2135;
    std::uint32_t Reserved2136;  // initial 0
    // Signed: the simulated power check writes 0 on success and -11 to -13 for its faults.
    std::int16_t StatusCode;     // 2140
    std::uint16_t Reserved2142;
    std::uint32_t Reserved2144;  // initial 2671
    std::uint32_t Reserved2148;  // initial 0
    std::uint32_t Reserved2152;  // initial 0
    std::uint32_t Busy;          // 2156
    // In quick-mode pixels; the simulated AE halves it for the live picture.
    RectL AERect;                // 2160
    std::uint32_t Reserved2176;  // initial 0
    std::uint32_t Reserved2180;  // initial 3
    // The simulated checkStatus sets this to 1 when a trigger fires and does not clear it.
    std::uint32_t TriggerFlag;   // 2184
    std::uint32_t Reserved2188;  // initial 0
    std::uint32_t Reserved2192;  // initial 1
    std::uint32_t Reserved2196;  // initial 1
    std::uint32_t Reserved2200;  // initial 0
    std::uint32_t Reserved2204;
    std::uint32_t PowerOption;   // 2208
    std::uint32_t Reserved2212;  // initial 0
    std::uint32_t Reserved2216;  // initial 0
    std::uint32_t Reserved2220;
    std::uint32_t Reserved2224;    // initial 0
    std::uint8_t Reserved2228[3];  // initial 32, 64, 96
    std::uint8_t Reserved2231;
    std::uint32_t Reserved2232;     // initial 1
    std::uint32_t Reserved2236[3];  // initial 0
    // Cooling counts as on only when both words are 1.
    std::uint32_t CoolingA;         // 2248
    std::uint32_t CoolingB;         // 2252
    double Gamma;                   // 2256
    // Divided by 130 for the AE target: 65 aims at a mean level of 0.5.
    std::uint32_t AECompensation;   // 2264
    std::uint32_t Reserved2268;     // initial 2
    std::uint32_t Reserved2272;     // initial 1
    std::uint32_t Reserved2276;     // initial 1
    std::uint32_t Reserved2280;     // initial 300
    std::uint32_t Reserved2284;
};
#pragma pack(pop)

static_assert(sizeof(CameraRecord) == 2288);
static_assert(offsetof(CameraRecord, AutoLevelLevel) == 16);
static_assert(offsetof(CameraRecord, EdgeLevel) == 32);
static_assert(offsetof(CameraRecord, ContrastLevel) == 48);
static_assert(offsetof(CameraRecord, Reserved2080) == 2080);
static_assert(offsetof(CameraRecord, Gain) == 2088);
static_assert(offsetof(CameraRecord, Exposure) == 2092);
static_assert(offsetof(CameraRecord, AELevel) == 2096);
static_assert(offsetof(CameraRecord, OperationMode) == 2100);
static_assert(offsetof(CameraRecord, FactorA) == 2104);
static_assert(offsetof(CameraRecord, FactorB) == 2112);
static_assert(offsetof(CameraRecord, Reserved2120) == 2120);
static_assert(offsetof(CameraRecord, ModeWord) == 2124);
static_assert(offsetof(CameraRecord, Progress0) == 2132);
static_assert(offsetof(CameraRecord, Progress2) == 2134);
static_assert(offsetof(CameraRecord, StatusCode) == 2140);
static_assert(offsetof(CameraRecord, Reserved2144) == 2144);
static_assert(offsetof(CameraRecord, Busy) == 2156);
static_assert(offsetof(CameraRecord, AERect) == 2160);
static_assert(offsetof(CameraRecord, TriggerFlag) == 2184);
static_assert(offsetof(CameraRecord, PowerOption) == 2208);
static_assert(offsetof(CameraRecord, Reserved2228) == 2228);
static_assert(offsetof(CameraRecord, Reserved2232) == 2232);
static_assert(offsetof(CameraRecord, CoolingA) == 2248);
static_assert(offsetof(CameraRecord, CoolingB) == 2252);
static_assert(offsetof(CameraRecord, Gamma) == 2256);
static_assert(offsetof(CameraRecord, AECompensation) == 2264);
static_assert(offsetof(CameraRecord, Reserved2280) == 2280);

// Operation modes written into the record.
inline constexpr std::uint32_t kOperationLive = 1;
// The simulated camera tells these modes apart by scale: 6 live, 3 quick, any other fine.
inline constexpr std::uint32_t kOperationQuick = 2;
inline constexpr std::uint32_t kOperationFine = 5;

}  // namespace lumo
