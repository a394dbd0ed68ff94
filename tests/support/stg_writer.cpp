/*
 * Lays out stage records as raw bytes from a table of field offsets, so that tests can set
 * elements by name and write the image to disk. The table drives both the list of element names
 * and the lookup that turns a name into an offset and a kind. Set converts a number to 32 bits
 * according to that kind and hands them to SetBits, which checks the position and stores the
 * bytes. Both setters return the writer even after a failure, so calls can be chained.
 */
#include "support/stg_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int RECORD_SIZE = 1784;
constexpr int BLOCK_SIZE = RECORD_SIZE * 300;

int KindSize(StgFieldKind kind)
{
    switch (kind) {
        case StgFieldKind::I32:
        case StgFieldKind::F32: return 4;
        case StgFieldKind::I16: return 2;
        case StgFieldKind::U8: return 1;
    }
    return 0;
}

}  // namespace

const std::vector<StgField>& StgFields()
{
    // The entries leave no gap: each offset is the previous one plus rows * columns * element
    // size. For pattern that gives 960 + 20 * 10 * 4 = 1760, where x begins, and score ends at
    // 1780 + 4 = RECORD_SIZE.
    static const std::vector<StgField> fields = {
        {"duration", 0, StgFieldKind::I32, 20, 1},
        {"startHeading", 80, StgFieldKind::F32, 20, 1},
        {"headingRate", 160, StgFieldKind::F32, 20, 1},
        {"startSpeed", 240, StgFieldKind::F32, 20, 1},
        {"accel", 320, StgFieldKind::F32, 20, 1},
        {"startAngle", 400, StgFieldKind::F32, 20, 1},
        {"angleRate", 480, StgFieldKind::F32, 20, 1},
        {"reserved560", 560, StgFieldKind::I32, 20, 1},
        {"movementMode", 640, StgFieldKind::I32, 20, 1},
        {"body", 720, StgFieldKind::I32, 20, 1},
        {"motion", 800, StgFieldKind::I32, 20, 1},
        {"backLayer", 880, StgFieldKind::I32, 20, 1},
        {"pattern", 960, StgFieldKind::I32, 20, 10},
        {"x", 1760, StgFieldKind::F32, 1, 1},
        {"y", 1764, StgFieldKind::F32, 1, 1},
        {"delay", 1768, StgFieldKind::I16, 1, 1},
        {"reserved1770", 1770, StgFieldKind::U8, 2, 1},
        {"valid", 1772, StgFieldKind::I32, 1, 1},
        {"hp", 1776, StgFieldKind::I32, 1, 1},
        {"score", 1780, StgFieldKind::I32, 1, 1},
    };
    return fields;
}

std::vector<std::string> StgElementNames()
{
    std::vector<std::string> names;
    for (const StgField& field : StgFields()) {
        for (int i = 0; i < field.rows; ++i) {
            for (int j = 0; j < field.columns; ++j) {
                std::string name = field.name;
                // An index is written only for a range above 1, the same form that OffsetOf
                // demands.
                if (field.rows > 1) name += "[" + std::to_string(i) + "]";
                if (field.columns > 1) name += "[" + std::to_string(j) + "]";
                names.push_back(name);
            }
        }
    }
    return names;
}

int StgWriter::OffsetOf(const std::string& element, StgFieldKind* kind)
{
    size_t bracket = element.find('[');
    std::string base = element.substr(0, bracket);
    std::vector<int> indices;
    while (bracket != std::string::npos) {
        size_t close = element.find(']', bracket);
        if (close == std::string::npos) return -1;
        indices.push_back(std::stoi(element.substr(bracket + 1, close - bracket - 1)));
        // Text after a closing bracket must open another index; the end of the name ends the loop.
        bracket = close + 1 < element.size() ? close + 1 : std::string::npos;
        if (bracket != std::string::npos && element[bracket] != '[') return -1;
    }
    for (const StgField& field : StgFields()) {
        if (base != field.name) continue;
        int want = (field.rows > 1 ? 1 : 0) + (field.columns > 1 ? 1 : 0);
        if (static_cast<int>(indices.size()) != want) return -1;
        int row = field.rows > 1 ? indices[0] : 0;
        int column = field.columns > 1 ? indices[want - 1] : 0;
        if (row < 0 || row >= field.rows || column < 0 || column >= field.columns) return -1;
        int size = KindSize(field.kind);
        if (kind) *kind = field.kind;
        // Rows follow one another whole, so pattern[2][5] lies at 960 + (2 * 10 + 5) * 4 = 1060.
        return field.offset + (row * field.columns + column) * size;
    }
    return -1;
}

StgWriter::StgWriter(int stages) : bytes_(static_cast<size_t>(stages) * BLOCK_SIZE, 0) {}

StgWriter& StgWriter::SetBits(int stage, int record, const std::string& element, uint32_t bits)
{
    StgFieldKind kind = StgFieldKind::I32;
    int offset = OffsetOf(element, &kind);
    // Block stage needs stage + 1 whole blocks in the image, so the limit follows the count given
    // to the constructor.
    bool inside = offset >= 0 && record >= 0 && record < 300 && stage >= 0 &&
                  static_cast<size_t>(stage + 1) * BLOCK_SIZE <= bytes_.size();
    if (!inside) {
        ADD_FAILURE() << "stg.dat writer: no element " << element << " in record " << record << " of stage " << stage;
        return *this;
    }
    size_t at = static_cast<size_t>(stage) * BLOCK_SIZE + static_cast<size_t>(record) * RECORD_SIZE + offset;
    // The low byte goes first whatever the host's byte order, and an I16 takes only the low 16
    // bits.
    for (int i = 0; i < KindSize(kind); ++i) bytes_[at + i] = static_cast<uint8_t>(bits >> (8 * i));
    return *this;
}

StgWriter& StgWriter::Set(int stage, int record, const std::string& element, double value)
{
    StgFieldKind kind = StgFieldKind::I32;
    // The kind must be known before the value can be converted; SetBits checks the stage and
    // record.
    if (OffsetOf(element, &kind) < 0) {
        ADD_FAILURE() << "stg.dat writer: no element " << element;
        return *this;
    }
    uint32_t bits = 0;
    if (kind == StgFieldKind::F32) {
        float f = static_cast<float>(value);
        memcpy(&bits, &f, sizeof bits);
    } else {
        // The step through int64_t keeps negative values in two's complement: -2.7 is cut to -2
        // and becomes 0xFFFFFFFE.
        bits = static_cast<uint32_t>(static_cast<int64_t>(value));
    }
    return SetBits(stage, record, element, bits);
}

void StgWriter::WriteTo(const TempFolder& folder, size_t size) const
{
    size_t count = size < bytes_.size() ? size : bytes_.size();
    folder.Write("stg.dat", std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(count)));
}
