// Builds stg.dat images for tests: seven blocks of 300 records of 1784
// bytes, all zero until a field is set. Fields are named as in the record
// with their indices: "duration[3]", "pattern[2][5]", "x", "delay".
// The writer lays the bytes out from its own offset table, independent of
// the game's decoder, so tests check one against the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

enum class StgFieldKind { I32, F32, I16, U8 };

struct StgField {
    const char* name;
    int offset;
    StgFieldKind kind;
    int rows;     // first index range (1 for a scalar)
    int columns;  // second index range (1 when there is none)
};

// Every field of a record, reserved bytes included, in file order.
const std::vector<StgField>& StgFields();

// "pattern[2][5]" etc. for every element of every field, in file order.
std::vector<std::string> StgElementNames();

class StgWriter {
public:
    explicit StgWriter(int stages = 7);

    // Sets one element; integer fields take the value truncated, float
    // fields rounded to single precision. An unknown name fails the test.
    StgWriter& Set(int stage, int record, const std::string& element, double value);
    // Sets the raw bits of one element (its low bytes for narrow fields).
    StgWriter& SetBits(int stage, int record, const std::string& element, uint32_t bits);
    // Byte offset of an element within its record, -1 for an unknown name.
    static int OffsetOf(const std::string& element, StgFieldKind* kind = nullptr);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // Writes "stg.dat" into the folder: the whole image, or only its first
    // `size` bytes.
    void WriteTo(const TempFolder& folder, size_t size = SIZE_MAX) const;

private:
    std::vector<uint8_t> bytes_;
};
