#pragma once
// The dump view's screen cell: one 16-bit word per visible byte, the byte in the
// low 8 bits and the marks that painting needs above it.
#include <cstdint>

constexpr uint16_t CELL_BYTE_MASK = 0x00FF;
constexpr uint16_t CELL_IN_MARK = 0x0100;     // inside a watch point
constexpr uint16_t CELL_DIFFERS = 0x0200;     // differs from the compared editor
constexpr uint16_t CELL_MARK_END = 0x0400;    // last byte of a watch point
constexpr uint16_t CELL_MARK_START = 0x0800;  // first byte of a watch point
constexpr int CELL_MARK_COLOUR_SHIFT = 12;    // watch colour index in bits 12-15
constexpr uint16_t CELL_MARK_COLOUR_MASK = 0xF000;
