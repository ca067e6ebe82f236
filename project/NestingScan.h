#pragma once

#include <cstddef>

// The deepest element nesting TinyXML would reach while parsing these bytes (up to the first
// NUL, where TinyXML stops too). The scan follows TinyXML's own reading of start tags, end
// tags, comments, CDATA sections, declarations and unknown constructs, so it never counts
// less than the parser would recurse; where TinyXML would give up on malformed input the scan
// may count more, which only refuses a file TinyXML would have refused anyway.
//
// TinyXML recurses once per level and overflows the stack at a few tens of thousands of
// levels, so the loader measures the depth first and refuses deep files before parsing.
int MaxElementNesting(const char* data, std::size_t size);
