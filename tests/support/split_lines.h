// split_lines.h -- the lines of a text file read whole, as the trace tests walk them
#pragma once

#include <string>
#include <vector>

// The lines of text without their '\n'; a last line without one still counts.
inline std::vector<std::string> Split_Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
