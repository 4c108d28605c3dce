/*
 * Tells an IEEE common format case by its second line alone.
 */
#include "ieee_case_start.h"

#include <cstdio>
#include <string>

#include "case_lines.h"

bool StartsLikeIeeeCase(const char* path) {
    FILE* file = std::fopen(path, "r");
    if (!file) return false;
    CaseLines lines(file, 4096);
    std::string line;
    // Line one, the title card, is skipped; a file of one line reads false.
    const bool ieee = lines.Next(line) && lines.Next(line) && line.starts_with("BUS DATA FOLLOWS");
    std::fclose(file);
    return ieee;
}
