// Little-endian field access for the game's file formats: every record is
// read and written byte by byte at its offsets, whatever the host.
#pragma once

#include <bit>
#include <cstdint>

inline uint16_t GetU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline uint32_t GetU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

inline int32_t GetI32(const uint8_t* at)
{
    return static_cast<int32_t>(GetU32(at));
}

inline float GetF32(const uint8_t* at)
{
    return std::bit_cast<float>(GetU32(at));
}

inline void PutU16(uint8_t* at, uint16_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

inline void PutI32(uint8_t* at, int32_t v)
{
    PutU32(at, static_cast<uint32_t>(v));
}

inline void PutF32(uint8_t* at, float v)
{
    PutU32(at, std::bit_cast<uint32_t>(v));
}
