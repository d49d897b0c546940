#pragma once

#include <array>
#include <cstdint>

class TDIB;
namespace DIBLib {
class TDIBMemory;
}

// A per-channel table: entry v is the new value of a channel that had the value v.
using TLookupTable = std::array<std::uint8_t, 256>;

// Passes every pixel of a 24-bit picture through the tables: blue through blue, green through
// green, red through red. Other depths and an empty bitmap are left unchanged (callers convert
// with MakeTrueColor first). No notification is raised.
void ApplyLookupTables(DIBLib::TDIBMemory *picture, const TLookupTable &red,
                       const TLookupTable &green, const TLookupTable &blue);
void ApplyLookupTables(TDIB &picture, const TLookupTable &red, const TLookupTable &green,
                       const TLookupTable &blue);
// The same table for all three channels.
void ApplyLookupTable(TDIB &picture, const TLookupTable &table);

// 0 below 0 (and for NaN), 255 above 255, else the nearest whole number, halves to even.
std::uint8_t ClampToByte(float v);
