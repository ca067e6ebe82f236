#pragma once

#include <cstddef>

// The level of the deepest element TinyXML would reach while parsing these bytes, a lone
// top-level element being level 1. The scan ends at the first NUL, as TinyXML does, and reads
// start tags, end tags, comments, CDATA sections, declarations and unknown constructs the way
// TinyXML reads them, so it never counts less than the parser nests. Only on input TinyXML
// rejects anyway may it count more.
//
// TinyXML recurses once per level and overflows the stack at a few tens of thousands of
// levels, so the loader measures the depth first and refuses deep files before parsing.
int MaxElementNesting(const char* data, std::size_t size);
