#pragma once

// The floating-point unit as the drawing and printing code expects it: all exceptions masked,
// round to nearest, extended precision (x87 control word 0x133F). Set once at start and again
// before a print run, since printer drivers have been known to change it. Does nothing on
// processors without an x87 unit.
void SetFpuControlWord();

// The control word SetFpuControlWord sets.
constexpr unsigned short ZettaroFpuControlWord = 0x133F;
